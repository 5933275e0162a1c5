// The installer and the frame-tree loader on real files in a fresh program
// folder, with the factory database that the real Lumbrel.exe carries.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramTitle.h"
#include "ScriptedDatabaseDialogs.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "core/FrameTreeLoader.h"
#include "database/DatabaseInstaller.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "ui/Exception.h"

namespace {

using testsupport::ScriptedDialogs;

const std::string kTitle = testsupport::Title();

// The ORIGINAL_DB resource of Lumbrel.exe beside the tests, read with the
// executable mapped as data so that none of its code runs.
std::string FactoryResource() {
  const std::wstring program = testsupport::ExecutableFolder() + L"Lumbrel.exe";
  HMODULE image = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!image) return {};
  std::string bytes;
  if (HRSRC found = FindResourceW(image, L"ORIGINAL_DB", L"INIDB")) {
    if (HGLOBAL loaded = LoadResource(image, found)) {
      bytes.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(image, found));
    }
  }
  FreeLibrary(image);
  return bytes;
}

class CountingTree : public core::TFrameTreeSink {
 public:
  void AddRootNode(const std::string&, size_t) override { ++roots; }
  void AddChildNode(size_t, const std::string&, size_t) override { ++children; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  int roots = 0;
  int children = 0;
  std::vector<std::string> messages;
};

class InstallerOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    factory_ = FactoryResource();
    ASSERT_GT(factory_.size(), 10000u) << "no ORIGINAL_DB in Lumbrel.exe";
    setup_.ExeDir = folder_.Path();
    setup_.IniFileName = setup_.ExeDir + "ini\\Lumbrel.ini";
    setup_.ApplicationTitle = kTitle;
    setup_.FactoryBytes = factory_;
  }

  std::string Ini(const std::string& name) const { return setup_.ExeDir + "ini\\" + name; }
  std::string Backup() const { return Ini("Lumbrel.bak"); }

  static void Write(const std::string& path, const std::string& bytes) {
    platform::WriteFileAtomically(path, bytes);
  }
  void WriteMain(const std::string& bytes) {
    CreateDirectoryW(text::Widen(setup_.ExeDir + "ini").c_str(), nullptr);
    Write(setup_.IniFileName, bytes);
  }

  // The names in the ini folder, folders with a trailing backslash.
  std::vector<std::string> IniFolderNames() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(text::Widen(Ini("*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::string name = text::Narrow(found.cFileName);
      if (name == "." || name == "..") continue;
      names.push_back(name + ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "\\" : ""));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return text::UpperAscii(a) < text::UpperAscii(b);
    });
    return names;
  }

  // The resource is CR LF already; the installation only restamps it.
  std::string Installed() const { return testsupport::Restamped(factory_); }

  testsupport::TempFolder folder_;
  database::TDatabaseSetup setup_;
  std::string factory_;
};

TEST_F(InstallerOnDisk, FirstStartInstallsTheFactoryTreeIntoAFreshProgramFolder) {
  ScriptedDialogs user(true);
  database::CheckDatabase(setup_, user);

  EXPECT_TRUE(platform::DirectoryExists(setup_.ExeDir + "ini"));
  EXPECT_TRUE(platform::DirectoryExists(setup_.ExeDir + "dll"));
  // File names compare without regard to case: "lumbrel.ini" is the main database.
  EXPECT_TRUE(platform::ReadWholeFile(Ini("lumbrel.ini")) == Installed());
  EXPECT_TRUE(user.questions.empty());
  EXPECT_TRUE(user.messages.empty());

  core::TFrameList frames;
  CountingTree tree;
  core::LoadDatabase(setup_.IniFileName, setup_.ExeDir, frames, tree);
  EXPECT_EQ(tree.roots, 6);
  EXPECT_EQ(tree.children, 15);
  ASSERT_EQ(frames.Count(), 21u);
  EXPECT_EQ(frames[3].Section, "001C");
  EXPECT_EQ(frames[3].FileName, setup_.IniFileName);
  EXPECT_EQ(frames[3].DllPath, setup_.ExeDir + "dll\\");
  EXPECT_TRUE(tree.messages.empty());
}

