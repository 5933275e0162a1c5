// The "New" entry editor where only the real system can refuse or copy: a
// key the user may only read, a write failing after the template's copy,
// the copy into the Windows folder's ShellNew folder.
#include <windows.h>

#include <string>
#include <vector>

#include "EditCreateFormTest.h"
#include "OneKeyRefusesStore.h"
#include "ReadOnlyKey.h"
#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/RegistryStore.h"
#include "platform/Text.h"

namespace uitest {
namespace {

using testsupport::KeyExists;
using testsupport::RawValue;
using testsupport::StringValue;

constexpr std::uint32_t kBinary = platform::registry_type::Binary;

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
    EXPECT_EQ(dialog.CopySourceName(), source);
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

// A real mouse release opens the file dialog: the headless click has none.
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

}  // namespace
}  // namespace uitest
