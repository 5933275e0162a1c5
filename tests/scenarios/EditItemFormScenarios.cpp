// The item editor: what it loads from an item's section, when it lets the
// user confirm, what OK writes back and in which order, Cancel, the layout
// and the window state; and the dialog shown modally as the database editor
// shows it, with the user's clicks, keystrokes and picks going through it.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ProgramTitle.h"
#include "TestEnvironment.h"
#include "UiDriver.h"
#include "database/DIniFile.h"
#include "editor/EditItemForm.h"
#include "platform/Files.h"
#include "platform/MemoryRegistry.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace uitest {
namespace {

using editor::TEditItemForm;
using Lines = std::vector<std::string>;

// Runs the dialog through ShowModal, so these tests cover the way from a click or key to the modal
// result. The document is read from a real file in a temporary folder, and results are checked in
// the document in memory.
class EditItemFormScenario : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The item's keys stand in the order the editor writes them, so a test can compare whole
    // sections. ValueType is in lower case on purpose: the dialog is expected to find it in its
    // list all the same.
    const std::string text =
        "[Main]\r\nFrames=1\r\nFrame0=F\r\n\r\n"
        "[0001]\r\nDeleteValue=1\r\nDefineStatus=1\r\nValueOff=0\r\nValueOn=1\r\nIfNoValue=0\r\n"
        "ValueType=dword\r\nKeyValue=Flag\r\nKeyName=HKEY_CURRENT_USER\\Software\\Test\r\n"
        "Hint=\r\nTitle=Флажок\r\nType=CheckBox\r\n\r\n"
        "[F]\r\nType=External\r\nTitle=Рамка\r\nItems=1\r\nItem0=0001\r\n\r\n";
    platform::WriteFileAtomically(Path(), text::ToCp1251(text));
    document_ = std::make_unique<database::TDIniFile>(Path());
  }
  void TearDown() override {
    // The flag is cleared first, so the document goes with nothing marked as unsaved, and it goes
    // while its folder still exists.
    document_->SetModified(false);
    document_.reset();
    UiTest::TearDown();
  }
  std::string Path() const { return folder_.Path() + "Lumbrel.ini"; }

  // The dialog on `id`, shown modally with `user` answering it.
  ui::TModalResult Edit(const std::string& id, std::function<void(TEditItemForm&)> user) {
    auto* form = new TEditItemForm(ui::Application, id, *document_);
    // Has to be queued before ShowModal, which returns only once the dialog is closed. The
    // function passed in must therefore end with something that closes it, as Enter, Esc or a
    // click on OK does.
    User().AnswerNextModal([&](ui::TForm& modal) {
      User().Pump();
      // The cast holds because the form made above is the one being shown modally.
      user(static_cast<TEditItemForm&>(modal));
    });
    const ui::TModalResult result = form->ShowModal();
    // ShowModal does not free the dialog, so it is freed here, after the result has been taken.
    form->Free();
    return result;
  }

  Lines SectionLines(const std::string& name) const {
    Lines lines;
    for (std::size_t i = 0; i < document_->Sections().Count(); ++i) {
      // Goes on after a match, so if a section were written twice, its lines would show up twice
      // in the comparison. An unknown name gives an empty list.
      if (document_->Sections()[i].Name != name) continue;
      for (const std::string& line : document_->Sections()[i].Lines) {
        if (!line.empty()) lines.push_back(line);
      }
    }
    return lines;
  }

  testsupport::TempFolder folder_;
  std::unique_ptr<database::TDIniFile> document_;
};

TEST_F(EditItemFormScenario, ANewTextItemIsDefinedAndConfirmedInTheDialog) {
  const auto result = Edit("0002", [&](TEditItemForm& form) {
    // The section does not exist yet, so no type is chosen, the property pages are hidden and
    // there is nothing to confirm.
    EXPECT_FALSE(form.bbOk->Enabled());
    EXPECT_FALSE(form.nbProperty->Showing());
    // Button 4 is Text, as the written section shows at the end.
    User().Click(*form.rgType->Buttons(4));
    EXPECT_TRUE(form.cbBoldText->Showing());
    EXPECT_FALSE(form.cbMailText->Showing());
    // The type alone is not enough; a Text item also needs its title.
    EXPECT_FALSE(form.bbOk->Enabled());
    User().Type(*form.edHeader, "Ссылка");
    User().Click(*form.cbHyperLinkText);
    User().Pump();
    // The mail box appears only while the hyperlink box is checked.
    EXPECT_TRUE(form.cbMailText->Showing());
    EXPECT_TRUE(form.bbOk->Enabled());
    // Sent to the form and not to a button: Enter confirms the dialog wherever the focus is.
    User().PressKey(form, ui::vkReturn);
  });
  EXPECT_EQ(result, ui::mrOk);
  std::vector<std::string> names;
  document_->ReadSections(names);
  EXPECT_EQ(names.back(), "0002");
  // Mail is written even though its box was never checked, and Type comes last.
  EXPECT_EQ(SectionLines("0002"),
            (Lines{"HyperLink=1", "Mail=0", "Bold=0", "Hint=", "Title=Ссылка", "Type=Text"}));
}

