// A key made read-only by its security descriptor, on the real registry.
#include <windows.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ReadOnlyKey.h"
#include "platform/RegistryStore.h"
#include "platform/Text.h"

namespace testsupport {
namespace {

// Gives each test a key under HKEY_CURRENT_USER that holds the DWORD Kept = 7, and deletes it
// afterwards. A ReadOnlyKey on it must be gone before TearDown, since its one entry grants no
// right to delete.
class ReadOnlyKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD value = 7;
    EXPECT_EQ(RegSetValueExW(key, L"Kept", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof value),
              ERROR_SUCCESS);
    // Access is checked when a key is opened, so a handle kept from here would still write after
    // the descriptor changes.
    RegCloseKey(key);
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }

  // What an open for `access` answers.
  LONG Open(REGSAM access) const {
    HKEY key = nullptr;
    const LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, access, &key);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    return status;
  }

  // The clock count keeps a key left by an earlier run from being picked up.
  const std::wstring path_ =
      L"Software\\LumbrelTests\\read-only-" +
      std::to_wstring(std::chrono::steady_clock::now().time_since_epoch().count());
};

TEST_F(ReadOnlyKeyTest, WritesAreRefusedReadsAnsweredAndBothWorkAfterwards) {
  platform::RegistryStore& store = platform::CurrentRegistryStore();
  const std::string path = text::Narrow(path_);
  {
    // Lives only in this block: its destructor puts the saved descriptor back before the opens
    // that must succeed again.
    ReadOnlyKey readOnly(HKEY_CURRENT_USER, path_);
    ASSERT_TRUE(readOnly.Applied());
    EXPECT_EQ(Open(KEY_SET_VALUE), ERROR_ACCESS_DENIED);
    // A request is refused whole when one right in it is missing, even though this one includes
    // reading.
    EXPECT_EQ(Open(KEY_ALL_ACCESS), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Open(KEY_READ), ERROR_SUCCESS);
    // The program's own store meets the same refusal.
    EXPECT_FALSE(store.OpenKey(platform::RegistryRoot::CurrentUser, path, false, false));
    auto key = store.OpenKey(platform::RegistryRoot::CurrentUser, path, false, true);
    ASSERT_TRUE(key);
    const auto value = key->QueryValue("Kept");
    ASSERT_TRUE(value);
    // A DWORD is stored low byte first, so 7 comes back as 07 00 00 00.
    EXPECT_EQ(value->data, (std::vector<std::uint8_t>{7, 0, 0, 0}));
  }
  EXPECT_EQ(Open(KEY_ALL_ACCESS), ERROR_SUCCESS);
  auto key = store.OpenKey(platform::RegistryRoot::CurrentUser, path, false, false);
  ASSERT_TRUE(key);
  const std::vector<std::uint8_t> data{1, 0, 0, 0};
  EXPECT_TRUE(key->SetValue("Kept", platform::registry_type::Integer, data));
}

}  // namespace
}  // namespace testsupport
