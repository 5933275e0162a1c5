#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DatabaseFiles.h"
#include "ProgramTitle.h"
#include "ScriptedDatabaseDialogs.h"
#include "TempFolder.h"
#include "database/DatabaseInstaller.h"
#include "platform/Exception.h"
#include "platform/Text.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::ScriptedDialogs;
using testsupport::WriteBytes;

const std::string kTitle = testsupport::Title();

class DatabaseInstaller : public testing::Test {
 protected:
  DatabaseInstaller() {
    setup_.ExeDir = folder_.Path();
    setup_.IniFileName = setup_.ExeDir + "ini/Lumbrel.ini";
    setup_.ApplicationTitle = kTitle;
    factory_ = testsupport::FactoryBytesWithLf();
    setup_.FactoryBytes = factory_;
  }

  std::string IniFolderFile(const std::string& name) const { return setup_.ExeDir + "ini/" + name; }
  std::string Backup() const { return IniFolderFile("Lumbrel.bak"); }
  void WriteMain(const std::string& bytes) {
    fs::create_directory(setup_.ExeDir + "ini");
    WriteBytes(setup_.IniFileName, bytes);
  }
  std::vector<std::string> IniFolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(setup_.ExeDir + "ini")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // What every installation leaves: the factory copy with CR LF, restamped in place.
  std::string Installed() const { return testsupport::Restamped(testsupport::WithCrLf(factory_)); }

  testsupport::TempFolder folder_;
  database::TDatabaseSetup setup_;
  std::string factory_;
};

TEST_F(DatabaseInstaller, FirstStartCreatesTheFoldersAndTheStampedFactoryCopyWithoutAsking) {
  ScriptedDialogs user;
  database::CheckDatabase(setup_, user);

  EXPECT_TRUE(fs::is_directory(setup_.ExeDir + "ini"));
  EXPECT_TRUE(fs::is_directory(setup_.ExeDir + "dll"));
  const std::string installed = ReadBytes(setup_.IniFileName);
  EXPECT_TRUE(installed == Installed()) << "the installed file differs from the factory copy";
  EXPECT_EQ(installed.find("\n\n"), std::string::npos) << "an LF without CR";
  EXPECT_TRUE(user.questions.empty());
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(IniFolderNames(), (std::vector<std::string>{"Lumbrel.ini"}));
}

TEST_F(DatabaseInstaller, ACurrentDatabaseIsLeftAloneWithoutAQuestion) {
  const std::string current = testsupport::CurrentMainHeader() + "Frames=0\r\n\r\n";
  WriteMain(current);
  ScriptedDialogs user(true);
  database::CheckDatabase(setup_, user);
  EXPECT_EQ(ReadBytes(setup_.IniFileName), current);
  EXPECT_TRUE(user.questions.empty());
  EXPECT_FALSE(fs::exists(setup_.ExeDir + "dll"));
}

struct OutdatedCase {
  const char* name;
  std::string database;
};

class OutdatedDatabase : public DatabaseInstaller,
                         public testing::WithParamInterface<OutdatedCase> {};

TEST_P(OutdatedDatabase, NoKeepsTheFileAsItIs) {
  WriteMain(GetParam().database);
  ScriptedDialogs user(false);
  database::CheckDatabase(setup_, user);

  EXPECT_EQ(user.questions,
            (std::vector<std::string>{kTitle + " | " + testsupport::kUpdateQuestion}));
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(ReadBytes(setup_.IniFileName), GetParam().database);
  EXPECT_EQ(IniFolderNames(), (std::vector<std::string>{"Lumbrel.ini"}));
}

