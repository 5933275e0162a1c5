// Write-back of INI documents on real files under Wine: attributes, locks,
// read-only files, folders that are gone, names outside ASCII.
#include <windows.h>
#include <gtest/gtest.h>

#include "ProgramTitle.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "database/DIniFile.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

class IniFileOnDisk : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return folder_.Path() + name; }

  static void Write(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(text::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  static std::string Read(const std::string& path) { return platform::ReadWholeFile(path); }

  int FilesInFolder() const {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((text::Widen(folder_.Path()) + L"*").c_str(), &found);
    int count = 0;
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
  }

  testsupport::TempFolder folder_;
};

TEST_F(IniFileOnDisk, AHiddenSystemFileStaysHiddenAndSystemAfterWriteBack) {
  const std::string path = File("msdos.sys");
  Write(path, "[Options]\r\nBootGUI=1\r\n");
  const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(SetFileAttributesW(text::Widen(path).c_str(), attributes));
  {
    database::TDIniFile ini(path);
    ini.WriteBool("Options", "BootGUI", false);
  }
  EXPECT_EQ(Read(path), "[Options]\r\nBootGUI=0\r\n");
  EXPECT_EQ(GetFileAttributesW(text::Widen(path).c_str()), attributes);
  EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(IniFileOnDisk, AWriteBackThatCannotHappenKeepsTheOldFileAndLeavesNoTemporaryFile) {
  const std::string original = "[vcache]\r\nChunkSize=512\r\n";
  Write(File("readonly.ini"), original);
  ASSERT_TRUE(platform::SetReadOnly(File("readonly.ini"), true));
  for (const std::string& path : {File("readonly.ini"), File("gone\\system.ini")}) {
    auto ini = std::make_unique<database::TDIniFile>(path);
    ini->WriteInteger("vcache", "ChunkSize", 1024);
    try {
      database::Release(ini);
      ADD_FAILURE() << path;
    } catch (const platform::FileCreateError& error) {
      EXPECT_EQ(error.Message(), "Cannot create file " + path);
    }
  }
  EXPECT_EQ(Read(File("readonly.ini")), original);
  EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(IniFileOnDisk, AFileThatAnotherProgramHoldsOpenCanNeitherBeLoadedNorReplaced) {
  const std::string path = File("locked.ini");
  Write(path, "[windows]\r\nrun=\r\n");
  HANDLE lock =
      CreateFileW(text::Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  try {
    database::TDIniFile ini(path);
    ADD_FAILURE() << "loaded a locked file";
  } catch (const platform::FileOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file " + path);
  }
  EXPECT_THROW(platform::WriteFileAtomically(path, "[windows]\r\n"), platform::FileCreateError);
  CloseHandle(lock);
  EXPECT_EQ(Read(path), "[windows]\r\nrun=\r\n");
  EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(IniFileOnDisk, ANewFileInAFolderWithARussianNameIsCreatedAndReadBack) {
  const std::string folder = File("Настройки");
  ASSERT_TRUE(platform::MakeDirectory(folder));
  EXPECT_TRUE(platform::DirectoryExists(folder));
  const std::string path = folder + "\\Lumbrel.ini";
  EXPECT_FALSE(platform::FileExists(path));
  {
    database::TDIniFile ini(path);
    ini.WriteString("Main", "Version", testsupport::Title());
    ini.WriteString("0001", "Title", "Меню \"Пуск\"");
  }
  EXPECT_EQ(Read(path), testsupport::CurrentMainHeader() +
                            "\r\n[0001]\r\nTitle=\xCC\xE5\xED\xFE "
                            "\"\xCF\xF3\xF1\xEA\"\r\n\r\n");
  EXPECT_EQ(database::TDIniFile(path).ReadString("0001", "title", ""), "Меню \"Пуск\"");

  const std::string backup = folder + "\\Lumbrel.bak";
  EXPECT_TRUE(platform::RenameFile(path, backup));
  EXPECT_FALSE(platform::FileExists(path));
  EXPECT_TRUE(platform::RemoveFile(backup));
  EXPECT_FALSE(platform::RemoveFile(backup));
}

}  // namespace
