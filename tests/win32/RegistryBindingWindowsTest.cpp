// The registry binding on the real registry of the Wine prefix, and on the
// in-memory store built for Windows.
#include <windows.h>

#include <vector>

#include "TempFolder.h"
#include "platform/MemoryRegistry.h"
#include "platform/win32/Win32Registry.h"
#include "tests/contracts/RegistryBindingContract.h"
#include "tests/win32/TestSupport.h"

namespace {

using platform::RegistryRoot;

constexpr REGSAM kView = KEY_WOW64_64KEY;

std::string FactorySourceBesideTheTests() {
  return text::Narrow(testsupport::ExecutableFolder()) + "FactoryDatabase.utf8.ini";
}

// Gives the key `dacl` (null: everyone may do everything).
bool SetDacl(const std::string& path, PACL dacl) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, text::Widen(path).c_str(), 0, WRITE_DAC | kView, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  SECURITY_DESCRIPTOR descriptor;
  InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorDacl(&descriptor, TRUE, dacl, FALSE);
  const LONG result = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

struct Win32Store {
  static std::unique_ptr<platform::RegistryStore> Make() {
    return std::make_unique<platform::Win32RegistryStore>();
  }
  static std::string ScratchKey() {
    static unsigned counter = 0;
    return "Software\\LumbrelTests\\binding-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(GetTickCount64()) + "-" + std::to_string(++counter);
  }
  static void Cleanup(platform::RegistryStore& store, const std::string& key) {
    for (const std::string& path : guarded) (void)SetDacl(path, nullptr);
    guarded.clear();
    (void)store.DeleteKey(RegistryRoot::CurrentUser, key);
    platform::TRegistry registry(store);
    std::vector<std::string> left;
    if (registry.OpenKey("Software\\LumbrelTests", false)) registry.GetKeyNames(left);
    registry.CloseKey();
    if (left.empty()) (void)store.DeleteKey(RegistryRoot::CurrentUser, "Software\\LumbrelTests");
  }
  static std::string FactorySource() { return FactorySourceBesideTheTests(); }

  // Everyone may read the key, and change its permissions or delete it so that
  // the test can clean up; nobody may set values or create keys in it.
  static bool MakeReadOnly(platform::RegistryStore&, const std::string& path) {
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone)) {
      return false;
    }
    std::vector<BYTE> buffer(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(everyone));
    const auto acl = reinterpret_cast<PACL>(buffer.data());
    const bool built = InitializeAcl(acl, static_cast<DWORD>(buffer.size()), ACL_REVISION) &&
                       AddAccessAllowedAce(acl, ACL_REVISION,
                                           KEY_READ | DELETE | WRITE_DAC | READ_CONTROL, everyone);
    FreeSid(everyone);
    if (!built || !SetDacl(path, acl)) return false;
    guarded.push_back(path);
    // Only a key that the registry then refuses to open for writing counts.
    HKEY key = nullptr;
    const LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, text::Widen(path).c_str(), 0,
                                      KEY_ALL_ACCESS | kView, &key);
    if (result == ERROR_SUCCESS) RegCloseKey(key);
    return result == ERROR_ACCESS_DENIED;
  }
  static inline std::vector<std::string> guarded;
};

using MemoryStore = binding_scenarios::MemoryStore<FactorySourceBesideTheTests>;

}  // namespace

namespace binding_scenarios {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, RegistryBinding, ::Win32Store);
INSTANTIATE_TYPED_TEST_SUITE_P(Memory, RegistryBinding, ::MemoryStore);
}  // namespace binding_scenarios

namespace {

// The value as the registry API gives it, without the program's own layers.
std::pair<DWORD, std::vector<BYTE>> RawValue(HKEY root, const std::string& path,
                                             const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, text::Widen(path).c_str(), 0, KEY_READ | kView, &key) != ERROR_SUCCESS) {
    return {REG_NONE, {}};
  }
  DWORD type = REG_NONE;
  std::vector<BYTE> data(64);
  DWORD size = static_cast<DWORD>(data.size());
  if (RegQueryValueExW(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
    type = REG_NONE;
  RegCloseKey(key);
  data.resize(type == REG_NONE ? 0 : size);
  return {type, data};
}

class RegistryBindingOnWindows : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::Win32RegistryStore store;
    for (const RegistryRoot root : {RegistryRoot::LocalMachine}) {
      (void)store.DeleteKey(root, scratch_);
      platform::TRegistry registry(store);
      registry.SetRootKey(root);
      std::vector<std::string> left;
      if (registry.OpenKey("Software\\LumbrelTests", false)) registry.GetKeyNames(left);
      registry.CloseKey();
      if (left.empty()) (void)registry.DeleteKey("Software\\LumbrelTests");
    }
    Win32Store::Cleanup(store, scratch_);
  }
  database::TDIniFile& Item(const std::string& keyName) {
    testsupport::TempFolder folder;
    const std::string file = folder.Path() + "items.ini";
    {
      database::TDIniFile writer(file);
      for (const auto& [key, value] :
           {std::pair{"Type", "CheckBox"}, std::pair{"ValueType", "BinData"},
            std::pair{"KeyValue", "NoFind"}, std::pair{"ValueOn", "01000000"},
            std::pair{"ValueOff", "00000000"}, std::pair{"DeleteValue", "1"}}) {
        writer.WriteString("000B", key, value);
      }
      writer.WriteString("000B", "KeyName", keyName);
    }
    database_ = std::make_unique<database::TDIniFile>(file);
    return *database_;
  }

  std::string scratch_ = Win32Store::ScratchKey();
  std::unique_ptr<database::TDIniFile> database_;
};

TEST_F(RegistryBindingOnWindows, TheCheckedBoxWritesFourBytesUnderTheNamedRoot) {
  struct Case {
    const char* hive;
    HKEY root;
  };
  for (const Case& c :
       {Case{"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        Case{"hkey_local_machine", HKEY_LOCAL_MACHINE},
        Case{"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}, Case{"HKLM", HKEY_CURRENT_USER}}) {
    const std::string path = scratch_ + "\\" + c.hive;
    const auto& db = Item(std::string(c.hive) + "\\" + path);
    EXPECT_FALSE(external::ReadCheckBoxState(db, "000B")) << c.hive;
    EXPECT_TRUE(external::WriteCheckBox(true, db, "000B", nullptr)) << c.hive;
    const auto [type, data] = RawValue(c.root, path, L"NoFind");
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY)) << c.hive;
    EXPECT_EQ(data, (std::vector<BYTE>{1, 0, 0, 0})) << c.hive;
    EXPECT_TRUE(external::ReadCheckBoxState(db, "000B")) << c.hive;
    EXPECT_TRUE(external::WriteCheckBox(false, db, "000B", nullptr)) << c.hive;
    EXPECT_EQ(RawValue(c.root, path, L"NoFind").first, static_cast<DWORD>(REG_NONE)) << c.hive;
  }
}

TEST_F(RegistryBindingOnWindows, AReadOnlyScratchKeyIsRemovedAfterwards) {
  platform::Win32RegistryStore store;
  {
    platform::TRegistry registry(store);
    ASSERT_TRUE(registry.OpenKey(scratch_ + "\\Guarded", true));
  }
  ASSERT_TRUE(Win32Store::MakeReadOnly(store, scratch_ + "\\Guarded"));
  Win32Store::Cleanup(store, scratch_);
  HKEY key = nullptr;
  EXPECT_NE(
      RegOpenKeyExW(HKEY_CURRENT_USER, text::Widen(scratch_).c_str(), 0, KEY_READ | kView, &key),
      ERROR_SUCCESS);
}

}  // namespace
