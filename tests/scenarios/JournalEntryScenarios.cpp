// The change journal over the list frames in the main window: a change made
// from a list is named by its entry, the undo of a removed key is one row,
// Ctrl+Z goes past a change that cannot be undone, and the question before
// undoing over a key made again says what Yes deletes.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AutoStartFrameTest.h"
#include "ProgramTitle.h"
#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "app/JournalForm.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "frames/DeleteProgramFrame.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/SystemPlaces.h"
#include "platform/Text.h"

namespace uitest {
namespace {

using testsupport::SnapshotKeyTree;

constexpr char kEntry[] = "Lumbrel.JournalEntry";
constexpr char kProgram[] = "Lumbrel test журнал";

std::string EntryKey() { return std::string(platform::kUninstallKey) + "\\" + kEntry; }

// Written past the journal, as another program would.
void WriteFromOutside(const std::string& path, const std::string& name, const std::string& text) {
  auto key =
      platform::CurrentRegistryStore().OpenKey(RegistryRoot::LocalMachine, path, true, false);
  ASSERT_TRUE(key) << path;
  std::vector<std::uint8_t> data;
  for (const wchar_t unit : text::Widen(text)) {
    data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    data.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  data.insert(data.end(), {0, 0});
  ASSERT_TRUE(key->SetValue(name, platform::registry_type::String, data));
}

// The autostart places of AutoStartFrameTest, an uninstall entry of the
// test's own, and the program in a folder of its own showing the two frames.
class JournalEntryTest : public AutoStartFrameTest {
 protected:
  void SetUp() override {
    AutoStartFrameTest::SetUp();
    environment_ = std::make_unique<app::ScopedEnvironment>(
        app::ProgramEnvironment{program_.Path(), [] { return FactoryDatabaseBytes(); }});
    WriteFromOutside(EntryKey(), "DisplayName", kProgram);
    WriteFromOutside(EntryKey(), "UninstallString", "u.exe /x");
    WriteFromOutside(EntryKey() + "\\Parts", "Part", "один");
    WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Калькулятор", "calc.exe");
  }
  void TearDown() override {
    if (main_) main_->Free();
    main_ = nullptr;
    environment_.reset();
    AutoStartFrameTest::TearDown();
  }

  void StartProgram() {
    const std::string ini = program_.Path() + "ini";
    (void)platform::MakeDirectory(ini);
    const std::string text =
        testsupport::CurrentMainHeader() +
        "Frames=2\r\nFrame0=A\r\nFrame1=D\r\n\r\n"
        "[A]\r\nTitle=Автозапуск\r\nType=Internal\r\nNameFrame=AutoStartFrame\r\n\r\n"
        "[D]\r\nTitle=Удаление\r\nType=Internal\r\nNameFrame=DeleteProgramFrame\r\n\r\n";
    platform::WriteFileAtomically(ini + platform::kPathDelimiter + "Lumbrel.ini",
                                  text::ToCp1251(text));
    main_ = new app::TMainForm(ui::Application);
    main_->Show();
    User().Pump();
  }
  void ShowFrame(int index) {
    ui::TTreeNode* node = main_->tvList->Items().GetFirstNode();
    for (int i = 0; i < index; ++i) node = node->GetNextSibling();
    User().ClickNode(*main_->tvList, *node);
    User().Pump();
    ASSERT_NE(main_->CurrentFrame(), nullptr);
  }
  frames::TAutoStartFrame& AutoStart() {
    ShowFrame(0);
    auto* frame = dynamic_cast<frames::TAutoStartFrame*>(main_->CurrentFrame());
    EXPECT_NE(frame, nullptr);
    for (int waited = 0; !frame->Loaded() && waited < 2000; waited += 20) User().Wait(20);
    EXPECT_TRUE(frame->Loaded());
    frame_ = frame;
    return *frame;
  }
  // The row of the entry switched with its check box.
  void Switch(const std::string& caption) {
    frame_->lvMain->SetFocus();
    User().ToggleCheck(*frame_->lvMain, RowOf(caption));
  }
  void RemoveProgram() {
    ShowFrame(1);
    auto* frame = dynamic_cast<frames::TDeleteProgramFrame*>(main_->CurrentFrame());
    ASSERT_NE(frame, nullptr);
    User().Wait(50);  // the first tick
    const int row = frame->lstMain->Items().IndexOf(kProgram);
    ASSERT_GE(row, 0);
    User().SelectItem(*frame->lstMain, row);
    User().Click(*frame->bbDeleteList);
    ASSERT_FALSE(platform::ReadRegistryTree(platform::CurrentRegistryStore(),
                                            RegistryRoot::LocalMachine, EntryKey()));
  }
  void PressUndo() { User().PressKey(*main_, 'Z', ui::ssCtrl); }
  // Ctrl+J, then the user's actions in the journal window, which he closes.
  void InJournalWindow(std::function<void(app::TJournalForm&)> actions) {
    User().AnswerNextModal([this, actions](ui::TForm& form) {
      auto& journal = dynamic_cast<app::TJournalForm&>(form);
      actions(journal);
      User().Click(*journal.bClose);
    });
    User().PressKey(*main_, 'J', ui::ssCtrl);
    User().Pump();
  }
  // Each row as "setting | place | old | new".
  static std::vector<std::string> JournalRows(app::TJournalForm& journal) {
    std::vector<std::string> rows;
    const ui::TListView& view = *journal.lvChanges;
    for (int i = 0; i < view.RowCount(); ++i) {
      rows.push_back(view.CellText(i, 2) + " | " + view.CellText(i, 3) + " | " +
                     view.CellText(i, 4) + " | " + view.CellText(i, 5));
    }
    return rows;
  }
  std::vector<std::string> MessagesSeen() {
    std::vector<std::string> texts;
    for (const MessageBoxSeen& seen : User().MessageBoxesSeen()) texts.push_back(seen.text);
    return texts;
  }

  // Declared first: they come back after the program is gone.
  SavedProgramKey savedProgramKey_;
  testsupport::SavedKeyTree savedEntry_{RegistryRoot::LocalMachine, EntryKey()};
  testsupport::TempFolder program_;
  std::unique_ptr<app::ScopedEnvironment> environment_;
  app::TMainForm* main_ = nullptr;
};

TEST_F(JournalEntryTest, TheRowsOfAnAutostartSwitchAndAProgramRemovalNameTheEntry) {
  AddFile(userFolder_, "Блокнот.lnk");
  StartProgram();
  AutoStart();
  Switch("Блокнот.lnk");
  Switch("Калькулятор");
  ASSERT_TRUE(ReadValue(RegistryRoot::CurrentUser, RunKey(false), "Калькулятор"));
  RemoveProgram();
  // Undone at once: its undo writes the key and each value again.
  PressUndo();
  ASSERT_TRUE(MessagesSeen().empty()) << MessagesSeen().front();
  const auto restored = platform::ReadRegistryTree(platform::CurrentRegistryStore(),
                                                   RegistryRoot::LocalMachine, EntryKey());
  ASSERT_TRUE(restored);

  const std::string removed = std::string(kProgram) + " | HKEY_LOCAL_MACHINE\\" + EntryKey() +
                              " | раздел с 3 параметрами и 1 подразделом";
  InJournalWindow([this, &removed](app::TJournalForm& journal) {
    const std::string file = userFolder_.File("Блокнот.lnk");
    EXPECT_EQ(
        JournalRows(journal),
        (std::vector<std::string>{
            "Отмена: " + removed.substr(0, removed.rfind(" | ")) +
                " | раздел удалён | раздел с 3 параметрами и 1 подразделом",
            removed + " | раздел удалён (отменено)",
            "Калькулятор | HKEY_CURRENT_USER\\" + RunKey(true) +
                " : Калькулятор | включено | выключено",
            "Калькулятор | HKEY_CURRENT_USER\\" + RunKey(false) +
                " : Калькулятор | включено | выключено",
            "Калькулятор | HKEY_CURRENT_USER\\" + RunKey(false) + " | нет раздела | раздел создан",
            "Блокнот.lnk | " + file + " | включено | выключено"}));
    // The undo opens to the writes it made, and closes again.
    const int rows = journal.lvChanges->RowCount();
    const std::size_t writes = journal.RowRecords(0).size();
    EXPECT_EQ(writes, 5u) << "the key, two values, the sub-key and its value";
    User().DoubleClickItem(*journal.lvChanges, 0);
    ASSERT_EQ(journal.lvChanges->RowCount(), rows + static_cast<int>(writes));
    EXPECT_EQ(journal.lvChanges->CellText(0, 0).substr(0, 2), "- ");
    EXPECT_EQ(journal.RowRecords(1), journal.RowRecords(0));
    // In the order written, each below the entry's key.
    EXPECT_EQ(journal.lvChanges->CellText(1, 3), kEntry);
    EXPECT_EQ(journal.lvChanges->CellText(1, 5), "раздел создан");
    EXPECT_EQ(journal.lvChanges->CellText(5, 3), std::string(kEntry) + "\\Parts : Part");
    // A check mark on one of its writes is the whole undo's.
    User().ToggleCheck(*journal.lvChanges, 2);
    EXPECT_TRUE(journal.lvChanges->RowChecked(0));
    EXPECT_TRUE(journal.lvChanges->RowChecked(static_cast<int>(writes)));
    User().ToggleCheck(*journal.lvChanges, 2);
    EXPECT_FALSE(journal.lvChanges->RowChecked(0));
    // Enter on the row closes it as well.
    User().PressKey(journal, ui::vkReturn);
    EXPECT_EQ(journal.lvChanges->RowCount(), rows);

    // The removal itself opens to the keys and values it took.
    User().DoubleClickItem(*journal.lvChanges, 1);
    ASSERT_EQ(journal.lvChanges->RowCount(), rows + 4);
    EXPECT_EQ(journal.lvChanges->CellText(4, 3), std::string(kEntry) + "\\Parts");
    User().DoubleClickItem(*journal.lvChanges, 1);

    // Undone already: said so, and nothing is written.
    User().ClickItem(*journal.lvChanges, 1);
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*journal.bUndoChosen);
  });
  EXPECT_EQ(MessagesSeen(), std::vector<std::string>{"Выбранные изменения уже отменены."});
  EXPECT_EQ(platform::ReadRegistryTree(platform::CurrentRegistryStore(), RegistryRoot::LocalMachine,
                                       EntryKey()),
            restored);

  // The switch's undo is named by the entry too, with the states the other way.
  PressUndo();
  EXPECT_TRUE(ReadValue(RegistryRoot::CurrentUser, RunKey(true), "Калькулятор"));
  InJournalWindow([](app::TJournalForm& journal) {
    const std::vector<std::string> rows = JournalRows(journal);
    ASSERT_GE(rows.size(), 3u);
    const std::string undo = "Отмена: Калькулятор | HKEY_CURRENT_USER\\";
    EXPECT_EQ(
        std::vector<std::string>(rows.begin(), rows.begin() + 3),
        (std::vector<std::string>{undo + RunKey(false) + " | пустой раздел | раздел удалён",
                                  undo + RunKey(false) + " : Калькулятор | выключено | включено",
                                  undo + RunKey(true) + " : Калькулятор | выключено | включено"}));
  });
}

class JournalPastTest : public JournalEntryTest {
 protected:
  // The value switched off, then a Startup file too large to keep removed.
  void SwitchAndRemoveALargeFile() {
    big_ = userFolder_.File("Большой.lnk");
    testsupport::WriteBytes(big_, std::string(platform::kKeptFileLimit + 1, 'x'));
    StartProgram();
    frames::TAutoStartFrame& frame = AutoStart();
    Switch("Калькулятор");
    ASSERT_TRUE(ReadValue(RegistryRoot::CurrentUser, RunKey(false), "Калькулятор"));
    Select("Большой.lnk");
    User().Click(*frame.bbDelete);
    ASSERT_FALSE(platform::FileExists(big_));
  }
  bool SwitchedOff() {
    return ReadValue(RegistryRoot::CurrentUser, RunKey(false), "Калькулятор") &&
           !ReadValue(RegistryRoot::CurrentUser, RunKey(true), "Калькулятор");
  }
  std::string big_;
};

TEST_F(JournalPastTest, CtrlZGoesPastAChangeThatCannotBeUndone) {
  SwitchAndRemoveALargeFile();
  // Said once, and nothing else is undone by this press.
  User().AnswerNextMessageBox(ui::idOk);
  PressUndo();
  ASSERT_EQ(MessagesSeen().size(), 1u);
  EXPECT_NE(MessagesSeen()[0].find(big_), std::string::npos) << MessagesSeen()[0];
  EXPECT_NE(MessagesSeen()[0].find("больше 1 МБ"), std::string::npos) << MessagesSeen()[0];
  EXPECT_TRUE(SwitchedOff());
  // The next press undoes the change before it, without a word.
  PressUndo();
  EXPECT_EQ(MessagesSeen().size(), 1u);
  EXPECT_EQ(ReadValue(RegistryRoot::CurrentUser, RunKey(true), "Калькулятор"),
            (StoredValue{platform::registry_type::String, "calc.exe"}));
  EXPECT_FALSE(ReadValue(RegistryRoot::CurrentUser, RunKey(false), "Калькулятор"));
  User().AnswerNextMessageBox(ui::idOk);
  PressUndo();
  ASSERT_EQ(MessagesSeen().size(), 2u);
  EXPECT_EQ(MessagesSeen()[1], "За этот сеанс отменять нечего.");
  // The journal window marks it.
  InJournalWindow([this](app::TJournalForm& journal) {
    const std::vector<std::string> rows = JournalRows(journal);
    EXPECT_NE(std::find(rows.begin(), rows.end(),
                        "Большой.lnk | " + big_ +
                            " | файл (больше 1 МБ, не сохранён) | файл удалён (отменить нельзя)"),
              rows.end())
        << testing::PrintToString(rows);
  });
}

TEST_F(JournalPastTest, TheSessionsUndoTellsOnceWhatCannotBeUndoneAndPutsBackTheRest) {
  SwitchAndRemoveALargeFile();
  InJournalWindow([this](app::TJournalForm& journal) {
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*journal.bUndoSession);
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*journal.bUndoSession);
  });
  const std::vector<std::string> seen = MessagesSeen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].find("больше 1 МБ"), std::string::npos) << seen[0];
  EXPECT_EQ(seen[0].find("Изменение нельзя отменить", 1), std::string::npos)
      << "one failure told: " << seen[0];
  EXPECT_EQ(seen[1], "За этот сеанс отменять нечего.");
  EXPECT_FALSE(SwitchedOff());
  EXPECT_TRUE(ReadValue(RegistryRoot::CurrentUser, RunKey(true), "Калькулятор"));
}

