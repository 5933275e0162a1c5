// The change journal in the main window: what the frames change is recorded
// with the way back, and Ctrl+Z and the journal window put back exactly what
// was there, asking first where someone else changed it since.
#include <memory>
#include <string>
#include <vector>

#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "app/JournalForm.h"
#include "app/MainForm.h"
#include "core/JournalTexts.h"
#include "core/RegistryKeys.h"
#include "database/DIniFile.h"
#include "forms/WindowState.h"
#include "frames/FrameCatalogue.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "ui/ListBox.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

using testsupport::SnapshotKeyTree;

// Where the built-in frame of these tests writes, set by the fixture.
std::string systemKey;
// A global, since the frame factory is a plain function that gets just the owner and the handlers
// have no other way to learn the path. The same holds for the key above.
std::string systemFile;

// A built-in frame as the program's own are made: it writes the registry and
// a system file through the platform services and records nothing itself.
class TSystemTestFrame : public ui::TFrame {
 public:
  // The handlers read the key and file path when they run, not when the frame is built, so both
  // must be set before the first click or keystroke.
  explicit TSystemTestFrame(ui::TComponent* owner) : TFrame(owner) {
    edPath = new ui::TEdit(this);
    edPath->SetParent(this);
    edPath->SetBounds(4, 4, 200, 21);
    edPath->SetHint("Папка шрифтов");
    // Runs on a change of the text and stores it as a plain string, whatever type the value had
    // before. The expandable string scenario depends on that change of type.
    edPath->OnChange = [this](ui::TObject*) {
      platform::TRegistry registry;
      registry.OpenKeyForWriting(systemKey);
      registry.WriteString("Fonts", edPath->Text());
    };
    bRemove = new ui::TButton(this);
    bRemove->SetParent(this);
    bRemove->SetCaption("Удалить раздел");
    bRemove->SetBounds(4, 30, 120, 25);
    bRemove->OnClick = [](ui::TObject*) {
      platform::TRegistry registry;
      (void)registry.DeleteKey(systemKey + "\\Tree");
    };
    cbCache = new ui::TCheckBox(this);
    cbCache->SetParent(this);
    cbCache->SetCaption("Большой кэш");
    cbCache->SetBounds(4, 60, 200, 17);
    cbCache->OnClick = [this](ui::TObject*) {
      database::TDIniFile ini(systemFile);
      ini.WriteString("vcache", "MinFileCache", cbCache->Checked() ? "4096" : "512");
    };
    // A click on a row removes that program's value.
    lbPrograms = new ui::TListBox(this);
    lbPrograms->SetParent(this);
    lbPrograms->SetBounds(4, 84, 200, 60);
    lbPrograms->Items().Add("Блокнот");
    lbPrograms->Items().Add("Калькулятор");
    // The row's text doubles as the name of the value to delete, so a scenario has to store a
    // value under exactly that text, and a row must be selected when this runs.
    lbPrograms->OnClick = [this](ui::TObject*) {
      platform::TRegistry registry;
      registry.OpenKeyForWriting(systemKey);
      (void)registry.DeleteValue(lbPrograms->Items()[lbPrograms->ItemIndex()]);
    };
  }
  ui::TEdit* edPath;
  ui::TButton* bRemove;
  ui::TCheckBox* cbCache;
  ui::TListBox* lbPrograms;
};

ui::TFrame* CreateSystemTestFrame(ui::TComponent* owner) { return new TSystemTestFrame(owner); }

