// The "New" entry editor over the real HKEY_CLASSES_ROOT and real files:
// what it loads from ShellNew, what each kind of content writes, the copy
// into the Windows folder's ShellNew folder, and what it leaves alone.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "OneKeyRefusesStore.h"
#include "ReadOnlyKey.h"
#include "SavedKeyTree.h"
#include "ShellNewKeys.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "UiDriver.h"
#include "core/RegistryKeys.h"
#include "forms/WindowState.h"
#include "frames/EditCreateForm.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "platform/Text.h"

namespace uitest {
namespace {

using testsupport::KeyExists;
using testsupport::RawValue;
using testsupport::StringValue;

constexpr std::uint32_t kBinary = platform::registry_type::Binary;

class EditCreateFormTest : public UiTest {
 protected:
  void TearDown() override {
    if (dialog_) dialog_->Free();
    UiTest::TearDown();
  }
  // The dialog shown (not modally) on entry `index` of `entries_`, or on a new one.
  frames::TEditCreateForm& Open(int index = -1) {
    if (dialog_) dialog_->Free();
    dialog_ = new frames::TEditCreateForm(ui::Application);
    if (index >= 0) {
      dialog_->Prepare(entries_, index);
    } else {
      dialog_->Prepare(entries_);
    }
    dialog_->Show();
    User().Pump();
    return *dialog_;
  }
  // An entry of the test's own, ShellNew directly under its extension key.
  int AddEntry(const std::string& type, const std::string& description,
               const std::string& below = "") {
    const std::string extension = "." + type;
    keys_.MakeType(extension, type + "file", description, below);
    entries_.Extensions.push_back(extension);
    entries_.Descriptions.push_back(description);
    entries_.ShellNewParents.push_back(extension + below);
    return entries_.Count() - 1;
  }
  testsupport::KeyTree Snapshot(const std::string& type) const {
    testsupport::KeyTree tree =
        testsupport::SnapshotKeyTree(platform::RegistryRoot::ClassesRoot, "." + type);
    tree.merge(testsupport::SnapshotKeyTree(platform::RegistryRoot::ClassesRoot, type + "file"));
    return tree;
  }

  // The window state the dialog saves at close goes back afterwards.
  SavedProgramKey savedProgramKey_;
  testsupport::ShellNewKeys keys_;
  frames::ShellNewEntries entries_;
  frames::TEditCreateForm* dialog_ = nullptr;
};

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

TEST_F(EditCreateFormTest, CopyingPicksTheFirstFreeNameInTheShellNewFolder) {
  struct Case {
    const char* name;
    std::vector<std::string> present;
    std::string target;
  };
  const Case cases[] = {
      {"after 0 and 1", {"0.lumbrelcopy", "1.lumbrelcopy"}, "2.lumbrelcopy"},
      {"no ShellNew folder yet", {}, "0.lumbrelcopy"},
  };
  const int index = AddEntry("lumbrelcopy", "Копия");
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    testsupport::TempFolder windows;
    // The Windows folder as the system reports it: no closing delimiter.
    std::string folder = windows.Path();
    folder.pop_back();
    platform::ScopedWindowsDirectory scoped(folder);
    if (!row.present.empty()) {
      ASSERT_TRUE(platform::MakeDirectory(folder + "\\ShellNew"));
      for (const std::string& file : row.present) {
        testsupport::WriteBytes(windows.File("ShellNew/" + file), "занято");
      }
    }
    const std::string source = windows.File("шаблон.bin");
    testsupport::WriteBytes(source, std::string("PK\x03\x04\0шаблон", 12));
    const std::string target = folder + "\\ShellNew\\" + row.target;

    frames::TEditCreateForm& dialog = Open(index);
    User().AnswerNextOpenDialog(source);
    User().Click(*dialog.rbCopyFromFile);
    EXPECT_TRUE(dialog.rbCopyFromFile->Checked());
    EXPECT_EQ(dialog.CopySourceName, source);
    EXPECT_EQ(dialog.pCopyFileName->Caption(), source);
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*dialog.bbApply);

    const std::vector<MessageBoxSeen> seen = User().MessageBoxesSeen();
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(seen.back().text.find(target), std::string::npos) << seen.back().text;
    EXPECT_EQ(testsupport::ReadBytes(target), testsupport::ReadBytes(source));
    for (const std::string& file : row.present) {
      EXPECT_EQ(testsupport::ReadBytes(windows.File("ShellNew/" + file)), "занято");
    }
    EXPECT_EQ(StringValue(".lumbrelcopy\\ShellNew", "FileName"), target);
    dialog_->Free();
    dialog_ = nullptr;
  }
}