TEST_F(JournalEntryTest, TheQuestionBeforeUndoingOverAKeyMadeAgainSaysWhatYesDeletes) {
  StartProgram();
  const auto before = SnapshotKeyTree(RegistryRoot::LocalMachine, EntryKey());
  RemoveProgram();
  // Another program makes the key again, with values and a sub-key of its own.
  WriteFromOutside(EntryKey(), "DisplayName", "Другая программа");
  WriteFromOutside(EntryKey(), "Version", "2");
  WriteFromOutside(EntryKey() + "\\Own", "Data", "её");
  const auto other = SnapshotKeyTree(RegistryRoot::LocalMachine, EntryKey());
  const std::string time = main_->Journal()->Records().back().time;

  User().AnswerNextMessageBox(ui::idNo);
  PressUndo();
  EXPECT_EQ(SnapshotKeyTree(RegistryRoot::LocalMachine, EntryKey()), other);
  ASSERT_EQ(MessagesSeen().size(), 1u);
  const std::string asked = MessagesSeen()[0];
  EXPECT_NE(asked.find("Сейчас там: раздел с 3 параметрами и 1 подразделом; он будет удалён"),
            std::string::npos)
      << asked;
  // The time as the journal window shows it: day, month, year.
  EXPECT_NE(asked.find("(" + time.substr(8, 2) + "." + time.substr(5, 2) + "." + time.substr(0, 4) +
                       time.substr(10) + ")"),
            std::string::npos)
      << asked;
  EXPECT_NE(asked.find("Вернуть прежнее (раздел с 3 параметрами и 1 подразделом)?"),
            std::string::npos)
      << asked;

  User().AnswerNextMessageBox(ui::idYes);
  PressUndo();
  EXPECT_EQ(SnapshotKeyTree(RegistryRoot::LocalMachine, EntryKey()), before);
}

}  // namespace
}  // namespace uitest