TEST_F(InstallerOnDisk, YesLeavesExactlyOneBackupAndARestampedDatabase) {
  const std::string first = "[Main]\r\nVersion=Lumbrel 3.05\r\nFrames=0\r\n\r\n";
  const std::string second = "[Main]\r\nFrames=1\r\nFrame0=0000\r\n\r\n";
  WriteMain(first);
  Write(Ini("1.ini"), "[Main]\r\nFrames=0\r\n\r\n");
  ScriptedDialogs user(true);
  database::CheckDatabase(setup_, user);

  EXPECT_EQ(user.questions,
            (std::vector<std::string>{kTitle + " | " + testsupport::kUpdateQuestion}));
  EXPECT_EQ(user.messages,
            (std::vector<std::string>{"Старые базы данных записаны в\n" + Backup()}));
  EXPECT_EQ(platform::ReadWholeFile(Backup()), first);
  EXPECT_TRUE(platform::ReadWholeFile(setup_.IniFileName) == Installed());
  EXPECT_EQ(IniFolderNames(), (std::vector<std::string>{"1.ini", "Lumbrel.bak", "Lumbrel.ini"}));

  WriteMain(second);
  ScriptedDialogs again(true);
  database::CheckDatabase(setup_, again);
  EXPECT_EQ(platform::ReadWholeFile(Backup()), second);
  EXPECT_TRUE(platform::ReadWholeFile(setup_.IniFileName) == Installed());
  EXPECT_EQ(platform::ReadWholeFile(Ini("1.ini")), "[Main]\r\nFrames=0\r\n\r\n");
  EXPECT_EQ(IniFolderNames().size(), 3u);
}

TEST_F(InstallerOnDisk, NoLeavesTheOutdatedFile) {
  const std::string old = "[Main]\r\nVersion=" + text::LowerAscii(kTitle) + "\r\n\r\n";
  WriteMain(old);
  ScriptedDialogs user(false);
  database::CheckDatabase(setup_, user);
  EXPECT_EQ(user.questions.size(), 1u);
  EXPECT_EQ(platform::ReadWholeFile(setup_.IniFileName), old);
  EXPECT_EQ(IniFolderNames(), (std::vector<std::string>{"Lumbrel.ini"}));
}

// A handle opened without FILE_SHARE_DELETE: the file can be neither removed nor renamed.
class LockedFile {
 public:
  explicit LockedFile(const std::string& path)
      : handle_(CreateFileW(text::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~LockedFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST_F(InstallerOnDisk, WhenTheOldFileCannotBeMovedAsideItStaysInUse) {
  const std::string old = "[Main]\r\nVersion=Lumbrel 3.05\r\nFrames=1\r\nFrame0=0001\r\n\r\n";
  enum class Obstacle { ReadOnlyFolder, LockedBackup };
  for (const Obstacle obstacle : {Obstacle::ReadOnlyFolder, Obstacle::LockedBackup}) {
    SCOPED_TRACE(obstacle == Obstacle::ReadOnlyFolder ? "read-only folder" : "locked backup");
    WriteMain(old);
    std::unique_ptr<LockedFile> lock;
    if (obstacle == Obstacle::ReadOnlyFolder) {
      ASSERT_TRUE(CreateDirectoryW(text::Widen(Backup()).c_str(), nullptr));
      ASSERT_TRUE(platform::SetReadOnly(Backup(), true));
    } else {
      Write(Backup(), "the previous backup");
      lock = std::make_unique<LockedFile>(Backup());
      ASSERT_TRUE(lock->Valid());
    }
    ScriptedDialogs user(true);
    database::CheckDatabase(setup_, user);

    EXPECT_EQ(user.messages,
              (std::vector<std::string>{"Не удалось сохранить старые базы данных в\n" + Backup()}));
    EXPECT_EQ(platform::ReadWholeFile(setup_.IniFileName), old);
    EXPECT_FALSE(platform::DirectoryExists(setup_.ExeDir + "dll")) << "the installation ran";

    lock.reset();
    if (obstacle == Obstacle::ReadOnlyFolder) {
      ASSERT_TRUE(platform::SetReadOnly(Backup(), false));
      ASSERT_TRUE(RemoveDirectoryW(text::Widen(Backup()).c_str()));
    } else {
      EXPECT_EQ(platform::ReadWholeFile(Backup()), "the previous backup");
      ASSERT_TRUE(platform::RemoveFile(Backup()));
    }
  }
}

TEST_F(InstallerOnDisk, AMissingAdditionalFileStopsTheLoadingWithItsWindowsPath) {
  WriteMain(text::ToCp1251("[Main]\r\nFrames=0\r\nFiles=1\r\nFile0=Дополнительная.ini\r\n\r\n"));
  core::TFrameList frames;
  CountingTree tree;
  try {
    core::LoadDatabase(setup_.IniFileName, setup_.ExeDir, frames, tree);
    ADD_FAILURE() << "no error";
  } catch (const ui::Exception& error) {
    EXPECT_EQ(error.Message(), "File :" + setup_.ExeDir + "ini\\Дополнительная.ini\n not found!");
  }
}

}  // namespace
