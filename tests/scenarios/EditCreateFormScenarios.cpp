// The "New" entry editor: what an entry loads, what a save writes below the
// classes root, the names and texts it refuses, Ok and Esc, its layout and
// its window state.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EditCreateFormTest.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "core/RegistryKeys.h"
#include "forms/WindowState.h"
#include "platform/Files.h"
#include "platform/RegistryStore.h"
#include "platform/Text.h"

namespace uitest {
namespace {

using testsupport::KeyExists;
using testsupport::RawValue;
using testsupport::StringValue;

constexpr std::uint32_t kBinary = platform::registry_type::Binary;

TEST_F(EditCreateFormTest, AnEntryLoadsWhatItsShellNewHolds) {
  struct Case {
    const char* type;
    const char* value;
    std::string data;
    ui::TRadioButton* frames::TEditCreateForm::*selected;
    std::string memo;
  };
  const Case cases[] = {
      {"lumbrelnull", "NullFile", "", &frames::TEditCreateForm::rbEmpty, ""},
      {"lumbrelnulltext", "NullFile", "текст", &frames::TEditCreateForm::rbUseMemo, "текст"},
      {"lumbreldata", "Data", std::string("abc\0def", 7), &frames::TEditCreateForm::rbUseMemo,
       "abc"},
      // Windows-1251 with CR LF: "Строка 1", a line break, "Строка 2".
      {"lumbrelcyr", "Data", "\xd1\xf2\xf0\xee\xea\xe0 1\r\n\xd1\xf2\xf0\xee\xea\xe0 2",
       &frames::TEditCreateForm::rbUseMemo, "Строка 1\nСтрока 2"},
      {"lumbrelfile", "FileName", "C:\\Шаблоны\\пустой.txt", &frames::TEditCreateForm::rbUseFile,
       ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.type);
    const std::string description = std::string("Тип ").append(row.type);
    const int index = AddEntry(row.type, description);
    const std::string shellNew = std::string(".").append(row.type).append("\\ShellNew");
    if (std::string(row.value) == "Data") {
      keys_.SetBinary(shellNew, row.value, row.data);
    } else {
      keys_.SetString(shellNew, row.value, row.data);
    }
    frames::TEditCreateForm& dialog = Open(index);
    EXPECT_EQ(dialog.cbTypes->Text(), row.type);
    EXPECT_EQ(dialog.edDescr->Text(), description);
    EXPECT_TRUE((dialog.*row.selected)->Checked());
    EXPECT_EQ(dialog.edFile->Text(), row.memo);
    EXPECT_EQ(dialog.edFile->Enabled(), row.selected == &frames::TEditCreateForm::rbUseMemo);
    if (row.selected == &frames::TEditCreateForm::rbUseFile) {
      EXPECT_EQ(dialog.pUseFileName->Caption(), row.data);
      EXPECT_EQ(dialog.pUseFileName->Hint(), row.data);
    }
    EXPECT_FALSE(dialog.Modified());
    EXPECT_FALSE(dialog.bbApply->Enabled());
  }
}

TEST_F(EditCreateFormTest, TypedTextIsSavedAsWindows1251DataWithCrLf) {
  struct Case {
    const char* typed;
    std::string bytes;
  };
  const Case cases[] = {
      {"abc", "\x61\x62\x63"},
      {"Привет\nмир", "\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0"},
  };
  const int index = AddEntry("lumbrelmemo", "Текст");
  for (const Case& row : cases) {
    SCOPED_TRACE(row.typed);
    keys_.SetString(".lumbrelmemo\\ShellNew", "NullFile", "");
    keys_.SetString(".lumbrelmemo\\ShellNew", "FileName", "C:\\old.txt");
    frames::TEditCreateForm& dialog = Open(index);
    User().Click(*dialog.rbUseMemo);
    EXPECT_TRUE(dialog.edFile->Enabled());
    User().Replace(*dialog.edFile, row.typed);
    EXPECT_TRUE(dialog.bbApply->Enabled());
    User().Click(*dialog.bbApply);
    EXPECT_EQ(RawValue(".lumbrelmemo\\ShellNew", "Data"), std::make_pair(kBinary, row.bytes));
    EXPECT_EQ(StringValue(".lumbrelmemo\\ShellNew", "NullFile"), std::nullopt);
    EXPECT_EQ(StringValue(".lumbrelmemo\\ShellNew", "FileName"), std::nullopt);
    EXPECT_FALSE(dialog.bbApply->Enabled());
    // Read back as it was typed.
    EXPECT_EQ(Open(index).edFile->Text(), row.typed);
  }
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

TEST_F(EditCreateFormTest, ANewTypeGetsItsExtensionShellNewAndTypeKey) {
  keys_.Own(".lumbrelabc");
  keys_.Own("lumbrelabc.file.type");
  frames::TEditCreateForm& dialog = Open();
  // The description typed first: the type typed after it still leaves a change to save.
  User().Type(*dialog.edDescr, "Test");
  User().Type(*dialog.cbTypes, "lumbrelabc");
  EXPECT_TRUE(dialog.rbEmpty->Checked());
  EXPECT_TRUE(dialog.bbApply->Enabled());
  User().Click(*dialog.bbApply);
  EXPECT_EQ(StringValue(".lumbrelabc", ""), "lumbrelabc.file.type");
  EXPECT_EQ(StringValue(".lumbrelabc\\ShellNew", "NullFile"), "");
  EXPECT_EQ(StringValue("lumbrelabc.file.type", ""), "Test");
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

TEST_F(EditCreateFormTest, AnExistingExtensionWithoutShellNewKeepsItsTypeKey) {
  keys_.Own(".lumbrelold");
  keys_.Own("lumbreloldfile");
  keys_.SetString(".lumbrelold", "", "lumbreloldfile");
  keys_.SetString("lumbreloldfile", "", "Старое описание");
  frames::TEditCreateForm& dialog = Open();
  User().Type(*dialog.cbTypes, "lumbrelold");
  // The description comes from the type key as the type is typed.
  EXPECT_EQ(dialog.edDescr->Text(), "Старое описание");
  User().Replace(*dialog.edDescr, "Новое описание");
  User().Click(*dialog.bbApply);
  EXPECT_EQ(StringValue(".lumbrelold", ""), "lumbreloldfile");
  EXPECT_EQ(StringValue(".lumbrelold\\ShellNew", "NullFile"), "");
  EXPECT_EQ(StringValue("lumbreloldfile", ""), "Новое описание");
}

TEST_F(EditCreateFormTest, ATypeNamedInAnotherCaseLoadsNothingButSavesToThatEntry) {
  const int index = AddEntry("LumbrelCase", "Регистр", "\\sub");
  keys_.SetString(".LumbrelCase\\sub\\ShellNew", "NullFile", "");
  (void)index;
  frames::TEditCreateForm& dialog = Open();
  User().Type(*dialog.cbTypes, "lumbrelCASE");
  EXPECT_EQ(dialog.edDescr->Text(), "");
  User().Click(*dialog.rbUseMemo);
  User().Type(*dialog.edFile, "x");
  User().Type(*dialog.edDescr, "Другой регистр");
  User().Click(*dialog.bbApply);
  EXPECT_EQ(RawValue(".LumbrelCase\\sub\\ShellNew", "Data"),
            std::make_pair(kBinary, std::string("x")));
  EXPECT_FALSE(KeyExists(".LumbrelCase\\ShellNew"));
  EXPECT_EQ(StringValue("LumbrelCasefile", ""), "Другой регистр");
}

TEST_F(EditCreateFormTest, ATypeThatCannotNameAnExtensionIsRefused) {
  for (const char* type : {"", "lumbrel/bad", "lumbrel\\bad", "lumbrel:bad", "lumbrel*"}) {
    SCOPED_TRACE(type);
    const std::string extension = std::string(".").append(type);
    const testsupport::KeyTree before =
        testsupport::SnapshotKeyTree(platform::RegistryRoot::ClassesRoot, extension);
    frames::TEditCreateForm& dialog = Open();
    User().Type(*dialog.cbTypes, type);
    User().Type(*dialog.edDescr, "Плохой тип");
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*dialog.bbApply);
    EXPECT_EQ(testsupport::SnapshotKeyTree(platform::RegistryRoot::ClassesRoot, extension), before);
    EXPECT_TRUE(dialog.bbApply->Enabled());
  }
  EXPECT_EQ(User().MessageBoxesSeen().size(), 5u);
}

// A key name has at most 255 characters: a type whose extension key, or the
// type key named after it, would be longer is refused before anything is
// written, in a short message that blames the length, not the user's rights.
TEST_F(EditCreateFormTest, ATypeTooLongForAKeyNameIsRefusedBeforeWriting) {
  struct Case {
    const char* name;
    std::size_t length;
    bool saved;
  };
  const Case cases[] = {
      {"the extension key would have 301 characters", 300, false},
      {"the type key would have 256 characters", 246, false},
      {"both keys fit", 245, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string type = "lumbrel" + std::string(row.length - 7, 'x');
    keys_.Own("." + type);
    keys_.Own(type + ".file.type");
    const std::size_t seenBefore = User().MessageBoxesSeen().size();
    frames::TEditCreateForm& dialog = Open();
    User().Replace(*dialog.cbTypes, type);
    User().Replace(*dialog.edDescr, "Длинный тип");
    if (!row.saved) User().AnswerNextMessageBox(ui::idOk);
    User().Click(*dialog.bbApply);
    const std::vector<MessageBoxSeen> seen = User().MessageBoxesSeen();
    if (row.saved) {
      EXPECT_EQ(seen.size(), seenBefore);
      EXPECT_EQ(StringValue("." + type + "\\ShellNew", "NullFile"), "");
      EXPECT_EQ(StringValue(type + ".file.type", ""), "Длинный тип");
      continue;
    }
    ASSERT_EQ(seen.size(), seenBefore + 1);
    const std::string& text = seen.back().text;
    EXPECT_NE(text.find("255"), std::string::npos) << text;
    EXPECT_EQ(text.find("администратора"), std::string::npos) << text;
    EXPECT_LT(text::CodePoints(text).size(), 200u) << text;
    EXPECT_FALSE(KeyExists("." + type));
    EXPECT_FALSE(KeyExists(type + ".file.type"));
    EXPECT_TRUE(dialog.bbApply->Enabled());
  }
}

// Each field's text reaches the registry as Windows-1251: one that the code
// page cannot hold is refused whole, with the characters named and the field
// focused, and nothing is written.
TEST_F(EditCreateFormTest, TextThatWindows1251CannotHoldIsRefusedInEveryField) {
  struct Case {
    const char* name;
    std::string type;
    std::string description;
    const char* memo;
    ui::TControl* (*field)(frames::TEditCreateForm&);
  };
  const Case cases[] = {
      {"the type", "lumbrel日本", "Аудит", nullptr,
       [](frames::TEditCreateForm& d) -> ui::TControl* { return d.cbTypes; }},
      {"the description", "lumbrelkana", "Аудит 03 Data 日本", nullptr,
       [](frames::TEditCreateForm& d) -> ui::TControl* { return d.edDescr; }},
      {"the memo", "lumbrelkana", "Аудит", "текст 日本",
       [](frames::TEditCreateForm& d) -> ui::TControl* { return d.edFile; }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    keys_.Own("." + row.type);
    keys_.Own(row.type + ".file.type");
    const std::size_t seenBefore = User().MessageBoxesSeen().size();
    frames::TEditCreateForm& dialog = Open();
    User().Replace(*dialog.cbTypes, row.type);
    User().Replace(*dialog.edDescr, row.description);
    if (row.memo) {
      User().Click(*dialog.rbUseMemo);
      User().Replace(*dialog.edFile, row.memo);
    }
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*dialog.bbOk);
    const std::vector<MessageBoxSeen> seen = User().MessageBoxesSeen();
    ASSERT_EQ(seen.size(), seenBefore + 1);
    EXPECT_NE(seen.back().text.find("«日本»"), std::string::npos) << seen.back().text;
    EXPECT_NE(seen.back().text.find("Windows-1251"), std::string::npos) << seen.back().text;
    EXPECT_EQ(dialog.ModalResult(), ui::mrNone);
    EXPECT_EQ(User().FocusedControl(), row.field(dialog));
    EXPECT_FALSE(KeyExists("." + row.type));
    EXPECT_FALSE(KeyExists(row.type + ".file.type"));
  }
}

TEST_F(EditCreateFormTest, OkSavesOnlyChangesAndEscSavesNothing) {
  const int index = AddEntry("lumbrelok", "Без изменений");
  keys_.SetString(".lumbrelok\\ShellNew", "NullFile", "");
  const testsupport::KeyTree before = Snapshot("lumbrelok");
  struct Case {
    const char* name;
    const char* typed;
    ui::TKey key;
    ui::TModalResult result;
    bool written;
  };
  const Case cases[] = {
      {"OK, nothing changed", nullptr, ui::vkReturn, ui::mrOk, false},
      {"Esc after a change", " и правка", ui::vkEscape, ui::mrCancel, false},
      {"Enter after a change", " и правка", ui::vkReturn, ui::mrOk, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    auto* modal = new frames::TEditCreateForm(ui::Application);
    modal->Prepare(entries_, index);
    User().AnswerNextModal([&](ui::TForm& form) {
      auto& editor = dynamic_cast<frames::TEditCreateForm&>(form);
      editor.edDescr->SetFocus();
      User().Pump();
      if (row.typed) User().Type(*editor.edDescr, row.typed);
      User().PressKey(editor, row.key);
    });
    EXPECT_EQ(modal->ShowModal(), row.result);
    modal->Free();
    if (row.written) {
      EXPECT_EQ(StringValue("lumbrelokfile", ""), "Без изменений и правка");
    } else {
      EXPECT_EQ(Snapshot("lumbrelok"), before);
    }
  }
}

TEST_F(EditCreateFormTest, ItsControlsFollowTheSizeTheUserGivesIt) {
  frames::TEditCreateForm& dialog = Open();
  for (const ui::TSize size : {ui::TSize{480, 520}, ui::TSize{300, 380}}) {
    SCOPED_TRACE(size.Width);
    User().ResizeByUser(dialog, size.Width, size.Height);
    const int labels = std::max(dialog.lbExt->Width(), dialog.lbDescr->Width()) + 4;
    EXPECT_EQ(dialog.lbExt->Left(), dialog.pExt->Width() - labels);
    EXPECT_EQ(dialog.lbDescr->Left(), dialog.lbExt->Left());
    EXPECT_EQ(dialog.cbTypes->Width(), dialog.pExt->Width() - labels - 6);
    EXPECT_EQ(dialog.edDescr->Width(), dialog.cbTypes->Width());
    for (ui::TControl* control : {static_cast<ui::TControl*>(dialog.rbEmpty),
                                  static_cast<ui::TControl*>(dialog.pCopyFileName),
                                  static_cast<ui::TControl*>(dialog.rbUseMemo)}) {
      EXPECT_EQ(control->Left(), 4);
      EXPECT_EQ(control->Width(), dialog.pTypes->Width() - 8);
    }
    EXPECT_EQ(dialog.pTypes->Height(), dialog.rbUseMemo->Top() + dialog.rbUseMemo->Height() + 4);
    EXPECT_EQ(dialog.bbApply->Left(), dialog.bbOk->Left() + dialog.bbOk->Width() + 6);
    EXPECT_EQ(dialog.pButton->Height(), dialog.bbOk->Height() + 4);
    // The memo takes what the rest leaves.
    EXPECT_EQ(dialog.edFile->Top(), dialog.pTypes->Top() + dialog.pTypes->Height());
  }
}

TEST_F(EditCreateFormTest, TheRectangleIsStoredAtCloseAndTakenBackWithTheOption) {
  frames::TEditCreateForm& dialog = Open();
  const ui::TRect bounds = dialog.ScreenBounds();
  dialog_->Free();
  dialog_ = nullptr;
  const std::string key = forms::ResolutionKey() + "\\EditMenuCreateForm";
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(key));
  EXPECT_EQ(registry.ReadInteger("Left"), bounds.Left);
  EXPECT_EQ(registry.ReadInteger("Top"), bounds.Top);
  EXPECT_EQ(registry.ReadInteger("Width"), bounds.Width());
  EXPECT_EQ(registry.ReadInteger("Height"), bounds.Height());
  registry.CloseKey();

  // With the option on, a stored rectangle is where the dialog opens.
  registry.OpenKeyForWriting(core::kProgramKey);
  registry.WriteInteger("SaveWindowPosition", 1);
  registry.OpenKeyForWriting(key);
  registry.WriteInteger("Left", 40);
  registry.WriteInteger("Top", 30);
  registry.WriteInteger("Width", 400);
  registry.WriteInteger("Height", 480);
  registry.CloseKey();
  EXPECT_EQ(Open().ScreenBounds(), (ui::TRect{40, 30, 440, 510}));
}

}  // namespace
}  // namespace uitest