TEST_F(EditItemFormScenario, ACheckBoxIsChangedThroughItsListsAndWrittenBack) {
  const auto result = Edit("0001", [&](TEditItemForm& form) {
    EXPECT_TRUE(form.pCheckBox->Showing());
    // The file says "dword"; the list shows its own spelling, and that spelling is written back
    // below.
    EXPECT_EQ(form.cmbCheckValueType->Text(), "DWORD");
    User().PickItem(*form.cmbCheckDeleteValue, 0);
    User().PickItem(*form.cmbCheckValueNotExists, 1);
    // An empty value name is allowed, and the key is still written as "KeyValue=".
    User().Replace(*form.edCheckValueName, "");
    User().Pump();
    EXPECT_TRUE(form.bbOk->Enabled());
    User().Click(*form.bbOk);
  });
  EXPECT_EQ(result, ui::mrOk);
  EXPECT_EQ(SectionLines("0001"),
            (Lines{"DeleteValue=0", "DefineStatus=1", "ValueOff=0", "ValueOn=1", "IfNoValue=1",
                   "ValueType=DWORD", "KeyValue=", "KeyName=HKEY_CURRENT_USER\\Software\\Test",
                   "Hint=", "Title=Флажок", "Type=CheckBox"}));
}

TEST_F(EditItemFormScenario, EscAndEnterOnAnOpenListCloseOnlyTheList) {
  const auto result = Edit("0001", [&](TEditItemForm& form) {
    User().Replace(*form.edHeader, "Набрано");
    for (ui::TKey key : {ui::vkEscape, ui::vkReturn}) {
      SCOPED_TRACE(key);
      form.cmbCheckValueType->SetFocus();
      // Alt+Down opens the list, so the next key has an open list to close.
      User().PressKey(form, ui::vkDown, ui::ssAlt);
      ASSERT_TRUE(User().ListDropped(*form.cmbCheckValueType));
      User().PressKey(form, key);
      EXPECT_FALSE(User().ListDropped(*form.cmbCheckValueType));
      // No result has been set, so the key stopped at the list and did not reach Cancel or OK.
      EXPECT_EQ(form.ModalResult(), ui::mrNone);
      // Esc on the list must not undo what was typed elsewhere in the dialog.
      EXPECT_EQ(form.edHeader->Text(), "Набрано");
      EXPECT_EQ(form.cmbCheckValueType->Text(), "DWORD");
    }
    // With the list closed, Enter is the dialog's again.
    User().PressKey(form, ui::vkReturn);
  });
  EXPECT_EQ(result, ui::mrOk);
  EXPECT_EQ(document_->ReadString("0001", "Title", ""), "Набрано");
}

TEST_F(EditItemFormScenario, EscClosesTheDialogAndWritesNothing) {
  const Lines before = SectionLines("0001");
  const auto result = Edit("0001", [&](TEditItemForm& form) {
    User().Replace(*form.edHeader, "Изменено");
    // Changes the type as well as the title, so Cancel has to drop both.
    User().Click(*form.rgType->Buttons(0));
    User().PressKey(form, ui::vkEscape);
  });
  EXPECT_EQ(result, ui::mrCancel);
  EXPECT_FALSE(document_->Modified());
  EXPECT_EQ(SectionLines("0001"), before);
}

bool Overlap(const ui::TRect& a, const ui::TRect& b) {
  // The right and bottom edges do not belong to a rectangle, so neighbours that touch do not
  // overlap: 0 to 10 and 10 to 20 fail on 10 < 10.
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Every showing control lies inside its container and clear of its siblings.
void CheckShowingLayout(const ui::TWinControl& container) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    const ui::TControl* a = container.Controls(i);
    // A hidden container is skipped together with everything in it, so pages that are not shown
    // cannot cause false overlaps.
    if (!a->Visible()) continue;
    const ui::TRect bounds = a->BoundsRect();
    EXPECT_GE(bounds.Left, 0) << a->Name();
    EXPECT_GE(bounds.Top, 0) << a->Name();
    EXPECT_LE(bounds.Right, container.ClientWidth()) << a->Name();
    EXPECT_LE(bounds.Bottom, container.ClientHeight()) << a->Name();
    // Starting at i + 1 compares each pair of siblings once.
    for (int j = i + 1; j < container.ControlCount(); ++j) {
      const ui::TControl* b = container.Controls(j);
      if (!b->Visible()) continue;
      EXPECT_FALSE(Overlap(bounds, b->BoundsRect())) << a->Name() << " / " << b->Name();
    }
    // Coordinates are relative to the container, so each nested one is checked against its own
    // client area.
    if (auto* inner = dynamic_cast<const ui::TWinControl*>(a)) CheckShowingLayout(*inner);
  }
}