// Gives the bytes of a registry string, low byte of each unit first: "а" (U+0430) becomes 30 04,
// then 00 00 for the closing NUL.
std::vector<std::uint8_t> Utf16(const std::string& text, bool withNul = true) {
  std::vector<std::uint8_t> data;
  for (const wchar_t unit : text::Widen(text)) {
    data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    data.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  if (withNul) data.insert(data.end(), {0, 0});
  return data;
}

// Reads through the store itself instead of TRegistry. The result is empty both when the key is
// missing and when just the value is, so a scenario that cares about the key has to open the key
// as well.
std::optional<platform::RegistryValue> StoredValue(const std::string& key,
                                                   const std::string& name) {
  auto open = platform::CurrentRegistryStore().OpenKey(platform::RegistryRoot::CurrentUser, key,
                                                       false, true);
  return open ? open->QueryValue(name) : std::nullopt;
}

// Written past the journal, as another program would.
void WriteFromOutside(const std::string& key, const std::string& name,
                      const platform::RegistryValue& value) {
  auto open = platform::CurrentRegistryStore().OpenKey(platform::RegistryRoot::CurrentUser, key,
                                                       true, false);
  // A failed assertion leaves this helper alone; the scenario that called it runs on.
  ASSERT_TRUE(open);
  ASSERT_TRUE(open->SetValue(name, value.type, value.data));
}

class JournalTest : public ProgramTest {
 protected:
  // The base comes first because the key path is built from its scratch_.
  void SetUp() override {
    ProgramTest::SetUp();
    systemKey = scratch_ + "\\System";
    systemFile = files_.File("system.ini");
  }
  // The globals are cleared last, so a handler that ran during the base teardown would still see
  // this scenario's key and file.
  void TearDown() override {
    ProgramTest::TearDown();
    systemKey.clear();
    systemFile.clear();
  }

  // Frame "Рамка" holds the check box, frame "Система" the built-in frame.
  void Start() {
    const std::string text =
        testsupport::CurrentMainHeader() +
        "Frames=2\r\nFrame0=F\r\nFrame1=S\r\n\r\n"
        "[F]\r\nTitle=Рамка\r\nType=External\r\nItems=1\r\nItem0=I0\r\n\r\n"
        "[I0]\r\nType=CheckBox\r\nTitle=Убрать пункт \"Завершение работы\"\r\nKeyName=" +
        ScratchKeyName() +
        "\r\nKeyValue=NoClose\r\nValueType=BinData\r\nValueOn=01000000\r\n"
        "ValueOff=00000000\r\nIfNoValue=0\r\nDefineStatus=0\r\nDeleteValue=1\r\n\r\n"
        "[S]\r\nTitle=Система\r\nType=Internal\r\nNameFrame=JournalTestFrame\r\n\r\n";
    (void)platform::MakeDirectory(folder_.Path() + "ini");
    platform::WriteFileAtomically(MainDatabase(), text::ToCp1251(text));
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Pump();
  }
  void ShowFrame(int index) {
    ui::TTreeNode* node = form_->tvList->Items().GetFirstNode();
    for (int i = 0; i < index; ++i) node = node->GetNextSibling();
    User().ClickNode(*form_->tvList, *node);
    User().Pump();
    ASSERT_NE(form_->CurrentFrame(), nullptr);
  }
  ui::TCheckBox& Box() {
    auto* box = dynamic_cast<ui::TCheckBox*>(form_->CurrentFrame()->Controls(0));
    EXPECT_NE(box, nullptr);
    return *box;
  }
  TSystemTestFrame& SystemFrame() {
    auto* frame = dynamic_cast<TSystemTestFrame*>(form_->CurrentFrame());
    EXPECT_NE(frame, nullptr);
    return *frame;
  }
  void PressUndo() { User().PressKey(*form_, 'Z', ui::ssCtrl); }
  // Ctrl+J, then the user's actions in the journal window, which he closes.
  void InJournalWindow(std::function<void(app::TJournalForm&)> actions) {
    User().AnswerNextModal([this, actions](ui::TForm& form) {
      auto& journal = dynamic_cast<app::TJournalForm&>(form);
      actions(journal);
      User().Click(*journal.bClose);
    });
    User().PressKey(*form_, 'J', ui::ssCtrl);
    User().Pump();
  }
  frames::ScopedBuiltInFrame systemFrame_{
      {"JournalTestFrame", "Проба журнала", &CreateSystemTestFrame}};
  testsupport::TempFolder files_;
};

TEST_F(JournalTest, ACheckBoxClickedTwiceIsUndoneStepByStepToTheAbsentValueAndNothingElse) {
  {
    platform::TRegistry registry;
    registry.OpenKeyForWriting(scratch_);
    registry.WriteString("Other", "не трогать");
  }
  const auto before = SnapshotKeyTree(platform::RegistryRoot::CurrentUser, scratch_);
  Start();
  ShowFrame(0);
  User().Click(Box());
  User().Click(Box());
  EXPECT_FALSE(StoredValue(scratch_, "NoClose"));

  std::vector<std::string> rows;
  InJournalWindow([&rows](app::TJournalForm& journal) {
    const ui::TListView& view = *journal.lvChanges;
    for (int i = 0; i < view.RowCount(); ++i) {
      rows.push_back(view.CellText(i, 1) + " | " + view.CellText(i, 2) + " | " +
                     view.CellText(i, 4) + " | " + view.CellText(i, 5));
    }
  });
  const std::string setting = "Рамка | Убрать пункт \"Завершение работы\" | ";
  EXPECT_EQ(rows, (std::vector<std::string>{setting + "включено | выключено",
                                            setting + "выключено | включено"}));

  // The second click undone: the four bytes are back, and the frame shows them.
  PressUndo();
  const auto middle = StoredValue(scratch_, "NoClose");
  ASSERT_TRUE(middle);
  EXPECT_EQ(middle->type, platform::registry_type::Binary);
  EXPECT_EQ(middle->data, (std::vector<std::uint8_t>{1, 0, 0, 0}));
  EXPECT_TRUE(Box().Checked());

  InJournalWindow([this](app::TJournalForm& journal) { User().Click(*journal.bUndoSession); });
  EXPECT_EQ(SnapshotKeyTree(platform::RegistryRoot::CurrentUser, scratch_), before);
  EXPECT_FALSE(Box().Checked());
  // Both undone, nothing is left for Ctrl+Z.
  User().AnswerNextMessageBox(ui::idOk);
  PressUndo();
  ASSERT_EQ(User().MessageBoxesSeen().size(), 1u);
  EXPECT_EQ(User().MessageBoxesSeen()[0].text, "За этот сеанс отменять нечего.");
}

// In a text field Ctrl+Z is the field's own undo of the typing: the last
// change made elsewhere stays.
TEST_F(JournalTest, CtrlZInATextFieldIsTheFieldsOwnAndUndoesNoOtherChange) {
  Start();
  ShowFrame(1);
  User().Click(*SystemFrame().cbCache);
  const std::string changed = testsupport::ReadBytes(systemFile);
  ASSERT_NE(changed.find("MinFileCache=4096"), std::string::npos) << changed;
  // Nothing was typed into the field, so it has nothing to take back; even then the key must not
  // fall through to the journal.
  SystemFrame().edPath->SetFocus();
  PressUndo();
  EXPECT_EQ(testsupport::ReadBytes(systemFile), changed);
  EXPECT_TRUE(SystemFrame().cbCache->Checked());
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
  // Elsewhere Ctrl+Z undoes the last change of the session.
  SystemFrame().cbCache->SetFocus();
  PressUndo();
  EXPECT_FALSE(SystemFrame().cbCache->Checked());
  EXPECT_EQ(testsupport::ReadBytes(systemFile).find("MinFileCache=4096"), std::string::npos);
}

// A change made from a list concerns its row, which the journal names.
TEST_F(JournalTest, AChangeMadeFromAListIsNamedByItsRow) {
  {
    platform::TRegistry registry;
    registry.OpenKeyForWriting(systemKey);
    registry.WriteString("Калькулятор", "calc.exe");
  }
  Start();
  ShowFrame(1);
  // A click gives the list the focus, as it does in Windows.
  SystemFrame().lbPrograms->SetFocus();
  User().ClickItem(*SystemFrame().lbPrograms, 1);
  ASSERT_FALSE(StoredValue(systemKey, "Калькулятор"));
  std::vector<std::string> settings;
  InJournalWindow([&settings](app::TJournalForm& journal) {
    for (int i = 0; i < journal.lvChanges->RowCount(); ++i) {
      settings.push_back(journal.lvChanges->CellText(i, 2));
    }
  });
  EXPECT_EQ(settings, std::vector<std::string>{"Калькулятор"});
}

// Unlike the first scenario, this one writes nothing under the scratch key beforehand, so the
// click has to create the key too.
TEST_F(JournalTest, AClickThatCreatedTheKeyIsUndoneWithTheKey) {
  Start();
  ShowFrame(0);
  User().Click(Box());
  ASSERT_TRUE(StoredValue(scratch_, "NoClose"));
  PressUndo();
  platform::TRegistry registry;
  // Opening the key is the real check: StoredValue would also be empty if an empty key had been
  // left behind.
  EXPECT_FALSE(registry.OpenKeyReadOnly(scratch_));
}

TEST_F(JournalTest, AnExpandableStringOverwrittenByABuiltInFrameComesBackWithItsTypeAndBytes) {
  // Bytes after the closing NUL too: the way back is the bytes, not the text.
  std::vector<std::uint8_t> bytes = Utf16("%SystemRoot%\\Fonts");
  bytes.insert(bytes.end(), {'x', 0});
  WriteFromOutside(systemKey, "Fonts", {platform::registry_type::ExpandString, bytes});
  Start();
  ShowFrame(1);
  // The user is in the field he types into.
  SystemFrame().edPath->SetFocus();
  User().Pump();
  User().Replace(*SystemFrame().edPath, "C:\\Шрифты");
  const auto written = StoredValue(systemKey, "Fonts");
  ASSERT_TRUE(written);
  EXPECT_EQ(written->type, platform::registry_type::String);

  std::string row;
  InJournalWindow([this, &row](app::TJournalForm& journal) {
    ASSERT_EQ(journal.lvChanges->RowCount(), 1);
    row = journal.lvChanges->CellText(0, 1) + " | " + journal.lvChanges->CellText(0, 2);
    User().ToggleCheck(*journal.lvChanges, 0);
    User().Click(*journal.bUndoChosen);
  });
  EXPECT_EQ(row, "Система | Папка шрифтов");
  const auto back = StoredValue(systemKey, "Fonts");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->type, platform::registry_type::ExpandString);
  EXPECT_EQ(back->data, bytes);
}

