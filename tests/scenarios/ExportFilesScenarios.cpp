// An export's files put in place: a policy folder made with its parents, an
// earlier export's leftovers removed, the list of what was not carried
// beside the target, and a failed export that leaves every file as it was.
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "core/JournalExportFiles.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

using core::ExportFormat;
using core::ExportResult;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

ExportResult PolicyExport(bool withUser, std::vector<std::string> notCarried = {}) {
  ExportResult result;
  result.files.push_back({"Machine\\Registry.pol", std::string("PReg\x01\0\0\0machine", 15)});
  if (withUser) result.files.push_back({"User\\Registry.pol", "PReg-user"});
  result.files.push_back({"gpt.ini", "[General]\r\n"});
  result.notCarried = std::move(notCarried);
  return result;
}

class ExportFilesTest : public testing::Test {
 protected:
  testsupport::TempFolder folder_;
};

TEST_F(ExportFilesTest, APolicyFolderIsMadeWithItsParentsAndTheListGoesBesideIt) {
  const std::string target = folder_.File("Политики/Отдел 5");
  core::WriteExport(ExportFormat::Pol, target,
                    PolicyExport(true, {"Не перенесено: C:\\MSDOS.SYS", "Не перенесено: второе"}));
  EXPECT_EQ(ReadBytes(folder_.File("Политики/Отдел 5/Machine/Registry.pol")),
            std::string("PReg\x01\0\0\0machine", 15));
  EXPECT_EQ(ReadBytes(folder_.File("Политики/Отдел 5/User/Registry.pol")), "PReg-user");
  EXPECT_EQ(ReadBytes(folder_.File("Политики/Отдел 5/gpt.ini")), "[General]\r\n");
  EXPECT_EQ(core::NotCarriedFileName(target), target + ".не перенесено.txt");
  EXPECT_EQ(ReadBytes(target + ".не перенесено.txt"),
            "\xEF\xBB\xBFНе перенесено: C:\\MSDOS.SYS\r\nНе перенесено: второе\r\n");
  EXPECT_EQ(core::ExportDoneMessage(target, 2), "Сохранено: " + target +
                                                    ". Не перенесено: 2 — список в файле " +
                                                    target + ".не перенесено.txt.");
}

TEST_F(ExportFilesTest, AnExportOverAnEarlierOneLeavesNothingOfItButTheUsersOwnFiles) {
  const std::string target = folder_.File("gpo");
  core::WriteExport(ExportFormat::Pol, target, PolicyExport(true, {"Не перенесено: файл"}));
  WriteBytes(folder_.File("gpo/Machine/Scripts.ini"), "чужое");

  core::WriteExport(ExportFormat::Pol, target + platform::kPathDelimiter, PolicyExport(false));
  EXPECT_FALSE(platform::FileExists(folder_.File("gpo/User/Registry.pol")));
  EXPECT_FALSE(platform::FileExists(target + ".не перенесено.txt"));
  EXPECT_EQ(ReadBytes(folder_.File("gpo/Machine/Scripts.ini")), "чужое");
  EXPECT_EQ(ReadBytes(folder_.File("gpo/gpt.ini")), "[General]\r\n");
}

TEST_F(ExportFilesTest, AFailedPolicyExportPutsBackEveryFileAndRemovesTheFoldersItMade) {
  // The list's place is taken by a folder: the last write fails, after all
  // the policy files were written.
  const std::string fresh = folder_.File("new/gpo");
  ASSERT_TRUE(platform::MakeDirectory(folder_.File("new")));
  ASSERT_TRUE(platform::MakeDirectory(fresh + ".не перенесено.txt"));
  EXPECT_THROW(core::WriteExport(ExportFormat::Pol, fresh, PolicyExport(true, {"строка"})),
               core::ExportWriteError);
  EXPECT_FALSE(platform::DirectoryExists(fresh));
  EXPECT_TRUE(platform::DirectoryExists(folder_.File("new")));

  const std::string earlier = folder_.File("old");
  core::WriteExport(ExportFormat::Pol, earlier, PolicyExport(true));
  const std::string machine = ReadBytes(folder_.File("old/Machine/Registry.pol"));
  ASSERT_TRUE(platform::MakeDirectory(earlier + ".не перенесено.txt"));
  ExportResult changed = PolicyExport(false, {"строка"});
  changed.files[0].bytes = "PReg-changed";
  try {
    core::WriteExport(ExportFormat::Pol, earlier, changed);
    ADD_FAILURE() << "written";
  } catch (const core::ExportWriteError& error) {
    EXPECT_EQ(error.Message(),
              "Не удалось записать " + earlier + ".не перенесено.txt. Ничего не изменено.");
  }
  EXPECT_EQ(ReadBytes(folder_.File("old/Machine/Registry.pol")), machine);
  EXPECT_EQ(ReadBytes(folder_.File("old/User/Registry.pol")), "PReg-user");
}

TEST_F(ExportFilesTest, AFileTargetIsReplacedWholeOrNotAtAll) {
  const std::string target = folder_.File("Изменения.reg");
  WriteBytes(target, "old");
  ExportResult result;
  result.files.push_back({"", "new"});
  core::WriteExport(ExportFormat::Reg, target, result);
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_FALSE(platform::FileExists(core::NotCarriedFileName(target)));

  // A read-only file is not replaced, and the list is not written either.
  ASSERT_TRUE(platform::SetReadOnly(target, true));
  result.files[0].bytes = "newer";
  result.notCarried = {"строка"};
  EXPECT_THROW(core::WriteExport(ExportFormat::Ansible, target, result), core::ExportWriteError);
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_FALSE(platform::FileExists(core::NotCarriedFileName(target)));
  EXPECT_THROW(core::WriteExport(ExportFormat::WinGet, folder_.File("нет такой/x.winget"), result),
               core::ExportWriteError);
  EXPECT_FALSE(platform::DirectoryExists(folder_.File("нет такой")));
}

}  // namespace