TEST_F(EditCreateFormTest, AFailedCopyNamesBothFilesAndWritesNothing) {
  const int index = AddEntry("lumbrelnocopy", "Без копии");
  keys_.SetString(".lumbrelnocopy\\ShellNew", "NullFile", "");
  testsupport::TempFolder windows;
  platform::ScopedWindowsDirectory scoped(windows.Path());
  const std::string source = windows.File("исчезнет.txt");
  testsupport::WriteBytes(source, "x");
  const testsupport::KeyTree before = Snapshot("lumbrelnocopy");

  frames::TEditCreateForm& dialog = Open(index);
  User().AnswerNextOpenDialog(source);
  User().Click(*dialog.rbCopyFromFile);
  ASSERT_TRUE(platform::RemoveFile(source));
  User().AnswerNextMessageBox(ui::idOk);
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*dialog.bbApply);

  const std::vector<MessageBoxSeen> seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 2u);
  const std::string target = windows.Path() + "ShellNew\\0.lumbrelnocopy";
  EXPECT_NE(seen[1].text.find(source), std::string::npos) << seen[1].text;
  EXPECT_NE(seen[1].text.find(target), std::string::npos) << seen[1].text;
  EXPECT_EQ(Snapshot("lumbrelnocopy"), before);
  EXPECT_FALSE(platform::FileExists(target));
  EXPECT_TRUE(dialog.bbApply->Enabled());
}

// The refusal is known before the copy: the user is not told of a copy that
// is not made, and none is left behind.
TEST_F(EditCreateFormTest, NoCopyIsMadeForAnEntryTheRegistryRefuses) {
  const int index = AddEntry("lumbrelrefused", "Запрещено");
  keys_.SetString(".lumbrelrefused\\ShellNew", "NullFile", "");
  testsupport::TempFolder windows;
  platform::ScopedWindowsDirectory scoped(windows.Path());
  const std::string source = windows.File("шаблон.txt");
  testsupport::WriteBytes(source, "x");
  const testsupport::KeyTree before = Snapshot("lumbrelrefused");
  {
    testsupport::ReadOnlyKey guard(HKEY_CLASSES_ROOT, L".lumbrelrefused\\ShellNew");
    ASSERT_TRUE(guard.Applied());
    frames::TEditCreateForm& dialog = Open(index);
    User().AnswerNextOpenDialog(source);
    User().Click(*dialog.rbCopyFromFile);
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*dialog.bbApply);
    EXPECT_TRUE(dialog.bbApply->Enabled());
  }
  const std::vector<MessageBoxSeen> seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text,
            "Не удалось записать в реестр: HKEY_CLASSES_ROOT\\.lumbrelrefused\\ShellNew"
            "\nДля этого изменения нужны права администратора.");
  EXPECT_FALSE(platform::FileExists(windows.Path() + "ShellNew\\0.lumbrelrefused"));
  EXPECT_TRUE(platform::FileExists(source));
  EXPECT_EQ(Snapshot("lumbrelrefused"), before);
}