// To look at: LUMBREL_GALLERY_SECONDS keeps each page on screen that long.
TEST_F(EditItemFormScenario, EveryTypeShowsItsControlsInsideTheDialog) {
  // A new item first: nothing but the type to choose.
  auto* form = new TEditItemForm(ui::Application, "0009", *document_);
  form->Show();
  User().Pump();
  CheckShowingLayout(*form);
  const char* seconds = std::getenv("LUMBREL_GALLERY_SECONDS");
  // Without the variable there is no waiting, and a value that is not a number counts as 0
  // seconds.
  if (seconds) User().Wait(std::atoi(seconds) * 1000);
  // One dialog goes through all the types in turn, so a control left over from the previous type
  // would be caught as an overlap.
  for (int i = 0; i < static_cast<int>(form->rgType->Items().size()); ++i) {
    SCOPED_TRACE(form->rgType->Items()[static_cast<std::size_t>(i)]);
    User().Click(*form->rgType->Buttons(i));
    // Index 4 is Text, where the mail box stays hidden until the hyperlink box is checked. The
    // click brings it into the layout check too.
    if (i == 4) User().Click(*form->cbHyperLinkText);
    User().Pump();
    CheckShowingLayout(*form);
    if (seconds) User().Wait(std::atoi(seconds) * 1000);
  }
  form->Free();
}