TEST_F(JournalTest, AKeyRemovedWithItsSubKeysComesBackWhole) {
  WriteFromOutside(systemKey + "\\Tree", "Текст", {platform::registry_type::String, Utf16("а")});
  // Four bytes, low byte first: the number 7.
  WriteFromOutside(systemKey + "\\Tree\\Inner", "Num",
                   {platform::registry_type::Integer, {7, 0, 0, 0}});
  // An unnamed value without data, two levels down. The key Empty between holds no value of its
  // own and still has to come back.
  WriteFromOutside(systemKey + "\\Tree\\Inner\\Empty\\Deeper", "",
                   {platform::registry_type::Binary, {}});
  const auto before = SnapshotKeyTree(platform::RegistryRoot::CurrentUser, systemKey);
  Start();
  ShowFrame(1);
  User().Click(*SystemFrame().bRemove);
  platform::TRegistry registry;
  ASSERT_FALSE(registry.OpenKeyReadOnly(systemKey + "\\Tree"));
  PressUndo();
  EXPECT_EQ(SnapshotKeyTree(platform::RegistryRoot::CurrentUser, systemKey), before);
}

TEST_F(JournalTest, ASystemFileChangedAndUndoneIsByteForByteTheOldFile) {
  // Mixed line ends, Windows-1251 and no line break at the end.
  const std::string old =
      "[386Enh]\r\nwoafont=dosapp.fon\n[vcache]\r\nMinFileCache=512\r\n; \xEA\xFD\xF8";
  // Written as raw bytes, since the scenario is about what a text layer might tidy: the lone \n
  // after the first setting and the comment that ends without a line break.
  testsupport::WriteBytes(systemFile, old);
  Start();
  ShowFrame(1);
  User().Click(*SystemFrame().cbCache);
  ASSERT_NE(testsupport::ReadBytes(systemFile), old);
  PressUndo();
  EXPECT_EQ(testsupport::ReadBytes(systemFile), old);
}