TEST_P(OutdatedDatabase, YesMovesItToTheOneBackupAndInstallsTheFactoryCopy) {
  WriteMain(GetParam().database);
  WriteBytes(IniFolderFile("1.ini"), "[Main]\r\nFrames=1\r\nFrame0=0000\r\n");
  ScriptedDialogs user(true);
  database::CheckDatabase(setup_, user);

  EXPECT_EQ(user.questions.size(), 1u);
  EXPECT_EQ(user.messages,
            (std::vector<std::string>{"Старые базы данных записаны в\n" + Backup()}));
  EXPECT_EQ(ReadBytes(Backup()), GetParam().database);
  EXPECT_TRUE(ReadBytes(setup_.IniFileName) == Installed());
  EXPECT_EQ(ReadBytes(IniFolderFile("1.ini")), "[Main]\r\nFrames=1\r\nFrame0=0000\r\n")
      << "an additional file was touched";
  EXPECT_EQ(IniFolderNames(), (std::vector<std::string>{"1.ini", "Lumbrel.bak", "Lumbrel.ini"}));
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, OutdatedDatabase,
    testing::Values(
        OutdatedCase{"NoVersion", "[Main]\r\nFrames=0\r\n\r\n"},
        OutdatedCase{"NoMainSection", "[0000]\r\nTitle=x\r\n\r\n"}, OutdatedCase{"EmptyFile", ""},
        OutdatedCase{"PreviousVersion", "[Main]\r\nVersion=Lumbrel 3.05\r\n\r\n"},
        OutdatedCase{"LowerCase", "[Main]\r\nVersion=" + text::LowerAscii(kTitle) + "\r\n\r\n"},
        OutdatedCase{"UpperCase", "[Main]\r\nVersion=" + text::UpperAscii(kTitle) + "\r\n\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseInstaller, ASecondUpgradeReplacesTheFirstBackup) {
  WriteMain("[Main]\r\nVersion=Lumbrel 3.04\r\n\r\n");
  ScriptedDialogs first(true);
  database::CheckDatabase(setup_, first);
  ASSERT_EQ(ReadBytes(Backup()), "[Main]\r\nVersion=Lumbrel 3.04\r\n\r\n");

  WriteMain("[Main]\r\nVersion=Lumbrel 3.05\r\nFrames=0\r\n\r\n");
  ScriptedDialogs second(true);
  database::CheckDatabase(setup_, second);
  EXPECT_EQ(second.messages,
            (std::vector<std::string>{"Старые базы данных записаны в\n" + Backup()}));
  EXPECT_EQ(ReadBytes(Backup()), "[Main]\r\nVersion=Lumbrel 3.05\r\nFrames=0\r\n\r\n");
  EXPECT_TRUE(ReadBytes(setup_.IniFileName) == Installed());
  EXPECT_EQ(IniFolderNames(), (std::vector<std::string>{"Lumbrel.bak", "Lumbrel.ini"}));
}

TEST_F(DatabaseInstaller, WhenTheBackupCannotBeMadeTheOldDatabaseStaysInUse) {
  const std::string old = "[Main]\r\nVersion=Lumbrel 3.05\r\nFrames=1\r\nFrame0=0001\r\n\r\n";
  WriteMain(old);
  fs::create_directory(Backup());  // a folder of that name: neither removed nor replaced
  ScriptedDialogs user(true);
  database::CheckDatabase(setup_, user);

  EXPECT_EQ(user.messages,
            (std::vector<std::string>{"Не удалось сохранить старые базы данных в\n" + Backup()}));
  EXPECT_EQ(ReadBytes(setup_.IniFileName), old);
  EXPECT_TRUE(fs::is_directory(Backup()));
  EXPECT_FALSE(fs::exists(setup_.ExeDir + "dll")) << "the installation ran";
}

// While it lives, no file can grow beyond `bytes`: writes past it fail as on
// a full disk. Renaming and reading need no room and still work.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int);
};

TEST_F(DatabaseInstaller, AnUpgradeOnAFullDiskPutsTheOldDatabaseAndBackupBack) {
  const std::string old = "[Main]\r\nVersion=Lumbrel 3.05\r\nFrames=1\r\nFrame0=0001\r\n\r\n";
  const std::string previous = "[Main]\r\nVersion=Lumbrel 3.04\r\n\r\n";
  for (const bool withPreviousBackup : {true, false}) {
    SCOPED_TRACE(withPreviousBackup ? "with a previous backup" : "first backup");
    fs::remove_all(setup_.ExeDir + "ini");
    WriteMain(old);
    if (withPreviousBackup) WriteBytes(Backup(), previous);
    ScriptedDialogs user(true);
    {
      const FileSizeLimit full(4096);
      ASSERT_GT(factory_.size(), 4096u);
      database::CheckDatabase(setup_, user);
    }

    EXPECT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(
        user.messages,
        (std::vector<std::string>{"Не удалось обновить базы данных настроек:\nCannot create file " +
                                  setup_.IniFileName + "\nСтарые базы данных остались на месте."}));
    EXPECT_EQ(ReadBytes(setup_.IniFileName), old);
    if (withPreviousBackup) {
      EXPECT_EQ(ReadBytes(Backup()), previous);
      EXPECT_EQ(IniFolderNames(), (std::vector<std::string>{"Lumbrel.bak", "Lumbrel.ini"}));
    } else {
      EXPECT_EQ(IniFolderNames(), (std::vector<std::string>{"Lumbrel.ini"}));
    }
  }
}

TEST_F(DatabaseInstaller, AFailedInstallationPropagatesTheFileError) {
  WriteBytes(setup_.ExeDir + "ini", "a file where the folder should be");
  ScriptedDialogs user;
  EXPECT_THROW(database::CheckDatabase(setup_, user), platform::FileCreateError);
  EXPECT_EQ(ReadBytes(setup_.ExeDir + "ini"), "a file where the folder should be");
}

struct InstallCase {
  const char* name;
  std::string factory;
  std::string installed;
};

class InstalledBytes : public DatabaseInstaller, public testing::WithParamInterface<InstallCase> {};

TEST_P(InstalledBytes, LinesEndInCrLfAndTheStampIsTheTitle) {
  setup_.FactoryBytes = GetParam().factory;
  database::InstallDatabase(setup_);
  EXPECT_EQ(ReadBytes(setup_.IniFileName), GetParam().installed);
}

// "Ок" in Windows-1251: the bytes must reach the file unchanged, not re-encoded.
const std::string kCp1251Title = "Title=\xCE\xEA";

INSTANTIATE_TEST_SUITE_P(
    Factory, InstalledBytes,
    testing::Values(InstallCase{"MixedLineEnds",
                                "[Main]\rVersion=" + std::string(testsupport::kFactoryStamp) +
                                    "\nFrames=0\r\n\n[A]\n" + kCp1251Title,
                                testsupport::CurrentMainHeader() + "Frames=0\r\n\r\n[A]\r\n" +
                                    kCp1251Title + "\r\n"},
                    InstallCase{"LfThenCrIsTwoLineEnds", "[Main]\n\rFrames=0\n",
                                testsupport::CurrentMainHeader() + "\r\nFrames=0\r\n"},
                    InstallCase{"NoVersionGetsOneOnTop", "[Main]\r\nFrames=0\r\n\r\n",
                                testsupport::CurrentMainHeader() + "Frames=0\r\n\r\n"},
                    InstallCase{"AlreadyStamped", "[Main]\n" + testsupport::VersionLine() + "\n",
                                testsupport::CurrentMainHeader()},
                    InstallCase{"Empty", "", testsupport::CurrentMainHeader() + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseInstaller, InstallingReplacesAnExistingFileAndKeepsExistingFolders) {
  WriteMain("old");
  fs::create_directory(setup_.ExeDir + "dll");
  WriteBytes(setup_.ExeDir + "dll/plug.dll", "MZ");
  database::InstallDatabase(setup_);
  EXPECT_TRUE(ReadBytes(setup_.IniFileName) == Installed());
  EXPECT_EQ(ReadBytes(setup_.ExeDir + "dll/plug.dll"), "MZ");
}

}  // namespace