// A database file from UTF-8 text with LF line ends, as the program
// writes one: Windows-1251 with CR LF.
void WriteLfDatabase(const std::string& path, const std::string& utf8Text) {
  std::string crlf;
  for (const char c : utf8Text) {
    // The input must have bare LF line ends; a CR already there would be doubled. Going byte by
    // byte is fine in UTF-8, where no byte of a longer character equals LF.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  platform::WriteFileAtomically(path, text::ToCp1251(crlf));
}

// The sections of one frame's items as the file holds them: keys in the
// reverse of the order the editor writes them, Type last.
const char* const kFixture =
    "[Main]\n"
    "Frames=1\n"
    "Frame0=F\n"
    "\n"
    "[Check]\n"
    "DeleteValue=1\n"
    "DefineStatus=0\n"
    "ValueOff=00000000\n"
    "ValueOn=01000000\n"
    "IfNoValue=0\n"
    "ValueType=BinData\n"
    "KeyValue=NoDesktop\n"
    "KeyName=HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\n"
    "Hint=Может пригодиться для экономии памяти на компе\n"
    "Title=Выключить Desktop\n"
    "Type=CheckBox\n"
    "\n"
    "[Edit]\n"
    "DWORD=0\n"
    "PathName=1\n"
    "DeleteValue=1\n"
    "KeyValue=Wallpaper\n"
    "KeyName=HKEY_CURRENT_USER\\Control Panel\\Desktop\n"
    "Hint=Файл картинки\n"
    "Title=Обои\n"
    "Type=EditText\n"
    "\n"
    "[Link]\n"
    "HyperLink=1\n"
    "Mail=1\n"
    "Bold=1\n"
    "Hint=\n"
    "Title=mail@lumbrel.example\n"
    "Type=Text\n"
    "\n"
    "[Dll]\n"
    "DLL=Plugin.dll\n"
    "Hint=Из библиотеки\n"
    "Title=Флажок библиотеки\n"
    "Type=CheckBoxDll\n"
    "\n"
    "[Line]\n"
    "Type=Separator\n"
    "\n"
    "[F]\n"
    "Type=External\n"
    "Title=Рамка\n"
    "Items=5\n"
    "\n";

// Shows the dialog without ShowModal, so a test can look at it after OK or Cancel and read
// ModalResult itself. The registry is held in memory, which keeps stored window rectangles away
// from the user's own.
class EditItemFormTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Put in place before any dialog is made, since a dialog reads its window state from the
    // registry when it opens.
    scopedRegistry_ = std::make_unique<platform::ScopedRegistryStore>(registry_);
    Reopen(kFixture);
  }
  void TearDown() override {
    // The order matters: the dialog refers to the document and saves its rectangle to the registry
    // as it is destroyed, so both must outlive it. Only then may the real registry come back.
    if (form_) form_->Free();
    document_->SetModified(false);
    document_.reset();
    scopedRegistry_.reset();
    UiTest::TearDown();
  }

  void Reopen(const std::string& utf8Text) {
    // Call this only with no dialog open. The old document is destroyed when the new one is
    // assigned, and an open dialog would still refer to it.
    if (document_) document_->SetModified(false);
    WriteLfDatabase(path_, utf8Text);
    document_ = std::make_unique<database::TDIniFile>(path_);
  }

  TEditItemForm& Open(const std::string& id) {
    // Replaces the pointer without freeing an earlier dialog, so a test that opens several frees
    // each one first.
    form_ = new TEditItemForm(ui::Application, id, *document_);
    form_->Show();
    User().Pump();
    return *form_;
  }

  void ChooseType(const std::string& type) {
    // Finds the button by its caption, so the tests do not depend on the order of the types. The
    // last line makes sure the click really chose it.
    const auto& items = form_->rgType->Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i] == type) User().Click(*form_->rgType->Buttons(static_cast<int>(i)));
    }
    ASSERT_EQ(form_->rgType->Items()[static_cast<std::size_t>(form_->rgType->ItemIndex())], type);
  }

  // OK as the user presses it; the dialog's result.
  ui::TModalResult Confirm() {
    // The dialog is not modal here, so it stays alive after the click until the test or TearDown
    // frees it.
    User().Click(*form_->bbOk);
    return form_->ModalResult();
  }

  // The key lines of a section, blank lines left out.
  Lines SectionLines(const std::string& name) const {
    // Returns the first section of that name. A missing one is reported as a failure, so it cannot
    // pass for a section without lines.
    for (std::size_t i = 0; i < document_->Sections().Count(); ++i) {
      const database::TDSection& section = document_->Sections()[i];
      if (section.Name != name) continue;
      Lines lines;
      for (const std::string& line : section.Lines) {
        if (!line.empty()) lines.push_back(line);
      }
      return lines;
    }
    ADD_FAILURE() << "no section " << name;
    return {};
  }

  std::vector<std::string> SectionNames() const {
    std::vector<std::string> names;
    document_->ReadSections(names);
    return names;
  }

  testsupport::TempFolder folder_;
  // Initialized from the folder, which therefore has to be declared before it.
  std::string path_ = folder_.File("Lumbrel.ini");
  platform::MemoryRegistryStore registry_;
  // Declared after the store it puts in place, so the store is still there when this one goes.
  std::unique_ptr<platform::ScopedRegistryStore> scopedRegistry_;
  std::unique_ptr<database::TDIniFile> document_;
  TEditItemForm* form_ = nullptr;
};

TEST_F(EditItemFormTest, ANewItemStartsWithoutTypeAndBecomesATextItemAtTheEndOfTheFile) {
  TEditItemForm& form = Open("0005");
  EXPECT_EQ(form.Caption(), testsupport::Caption("редактирование элемента"));
  EXPECT_EQ(form.Section(), "0005");
  EXPECT_EQ(form.rgType->ItemIndex(), -1);
  EXPECT_FALSE(form.gbHeader->Visible());
  EXPECT_FALSE(form.nbProperty->Visible());
  EXPECT_FALSE(form.bbOk->Enabled());

  ChooseType("Text");
  EXPECT_TRUE(form.gbHeader->Visible());
  EXPECT_TRUE(form.nbProperty->Visible());
  EXPECT_EQ(form.nbProperty->ActivePage(), "Text");
  EXPECT_FALSE(form.bbOk->Enabled()) << "a Text item needs its title";
  User().Type(*form.edHeader, "Надпись");
  EXPECT_TRUE(form.bbOk->Enabled());
  User().Type(*form.edHint, "Подсказка");

  EXPECT_EQ(Confirm(), ui::mrOk);
  EXPECT_EQ(SectionNames().back(), "0005");
  EXPECT_EQ(SectionLines("0005"), (Lines{"HyperLink=0", "Mail=0", "Bold=0", "Hint=Подсказка",
                                         "Title=Надпись", "Type=Text"}));
  EXPECT_TRUE(document_->Modified());
}