TEST_F(JournalTest, AnUndoWherePlaceChangedFromOutsideAsksAndNoChangesNothing) {
  Start();
  ShowFrame(0);
  User().Click(Box());
  // Differs from the 01 00 00 00 the click wrote, which is how the undo can tell that the value is
  // no longer the journal's.
  const platform::RegistryValue outside{platform::registry_type::Binary, {2, 0, 0, 0}};
  WriteFromOutside(scratch_, "NoClose", outside);
  User().AnswerNextMessageBox(ui::idNo);
  PressUndo();
  EXPECT_EQ(StoredValue(scratch_, "NoClose"), outside);
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  // The question has to name the place, what is there now and what the journal wrote, so that the
  // user can decide.
  EXPECT_NE(seen[0].text.find(scratch_ + " : NoClose"), std::string::npos) << seen[0].text;
  EXPECT_NE(seen[0].text.find("Сейчас: 02000000 (REG_BINARY)"), std::string::npos) << seen[0].text;
  EXPECT_NE(seen[0].text.find("Записано журналом: включено"), std::string::npos) << seen[0].text;

  // Yes puts back the state before the click: no value.
  User().AnswerNextMessageBox(ui::idYes);
  // The refused undo left its record in place, so the same key press finds the same change and
  // asks again.
  PressUndo();
  EXPECT_FALSE(StoredValue(scratch_, "NoClose"));
}

