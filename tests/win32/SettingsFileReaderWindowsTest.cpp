// Settings files read from real files under Wine: a large .reg in the time a
// preview has, a policy folder's two files on the sides their folders name,
// and a file too large refused before it is read.
#include <windows.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "ManyValuesReg.h"
#include "TempFolder.h"
#include "core/JournalExport.h"
#include "core/PolicyExport.h"
#include "core/SettingsFileReader.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

using platform::RegistryRoot;

TEST(SettingsFileReaderWindows, TenThousandValuesOnDiskAreReadWellUnderASecond) {
  testsupport::TempFolder folder;
  const std::string path = folder.File("Много значений.reg");
  testsupport::WriteBytes(path, core::RegFileBytes(testsupport::ManyValuesRegText()));
  const auto start = std::chrono::steady_clock::now();
  const auto contents = core::ReadSettingsFile(path, std::nullopt);
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  std::printf("10 000 values read from disk in %lld ms\n", static_cast<long long>(elapsed.count()));
  EXPECT_EQ(contents.changes.size(), 10100u);
  EXPECT_LT(elapsed.count(), 500);
}

TEST(SettingsFileReaderWindows, EachFileOfAPolicyFolderIsReadOnTheSideItsFolderNames) {
  testsupport::TempFolder folder;
  core::PlaceChange machine;
  machine.root = RegistryRoot::LocalMachine;
  machine.key = "Software\\Policies\\Lumbrel";
  machine.name = "Машина";
  machine.value = {platform::registry_type::Integer, {1, 0, 0, 0}};
  core::PlaceChange user = machine;
  user.root = RegistryRoot::CurrentUser;
  user.name = "Пользователь";
  const core::ExportResult gpo = core::PolicyFolder({machine, user});
  const std::string base = folder.File("Политика");
  ASSERT_TRUE(platform::MakeDirectory(base));
  ASSERT_TRUE(platform::MakeDirectory(base + "\\Machine"));
  ASSERT_TRUE(platform::MakeDirectory(base + "\\User"));
  for (const core::ExportFile& file : gpo.files) {
    testsupport::WriteBytes(base + "\\" + file.relativePath, file.bytes);
  }
  for (const core::PlaceChange& place : {machine, user}) {
    const std::string path = base +
                             (place.root == RegistryRoot::CurrentUser ? "\\User" : "\\Machine") +
                             "\\Registry.pol";
    SCOPED_TRACE(path);
    const auto side = core::PolicyRootOf(path);
    ASSERT_EQ(side, place.root);
    const auto contents = core::ReadSettingsFile(path, side);
    ASSERT_EQ(contents.changes.size(), 1u);
    EXPECT_EQ(contents.changes[0].change.root, place.root);
    EXPECT_EQ(contents.changes[0].change.key, place.key);
    EXPECT_EQ(contents.changes[0].change.name, place.name);
    EXPECT_EQ(contents.changes[0].change.value, place.value);
  }
}

TEST(SettingsFileReaderWindows, AFileOverTheLimitIsRefusedWithItsName) {
  testsupport::TempFolder folder;
  const std::string path = folder.File("big.reg");
  testsupport::WriteBytes(path, core::RegFileBytes("Windows Registry Editor Version 5.00\r\n"));
  HANDLE file = CreateFileW(text::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(core::kSettingsFileLimit + 1);
  const bool grown = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  ASSERT_TRUE(grown);
  try {
    core::ReadSettingsFile(path, std::nullopt);
    ADD_FAILURE() << "read without an error";
  } catch (const core::SettingsFileError& error) {
    EXPECT_EQ(error.Message(), "Файл «" + path +
                                   "» не прочитан.\nФайл больше 64 МБ: файлы настроек такого "
                                   "размера не читаются.");
  }
}

}  // namespace