// Each type's section, confirmed as loaded, comes back key for key in the
// order of the file, and the section moves to the end.
TEST_F(EditItemFormTest, ConfirmingAnUnchangedItemRewritesItsSectionAtTheEnd) {
  for (const char* id : {"Check", "Edit", "Link", "Dll", "Line"}) {
    SCOPED_TRACE(id);
    // Each pass starts from a fresh file, because confirming moves the section and would change
    // the order for the next type.
    Reopen(kFixture);
    const Lines before = SectionLines(id);
    Open(id);
    EXPECT_TRUE(form_->bbOk->Enabled());
    EXPECT_EQ(Confirm(), ui::mrOk);
    EXPECT_EQ(SectionLines(id), before);
    EXPECT_EQ(SectionNames().back(), id);
    // Main, the five items and F make seven, so the old section was taken out and not left beside
    // the new one.
    EXPECT_EQ(SectionNames().size(), 7u);
    // Confirming marks the document as changed even when every value is the same.
    EXPECT_TRUE(document_->Modified());
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(EditItemFormTest, LoadsEveryFieldOfACheckBoxItem) {
  TEditItemForm& form = Open("Check");
  EXPECT_EQ(form.nbProperty->ActivePage(), "CheckBox");
  EXPECT_EQ(form.edHeader->Text(), "Выключить Desktop");
  EXPECT_EQ(form.edHint->Text(), "Может пригодиться для экономии памяти на компе");
  EXPECT_EQ(form.edCheckKeyName->Text(),
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer");
  EXPECT_EQ(form.edCheckValueName->Text(), "NoDesktop");
  // The value type is matched by its text, while the lists checked by index take the number from
  // the file directly.
  EXPECT_EQ(form.cmbCheckValueType->Text(), "BinData");
  EXPECT_EQ(form.cmbCheckValueNotExists->ItemIndex(), 0);
  EXPECT_EQ(form.edCheckValueOn->Text(), "01000000");
  EXPECT_EQ(form.edCheckValueOff->Text(), "00000000");
  // This list shows the DefineStatus key, whose value here is 0.
  EXPECT_EQ(form.cmbCheckGetStatus->ItemIndex(), 0);
  EXPECT_EQ(form.cmbCheckDeleteValue->ItemIndex(), 1);
}

TEST_F(EditItemFormTest, ACheckBoxNeedsTitleKeyNameAndAChoiceInEachList) {
  struct Case {
    const char* what;
    const char* replaced;
    const char* by;
    bool confirmable;
  };
  // Each case changes one line of the fixture. [Check] is its first item section, so the first
  // match of the text lies there.
  const Case cases[] = {
      {"complete", "", "", true},
      {"empty value name", "KeyValue=NoDesktop", "KeyValue=", true},
      {"empty key name",
       "KeyName=HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\"
       "CurrentVersion\\Policies\\Explorer",
       "KeyName=", false},
      {"empty title", "Title=Выключить Desktop", "Title=", false},
      {"unknown value type", "ValueType=BinData", "ValueType=Word", false},
      {"IfNoValue out of the list", "IfNoValue=0", "IfNoValue=2", false},
      {"DefineStatus out of the list", "DefineStatus=0", "DefineStatus=-1", false},
      {"DeleteValue out of the list", "DeleteValue=1\nDefineStatus", "DeleteValue=5\nDefineStatus",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = kFixture;
    // The first case replaces nothing and shows that the fixture itself can be confirmed.
    if (*c.replaced) {
      const auto at = text.find(c.replaced);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, std::string(c.replaced).size(), c.by);
    }
    Reopen(text);
    Open("Check");
    EXPECT_EQ(form_->bbOk->Enabled(), c.confirmable);
    // Enter reaches OK only when it is enabled; a forced click writes nothing either.
    form_->bbOkClick(form_->bbOk);
    // The handler was called directly just above, so this proves that it checks the fields itself
    // and does not rely on the button being disabled.
    EXPECT_EQ(document_->Modified(), c.confirmable);
    form_->Free();
    form_ = nullptr;
  }
}

TEST_F(EditItemFormTest, PickingTheMissingChoiceEnablesOk) {
  std::string text = kFixture;
  // 17 is the length of "ValueType=BinData".
  text.replace(text.find("ValueType=BinData"), 17, "ValueType=Word");
  Reopen(text);
  TEditItemForm& form = Open("Check");
  // A type the list does not know leaves the list without a choice, and that alone blocks OK.
  EXPECT_FALSE(form.bbOk->Enabled());
  User().PickItem(*form.cmbCheckValueType, 0);
  User().Pump();
  EXPECT_TRUE(form.bbOk->Enabled());
  EXPECT_EQ(Confirm(), ui::mrOk);
  EXPECT_EQ(SectionLines("Check")[5], "ValueType=DWORD");
}

TEST_F(EditItemFormTest, ValueTypeInLowerCaseIsWrittenBackAsTheListHasIt) {
  std::string text = kFixture;
  text.replace(text.find("ValueType=BinData"), 17, "ValueType=dword");
  Reopen(text);
  TEditItemForm& form = Open("Check");
  EXPECT_EQ(form.cmbCheckValueType->ItemIndex(), 0);
  EXPECT_EQ(form.cmbCheckValueType->Text(), "DWORD");
  EXPECT_EQ(Confirm(), ui::mrOk);
  EXPECT_EQ(document_->ReadString("Check", "ValueType", ""), "DWORD");
}

TEST_F(EditItemFormTest, ACheckBoxChangedToSeparatorKeepsOnlyItsType) {
  TEditItemForm& form = Open("Check");
  ChooseType("Separator");
  EXPECT_FALSE(form.gbHeader->Visible());
  EXPECT_TRUE(form.nbProperty->Visible());
  EXPECT_EQ(form.nbProperty->ActivePage(), "Separator");
  EXPECT_TRUE(form.bbOk->Enabled());
  EXPECT_EQ(Confirm(), ui::mrOk);
  // The section is written anew for the chosen type, so none of the check box keys survive.
  EXPECT_EQ(SectionLines("Check"), (Lines{"Type=Separator"}));
}

TEST_F(EditItemFormTest, MailStaysInTheFileWhileItsBoxIsHidden) {
  TEditItemForm& form = Open("Link");
  EXPECT_TRUE(form.cbMailText->Visible());
  EXPECT_TRUE(form.cbMailText->Checked());
  // The box was loaded as checked, so this click clears it and hides the mail box.
  User().Click(*form.cbHyperLinkText);
  EXPECT_FALSE(form.cbMailText->Visible());
  EXPECT_EQ(Confirm(), ui::mrOk);
  // The hidden box keeps its check mark and is written from it, so the choice is not lost when the
  // hyperlink is turned off.
  EXPECT_EQ(document_->ReadString("Link", "Mail", ""), "1");
  EXPECT_EQ(document_->ReadString("Link", "HyperLink", ""), "0");
  User().Click(*form.cbHyperLinkText);
  EXPECT_TRUE(form.cbMailText->Visible());
}

TEST_F(EditItemFormTest, FileNameAndDwordAreNeverBothChecked) {
  std::string text = kFixture;
  // The fixture already has PathName=1, so the file now sets both keys.
  text.replace(text.find("DWORD=0"), 7, "DWORD=1");
  Reopen(text);
  TEditItemForm& form = Open("Edit");
  EXPECT_FALSE(form.cbEditFileNameText->Checked()) << "loaded with both set: DWORD wins";
  EXPECT_TRUE(form.cbEditDwordText->Checked());

  // Checking either box clears the other, tried here in both directions.
  User().Click(*form.cbEditFileNameText);
  EXPECT_TRUE(form.cbEditFileNameText->Checked());
  EXPECT_FALSE(form.cbEditDwordText->Checked());
  User().Click(*form.cbEditDwordText);
  EXPECT_TRUE(form.cbEditDwordText->Checked());
  EXPECT_FALSE(form.cbEditFileNameText->Checked());
  // Unchecking one leaves the other as it is.
  User().Click(*form.cbEditDwordText);
  EXPECT_FALSE(form.cbEditDwordText->Checked());
  EXPECT_FALSE(form.cbEditFileNameText->Checked());

  User().Click(*form.cbEditFileNameText);
  EXPECT_EQ(Confirm(), ui::mrOk);
  // Same lines as in the fixture: the extra DWORD=1 is gone and PathName is set again.
  EXPECT_EQ(SectionLines("Edit"),
            (Lines{"DWORD=0", "PathName=1", "DeleteValue=1", "KeyValue=Wallpaper",
                   "KeyName=HKEY_CURRENT_USER\\Control Panel\\Desktop", "Hint=Файл картинки",
                   "Title=Обои", "Type=EditText"}));
}

TEST_F(EditItemFormTest, AnUnknownTypeLoadsNothingAndWritesOnlyWhatTheUserEntered) {
  std::string text = kFixture;
  text.replace(text.find("Type=CheckBoxDll"), 16, "Type=Gadget");
  Reopen(text);
  TEditItemForm& form = Open("Dll");
  EXPECT_EQ(form.rgType->ItemIndex(), -1);
  EXPECT_FALSE(form.bbOk->Enabled());
  ChooseType("CheckBoxDll");
  // The section does hold a title and a DLL name, but with a type the dialog does not know none of
  // it is loaded, not even after the right type is chosen.
  EXPECT_EQ(form.edHeader->Text(), "");
  EXPECT_EQ(form.edCheckBoxDllName->Text(), "");
  EXPECT_FALSE(form.bbOk->Enabled());
  User().Type(*form.edHeader, "Флажок");
  User().Type(*form.edCheckBoxDllName, "New.dll");
  EXPECT_EQ(Confirm(), ui::mrOk);
  // The old hint and Plugin.dll are gone: the section is replaced with what the dialog held, not
  // merged with it.
  EXPECT_EQ(SectionLines("Dll"),
            (Lines{"DLL=New.dll", "Hint=", "Title=Флажок", "Type=CheckBoxDll"}));
}

TEST_F(EditItemFormTest, EscAndCancelLeaveTheDocumentUntouched) {
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "Esc" : "Cancel button");
    Reopen(kFixture);
    TEditItemForm& form = Open("Check");
    User().Replace(*form.edHeader, "Другой заголовок");
    // Changing the type switches the pages too, and that must not reach the document before OK.
    ChooseType("Text");
    if (byKey) {
      User().PressKey(form, ui::vkEscape);
    } else {
      User().Click(*form.BitBtn2);
    }
    EXPECT_EQ(form.ModalResult(), ui::mrCancel);
    EXPECT_FALSE(document_->Modified());
    EXPECT_EQ(document_->ReadString("Check", "Title", ""), "Выключить Desktop");
    // Main is at 0 and Check still at 1, so the section was not moved to the end as OK would have
    // done.
    EXPECT_EQ(SectionNames()[1], "Check");
    form_->Free();
    form_ = nullptr;
  }
}

// The item's Effect= key: picked, written above the keys of its type, read
// back into the list; "по месту" writes no key, and a word the program does
// not know opens as "по месту" and is dropped on OK.
TEST_F(EditItemFormTest, WhenAChangeTakesEffectGoesThroughTheListAndBack) {
  struct Case {
    const char* id;
    int pick;
    const char* written;
  };
  for (const Case& c : {Case{"Check", 3, "Effect=explorer"}, Case{"Edit", 2, "Effect=notify"},
                        Case{"Edit", 5, "Effect=restart"}}) {
    SCOPED_TRACE(std::string(c.id) + " " + c.written);
    Reopen(kFixture);
    const Lines before = SectionLines(c.id);
    TEditItemForm& form = Open(c.id);
    ASSERT_TRUE(form.pEffect->Visible());
    EXPECT_EQ(form.cmbEffect->ItemIndex(), 0);
    EXPECT_EQ(form.cmbEffect->Text(), "по месту");
    User().PickItem(*form.cmbEffect, c.pick);
    ASSERT_EQ(Confirm(), ui::mrOk);
    Lines expected = before;
    expected.insert(expected.begin(), c.written);
    EXPECT_EQ(SectionLines(c.id), expected);
    form_->Free();

    TEditItemForm& again = Open(c.id);
    EXPECT_EQ(again.cmbEffect->ItemIndex(), c.pick);
    User().PickItem(*again.cmbEffect, 0);
    ASSERT_EQ(Confirm(), ui::mrOk);
    EXPECT_EQ(SectionLines(c.id), before);
    form_->Free();
    form_ = nullptr;
  }

  std::string unknown = kFixture;
  unknown.replace(unknown.find("[Check]\n") + 8, 0, "Effect=soon\n");
  Reopen(unknown);
  TEditItemForm& form = Open("Check");
  EXPECT_EQ(form.cmbEffect->ItemIndex(), 0);
  ASSERT_EQ(Confirm(), ui::mrOk);
  EXPECT_EQ(SectionLines("Check").front(), "DeleteValue=1");
}

TEST_F(EditItemFormTest, OnlyItemsWithAPlaceSayWhenTheyTakeEffect) {
  TEditItemForm& form = Open("0005");
  for (const char* type : {"Text", "CheckBoxDll", "Separator"}) {
    SCOPED_TRACE(type);
    ChooseType(type);
    EXPECT_FALSE(form.pEffect->Visible());
  }
  ChooseType("Text");
  User().Type(*form.edHeader, "Надпись");
  form.cmbEffect->SetItemIndex(4);
  ASSERT_EQ(Confirm(), ui::mrOk);
  for (const std::string& line : SectionLines("0005")) EXPECT_NE(line.rfind("Effect=", 0), 0u);
}

TEST_F(EditItemFormTest, ControlsFillTheirContainersOnEveryPage) {
  TEditItemForm& form = Open("0005");
  for (const char* type : {"Text", "EditText", "CheckBoxDll", "CheckBox"}) {
    SCOPED_TRACE(type);
    ChooseType(type);
    const auto fills = [](const ui::TWinControl& container) {
      for (int i = 0; i < container.ControlCount(); ++i) {
        const ui::TControl* control = container.Controls(i);
        EXPECT_EQ(control->Left(), 4) << control->Name();
        // Each control keeps a margin of 4 on both sides, hence the width less 8.
        EXPECT_EQ(control->Width(), container.Width() - 8) << control->Name();
      }
    };
    fills(*form.gbHeader);
    if (std::string(type) == "EditText") fills(*form.pText);
    if (std::string(type) == "CheckBoxDll") fills(*form.gbCheckBoxDllName);
    if (std::string(type) == "CheckBox") {
      // The left panel gets half the page less 6, rounded down, and the right one is the wider of
      // the two.
      EXPECT_EQ(form.pCheckLeft->Width(), form.pCheckBox->Width() / 2 - 6);
      fills(*form.pCheckLeft);
      fills(*form.pCheckRight);
      EXPECT_GT(form.pCheckRight->Width(), form.pCheckLeft->Width());
    }
  }
  // A wider dialog widens what the layout arranges.
  const int before = form.edCheckKeyName->Width();
  form.SetWidth(form.Width() + 100);
  // The left panel takes half of the page's width, so 100 more for the dialog gives its fields 50.
  // The check box page is the one showing, as CheckBox came last in the loop.
  EXPECT_EQ(form.edCheckKeyName->Width(), before + 50);
  EXPECT_EQ(form.edHeader->Width(), form.gbHeader->Width() - 8);
}

class EditItemFormWindowStateTest : public EditItemFormTest {
 protected:
  // The path includes the screen size as text, so the tests find the values only while the dialog
  // builds its key for 1280 x 1024.
  static constexpr const char* kStateKey = "Software\\Dravex\\Lumbrel\\1280 x 1024\\EditItemForm";
};

TEST_F(EditItemFormWindowStateTest, StoredRectangleAppliesOnlyWithSaveWindowPosition) {
  const auto store = [] {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kStateKey, true));
    registry.WriteInteger("Left", 30);
    registry.WriteInteger("Top", 40);
    registry.WriteInteger("Width", 500);
    registry.WriteInteger("Height", 450);
  };
  store();
  TEditItemForm& plain = Open("Check");
  EXPECT_EQ(plain.ClientWidth(), 420);
  EXPECT_EQ(plain.ClientHeight(), 425);
  plain.Free();
  form_ = nullptr;

  store();
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Dravex\\Lumbrel", true));
    registry.WriteBool("SaveWindowPosition", true);
  }
  TEditItemForm& placed = Open("Check");
  EXPECT_EQ(placed.BoundsRect(), (ui::TRect{30, 40, 530, 490}));
  EXPECT_EQ(placed.edCheckKeyName->Width(), placed.pCheckLeft->Width() - 8);
}

