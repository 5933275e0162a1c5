// A file held open by another handle that shares it for reading only.
#include <windows.h>
#include <gtest/gtest.h>

#include "HeldOpenFile.h"
#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace testsupport {
namespace {

TEST(HeldOpenFile, ItCannotBeRemovedWhileHeldButItsAttributesCanBeSet) {
  TempFolder folder;
  const std::string path = folder.File("held.ini");
  const std::wstring wide = text::Widen(path);
  WriteBytes(path, "[a]\r\n");
  {
    HeldOpenFile held(path);
    ASSERT_TRUE(held.Held());
    EXPECT_FALSE(DeleteFileW(wide.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(platform::RemoveFile(path));
    EXPECT_TRUE(platform::FileExists(path));

    EXPECT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL));
  }
  EXPECT_TRUE(platform::RemoveFile(path));
  EXPECT_FALSE(platform::FileExists(path));
}

}  // namespace
}  // namespace testsupport