TEST_F(JournalTest, AJournalThatCannotBeWrittenStopsNoChangeAndSaysSoInTheStatusStrip) {
  // A folder where the file should be: nothing can be appended to it.
  (void)platform::MakeDirectory(folder_.Path() + "ini");
  // Has to be done before Start, while nothing has created the journal file yet.
  ASSERT_TRUE(platform::MakeDirectory(IniFolder() + "journal.log"));
  Start();
  // Starting alone shows no warning; the strip appears once a change could not be recorded.
  EXPECT_FALSE(form_->pJournal->Visible());
  ShowFrame(0);
  User().Click(Box());
  EXPECT_TRUE(StoredValue(scratch_, "NoClose"));
  EXPECT_TRUE(form_->pJournal->Visible());
  EXPECT_NE(form_->pJournal->Caption().find("Изменения не записываются в журнал"),
            std::string::npos);
  User().Click(Box());
  EXPECT_FALSE(StoredValue(scratch_, "NoClose"));
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
  // This session's changes are still known, and can be undone.
  PressUndo();
  // The second click removed the value, so undoing it brings the value back from the records kept
  // in memory.
  EXPECT_TRUE(StoredValue(scratch_, "NoClose"));
}

// The program's settings are its own, and so is the maker's key above them,
// which the first start makes: none is a change to list or undo, nor one
// that an older journal recorded.
TEST_F(JournalTest, TheProgramsKeyAndTheKeyAboveItStayOutOfTheJournalOlderRecordsToo) {
  const std::string programKey = core::kProgramKey;
  const std::string makerKey = programKey.substr(0, programKey.rfind('\\'));
  testsupport::SavedKeyTree savedMaker(platform::RegistryRoot::CurrentUser, makerKey);
  (void)platform::CurrentRegistryStore().DeleteKey(platform::RegistryRoot::CurrentUser, makerKey);
  const auto record = [](std::uint64_t id, platform::Change change) {
    core::JournalRecord old;
    old.id = id;
    old.session = 1;
    old.action = id;
    old.time = "2026-12-22 10:31:05";
    old.change = std::move(change);
    return core::JournalLine(old) + "\n";
  };
  (void)platform::MakeDirectory(folder_.Path() + "ini");
  testsupport::WriteBytes(
      IniFolder() + "journal.log",
      record(1, platform::RegistryKeyChange(platform::ChangeKind::RegistryKeyCreated,
                                            platform::RegistryRoot::CurrentUser, makerKey)) +
          record(2, platform::RegistryKeyChange(platform::ChangeKind::RegistryKeyCreated,
                                                platform::RegistryRoot::LocalMachine, makerKey)) +
          record(3, platform::RegistryValueChange(platform::RegistryRoot::CurrentUser, scratch_,
                                                  "Mine", std::nullopt,
                                                  platform::RegistryValue{4, {1, 0, 0, 0}})));
  Start();
  ShowFrame(0);
  User().Click(Box());
  // Closing keeps the window's place in the program's key.
  form_->Free();
  form_ = nullptr;
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(forms::ResolutionKey()));

  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  User().Pump();
  std::vector<std::string> places;
  for (const core::JournalRecord& listed : form_->Journal()->Records()) {
    places.push_back(core::ShownPlace(listed.change));
  }
  // The older change of the user's own, and the click's key and value.
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0], "HKEY_CURRENT_USER\\" + scratch_ + " : Mine");
  EXPECT_EQ(places[2], "HKEY_CURRENT_USER\\" + scratch_ + " : NoClose");
  for (const std::string& place : places) {
    EXPECT_EQ(place.find(makerKey), std::string::npos) << place;
  }
  // Closed while the maker's key is still put aside, so that it comes back as it was.
  form_->Free();
  form_ = nullptr;
}

TEST_F(JournalTest, ChangesOfAnEarlierStartAreListedButNotUndoneByCtrlZ) {
  Start();
  ShowFrame(0);
  User().Click(Box());
  form_->Free();
  form_ = nullptr;
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  User().Pump();
  ASSERT_TRUE(form_->Journal());
  ASSERT_FALSE(form_->Journal()->Records().empty());
  for (const core::JournalRecord& record : form_->Journal()->Records()) {
    EXPECT_LT(record.session, form_->Journal()->Session());
  }
  User().AnswerNextMessageBox(ui::idOk);
  PressUndo();
  EXPECT_TRUE(StoredValue(scratch_, "NoClose"));
}

}  // namespace
}  // namespace uitest