TEST_F(EditItemFormWindowStateTest, DestroyingTheDialogSavesItsRectangle) {
  TEditItemForm& form = Open("0005");
  form.SetBounds(12, 34, 456, 432);
  // The rectangle is saved during destruction, and SaveWindowPosition is not set here: it governs
  // applying the rectangle, not saving it.
  form.Free();
  form_ = nullptr;
  platform::TRegistry registry;
  // The registry in memory starts without this key, so finding it shows that the dialog made it.
  ASSERT_TRUE(registry.OpenKey(kStateKey, false));
  EXPECT_EQ(registry.ReadInteger("Left"), 12);
  EXPECT_EQ(registry.ReadInteger("Top"), 34);
  EXPECT_EQ(registry.ReadInteger("Width"), 456);
  EXPECT_EQ(registry.ReadInteger("Height"), 432);
}

TEST_F(EditItemFormWindowStateTest, AValueOfAnotherTypeIsPassedOver) {
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Dravex\\Lumbrel", true));
    registry.WriteBool("SaveWindowPosition", true);
    ASSERT_TRUE(registry.OpenKey(kStateKey, true));
    // A string where a number is expected. Each value is judged on its own, so Top still applies
    // below.
    registry.WriteString("Left", "left");
    registry.WriteInteger("Top", 40);
  }
  TEditItemForm& form = Open("Check");
  EXPECT_EQ(form.Top(), 40);
  // No width is stored, so the designed one stays.
  EXPECT_EQ(form.ClientWidth(), 420);
}

}  // namespace
}  // namespace uitest
