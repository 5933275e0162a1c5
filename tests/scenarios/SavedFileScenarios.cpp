// A file put back after a test, on the files of either backend.
#include <gtest/gtest.h>

#include <string>

#include "SavedFile.h"
#include "TempFolder.h"
#include "platform/Files.h"

namespace testsupport {
namespace {

TEST(SavedFile, BytesAndReadOnlyComeBackAndANewFileGoes) {
  TempFolder folder;
  const std::string path = folder.File("saved.ini");
  WriteBytes(path, std::string("[a]\r\nb=1\r\n\0tail", 15));
  ASSERT_TRUE(platform::SetReadOnly(path, true));
  const std::uint32_t attributes = FileAttributes(path);

  // Left read-only with other bytes: restoring must clear the flag first.
  {
    SavedFile saved(path);
    ASSERT_TRUE(platform::SetReadOnly(path, false));
    WriteBytes(path, "other");
    ASSERT_TRUE(platform::SetReadOnly(path, true));
  }
  EXPECT_EQ(ReadBytes(path), std::string("[a]\r\nb=1\r\n\0tail", 15));
  EXPECT_EQ(FileAttributes(path), attributes);
  EXPECT_TRUE(platform::IsReadOnly(path));

  // Removed by the test: it comes back.
  {
    SavedFile saved(path);
    ASSERT_TRUE(platform::SetReadOnly(path, false));
    ASSERT_TRUE(platform::RemoveFile(path));
  }
  EXPECT_EQ(ReadBytes(path), std::string("[a]\r\nb=1\r\n\0tail", 15));
  EXPECT_TRUE(platform::IsReadOnly(path));

  const std::string created = folder.File("created.ini");
  {
    SavedFile saved(created);
    WriteBytes(created, "new");
    ASSERT_TRUE(platform::SetReadOnly(created, true));
  }
  EXPECT_FALSE(platform::FileExists(created));
}

}  // namespace
}  // namespace testsupport