// A save that the registry refuses part of leaves every key it would touch
// as it was, values in their order: a new type is not in the shell's menu,
// a listed one keeps what its ShellNew held.
TEST_F(EditCreateFormTest, ARefusedSaveLeavesEveryKeyAsItWas) {
  struct Case {
    const char* name;
    std::string type;
    std::string typeKey;
    bool listed;
  };
  const Case cases[] = {
      {"new, the extension names a read-only type key", "lumbrelguard", "lumbrelguardfile", false},
      {"new, the type key it would name is read-only", "lumbrelguardnew",
       "lumbrelguardnew.file.type", false},
      {"listed, its type key read-only", "lumbrelguardold", "lumbrelguardoldfile", true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string extension = "." + row.type;
    keys_.Own(extension);
    keys_.Own(row.typeKey);
    keys_.SetString(row.typeKey, "", "Защищённый тип");
    keys_.SetString(row.typeKey + "\\shell\\open\\command", "", "notepad.exe %1");
    int index = -1;
    if (row.listed) {
      index = AddEntry(row.type, "Защищённый тип");
      keys_.SetString(extension + "\\ShellNew", "FileName", "C:\\t.txt");
      keys_.SetString(extension + "\\ShellNew", "Command", "x.exe");
      keys_.SetBinary(extension + "\\ShellNew", "Data", "abc");
    } else if (row.typeKey == row.type + "file") {
      keys_.SetString(extension, "", row.typeKey);
      keys_.SetString(extension, "Content Type", "text/plain");
    }
    const auto tree = [&](const std::string& path) {
      return testsupport::KeyTreeListing(platform::RegistryRoot::ClassesRoot, path);
    };
    const std::string extensionBefore = tree(extension);
    const std::string typeBefore = tree(row.typeKey);
    const std::size_t seenBefore = User().MessageBoxesSeen().size();
    {
      testsupport::ReadOnlyKey guard(HKEY_CLASSES_ROOT, text::Widen(row.typeKey));
      ASSERT_TRUE(guard.Applied());
      frames::TEditCreateForm& dialog = Open(index);
      if (!row.listed) User().Type(*dialog.cbTypes, row.type);
      User().Click(*dialog.rbEmpty);
      User().Replace(*dialog.edDescr, "Новое описание");
      User().AnswerNextMessageBox(ui::idOk);
      User().Click(*dialog.bbOk);
      EXPECT_EQ(dialog.ModalResult(), ui::mrNone) << "the dialog stays with what was typed";
      EXPECT_TRUE(dialog.bbApply->Enabled());
      EXPECT_EQ(dialog.edDescr->Text(), "Новое описание");
    }
    const std::vector<MessageBoxSeen> seen = User().MessageBoxesSeen();
    ASSERT_EQ(seen.size(), seenBefore + 1);
    EXPECT_EQ(seen.back().text, "Не удалось записать в реестр: HKEY_CLASSES_ROOT\\" + row.typeKey +
                                    "\nДля этого изменения нужны права администратора.");
    EXPECT_EQ(tree(extension), extensionBefore);
    EXPECT_EQ(tree(row.typeKey), typeBefore);
    dialog_->Free();
    dialog_ = nullptr;
  }
}

// A write that fails after every check passed: the keys written before are
// put back and the copy already made is removed, so nothing names a file
// that is not there and no file is left that nothing names.
TEST_F(EditCreateFormTest, AWriteFailingAfterTheCopyPutsBackTheKeysAndRemovesTheCopy) {
  const int index = AddEntry("lumbrellate", "Поздний отказ");
  keys_.SetString(".lumbrellate\\ShellNew", "NullFile", "");
  keys_.SetString(".lumbrellate\\ShellNew", "Command", "x.exe");
  testsupport::TempFolder windows;
  platform::ScopedWindowsDirectory scoped(windows.Path());
  const std::string source = windows.File("шаблон.txt");
  testsupport::WriteBytes(source, "x");
  const auto listing = [](const std::string& path) {
    return testsupport::KeyTreeListing(platform::RegistryRoot::ClassesRoot, path);
  };
  const std::string extensionBefore = listing(".lumbrellate");
  const std::string typeBefore = listing("lumbrellatefile");

  testsupport::OneKeyRefusesStore store(platform::CurrentRegistryStore(), "lumbrellatefile");
  platform::ScopedRegistryStore refusing(store);
  frames::TEditCreateForm& dialog = Open(index);
  User().AnswerNextOpenDialog(source);
  User().Click(*dialog.rbCopyFromFile);
  User().Replace(*dialog.edDescr, "Новое");
  store.Refuse();
  User().AnswerNextMessageBox(ui::idOk);
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*dialog.bbApply);

  const std::vector<MessageBoxSeen> seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(
      seen[1].text,
      "Не удалось записать в реестр: HKEY_CLASSES_ROOT\\lumbrellatefile\nНичего не сохранено.");
  EXPECT_EQ(listing(".lumbrellate"), extensionBefore);
  EXPECT_EQ(listing("lumbrellatefile"), typeBefore);
  EXPECT_FALSE(platform::FileExists(windows.Path() + "ShellNew\\0.lumbrellate"));
  EXPECT_TRUE(platform::FileExists(source));
  EXPECT_TRUE(dialog.bbApply->Enabled());
}

TEST_F(EditCreateFormTest, AChosenTemplateIsWrittenInItsShortForm) {
  const int index = AddEntry("lumbreluse", "Шаблон");
  testsupport::TempFolder folder;
  const std::string file = folder.File("Длинное имя шаблона.document");
  testsupport::WriteBytes(file, "template");
  frames::TEditCreateForm& dialog = Open(index);
  // Cancelled before any file was chosen: the user is told.
  User().AnswerNextOpenDialog(std::nullopt);
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*dialog.rbUseFile);
  ASSERT_EQ(User().MessageBoxesSeen().size(), 1u);
  EXPECT_EQ(User().MessageBoxesSeen()[0].text, "Имя файла не определено, хотя надо бы");
  EXPECT_TRUE(dialog.rbUseFile->Checked());

  // Space on the focused choice asks for the file as a click does.
  User().Click(*dialog.rbEmpty);
  dialog.rbUseFile->SetFocus();
  User().Pump();
  User().AnswerNextOpenDialog(file);
  User().PressKey(dialog, ui::vkSpace);
  EXPECT_TRUE(dialog.rbUseFile->Checked());
  EXPECT_EQ(dialog.pUseFileName->Caption(), file);
  User().Click(*dialog.bbApply);
  EXPECT_EQ(StringValue(".lumbreluse\\ShellNew", "FileName"), platform::ShortPath(file));
  EXPECT_EQ(StringValue(".lumbreluse\\ShellNew", "NullFile"), std::nullopt);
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
