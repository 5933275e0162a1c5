#include "TempFolder.h"
#include "platform/Exception.h"
#include "platform/MemoryRegistry.h"
#include "tests/contracts/RegistryBindingContract.h"

namespace {

using platform::MemoryRegistryStore;
using platform::RegistryRoot;
using platform::TRegistry;

std::string FactorySource() { return LUMBREL_FACTORY_DB_SOURCE; }
using MemoryStore = binding_scenarios::MemoryStore<FactorySource>;

// Keys that open and read as usual but refuse every write, as a key does that
// is deleted or runs out of room after it was opened.
class RefusingStore : public MemoryRegistryStore {
 public:
  std::unique_ptr<platform::RegistryKey> OpenKey(RegistryRoot root, std::string_view path,
                                                 bool create, bool readOnly) override {
    auto key = MemoryRegistryStore::OpenKey(root, path, create, readOnly);
    if (!key || !refuse_) return key;
    return std::make_unique<RefusingKey>(std::move(key));
  }
  bool refuse_ = false;

 private:
  class RefusingKey : public platform::RegistryKey {
   public:
    explicit RefusingKey(std::unique_ptr<platform::RegistryKey> key) : key_(std::move(key)) {}
    std::optional<platform::RegistryValue> QueryValue(std::string_view name) override {
      return key_->QueryValue(name);
    }
    bool SetValue(std::string_view, std::uint32_t, std::span<const std::uint8_t>) override {
      return false;
    }
    bool DeleteValue(std::string_view name) override { return key_->DeleteValue(name); }
    std::vector<std::string> SubKeyNames() override { return key_->SubKeyNames(); }
    std::vector<std::string> ValueNames() override { return key_->ValueNames(); }

   private:
    std::unique_ptr<platform::RegistryKey> key_;
  };
};

std::unique_ptr<database::TDIniFile> Items(const testsupport::TempFolder& folder,
                                           const std::string& text) {
  testsupport::WriteBytes(folder.File("items.ini"), text::ToCp1251(text));
  return std::make_unique<database::TDIniFile>(folder.File("items.ini"));
}

}  // namespace

namespace binding_scenarios {
INSTANTIATE_TYPED_TEST_SUITE_P(Memory, RegistryBinding, ::MemoryStore);
}  // namespace binding_scenarios

namespace {

TEST(RegistryBindingHives, EachHiveNameOpensItsOwnRoot) {
  MemoryRegistryStore store;
  platform::ScopedRegistryStore scoped(store);
  struct Case {
    const char* hive;
    RegistryRoot root;
  };
  for (const Case& c :
       {Case{"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
        Case{"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
        Case{"hkey_local_machine", RegistryRoot::LocalMachine},
        Case{"HKEY_USERS", RegistryRoot::Users},
        Case{"Hkey_Current_Config", RegistryRoot::CurrentConfig},
        Case{"HKEY_DYN_DATA", RegistryRoot::DynData},
        Case{"HKEY_LOCAL_MACHINE ", RegistryRoot::CurrentUser},
        Case{"HKLM", RegistryRoot::CurrentUser}, Case{"", RegistryRoot::CurrentUser}}) {
    const std::string keyName = std::string(c.hive) + "\\Software\\Lumbrel\\" + c.hive;
    const auto key = external::OpenItemKey(keyName, true);
    ASSERT_NE(key, nullptr) << keyName;
    EXPECT_EQ(key->RootKey(), c.root) << keyName;
    key->WriteString("Hive", c.hive);
    TRegistry check(store);
    check.SetRootKey(c.root);
    ASSERT_TRUE(check.OpenKey(std::string("Software\\Lumbrel\\") + c.hive, false)) << keyName;
    EXPECT_EQ(check.ReadString("Hive"), c.hive);
  }
}

TEST(RegistryBindingErrors, ARefusedWriteReachesTheCallerAndIsNotShownAsAMessage) {
  testsupport::TempFolder folder;
  auto db = Items(folder,
                  "[Box]\r\nType=CheckBox\r\nKeyName=HKEY_CURRENT_USER\\Software\\X\r\n"
                  "KeyValue=Box\r\nValueType=BinData\r\nValueOn=01\r\n\r\n"
                  "[Number]\r\nType=EditText\r\nKeyName=Software\\X\r\nKeyValue=Number\r\n"
                  "DWORD=1\r\n\r\n[Text]\r\nType=EditText\r\nKeyName=Software\\X\r\n"
                  "KeyValue=Text\r\n\r\n");
  RefusingStore store;
  platform::ScopedRegistryStore scoped(store);
  std::vector<std::string> messages;
  const auto show = [&](const std::string& message) { messages.push_back(message); };
  store.refuse_ = true;
  EXPECT_THROW(external::WriteCheckBox(true, *db, "Box", show), platform::RegistryError);
  EXPECT_THROW(external::WriteEditText("12", *db, "Number", show), platform::RegistryError);
  EXPECT_THROW(external::ItemChanged(*db, "Text", false, "abc", show), platform::RegistryError);
  EXPECT_TRUE(messages.empty());
  store.refuse_ = false;
  EXPECT_TRUE(external::WriteCheckBox(true, *db, "Box", show));
  EXPECT_TRUE(external::ReadCheckBoxState(*db, "Box"));
}

}  // namespace
