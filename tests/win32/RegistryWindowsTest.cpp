// The registry contract on the real registry of the Wine prefix, and on the
// in-memory store built for Windows.
#include <windows.h>

#include "platform/Text.h"
#include "platform/win32/Win32Registry.h"
#include "tests/contracts/RegistryContract.h"

namespace {

using platform::RegistryRoot;

bool RunningOnWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

struct Win32Store {
  static std::unique_ptr<platform::RegistryStore> Make() {
    return std::make_unique<platform::Win32RegistryStore>();
  }
  // A key of the test's own, fresh for each run and each test.
  static std::string ScratchKey() {
    static unsigned counter = 0;
    return "Software\\LumbrelTests\\" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(GetTickCount64()) + "-" + std::to_string(++counter);
  }
  static void Cleanup(platform::RegistryStore& store, const std::string& key) {
    (void)store.DeleteKey(RegistryRoot::CurrentUser, key);  // some tests never create it
    platform::TRegistry registry(store);
    std::vector<std::string> left;
    if (registry.OpenKey("Software\\LumbrelTests", false)) registry.GetKeyNames(left);
    registry.CloseKey();
    if (left.empty()) (void)store.DeleteKey(RegistryRoot::CurrentUser, "Software\\LumbrelTests");
  }
  // Wine keeps values sorted by name; Windows keeps them in creation order.
  static bool ValuesInNameOrder() { return RunningOnWine(); }
};

// The redirected view's store keeps the same contract (a 32-bit system
// ignores the view flag; the 64-bit run gives it its own registry).
struct Wow64RedirectedStore : Win32Store {
  static std::unique_ptr<platform::RegistryStore> Make() {
    return std::make_unique<platform::Win32RegistryStore>(platform::RegistryView::Redirected32);
  }
};

}  // namespace

namespace registry_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, RegistryContract, ::Win32Store);
INSTANTIATE_TYPED_TEST_SUITE_P(Wow64Redirected, RegistryContract, ::Wow64RedirectedStore);
INSTANTIATE_TYPED_TEST_SUITE_P(Memory, RegistryContract, MemoryStore);
}  // namespace registry_contract

namespace {

TEST(Win32Registry, TheDefaultStoreIsTheRealRegistry) {
  const std::string key = Win32Store::ScratchKey();
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteString("Seen", "да");
  }
  HKEY handle = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, text::Widen(key).c_str(), 0, KEY_READ, &handle),
            ERROR_SUCCESS);
  wchar_t data[8] = {};
  DWORD size = sizeof data;
  EXPECT_EQ(
      RegQueryValueExW(handle, L"Seen", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size),
      ERROR_SUCCESS);
  RegCloseKey(handle);
  EXPECT_EQ(std::wstring(data), L"\x0434\x0430");
  platform::Win32RegistryStore store;
  Win32Store::Cleanup(store, key);
}

}  // namespace
