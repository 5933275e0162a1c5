#include "tests/contracts/RegistryContract.h"

namespace {

using platform::MemoryRegistryStore;
using platform::RegistryRoot;
using platform::TRegistry;

}  // namespace

namespace registry_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Memory, RegistryContract, MemoryStore);
}  // namespace registry_contract

namespace {

// Keys the user may only read exist on a real system but cannot be made in a
// test's own registry key, so the memory store's model of them is checked here.
TEST(MemoryRegistry, AReadOnlyKeyOpensOnlyForReadingAndSurvivesDeletion) {
  MemoryRegistryStore store;
  {
    TRegistry registry(store);
    registry.SetRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(registry.OpenKey("Software\\Dravex\\Lumbrel", true));
    registry.WriteString("PasswordString", "x");
  }
  ASSERT_TRUE(store.SetKeyReadOnly(RegistryRoot::LocalMachine, "software\\dravex", true));
  TRegistry registry(store);
  registry.SetRootKey(RegistryRoot::LocalMachine);
  EXPECT_FALSE(registry.OpenKey("Software\\Dravex", false));
  EXPECT_FALSE(registry.OpenKey("Software\\Dravex\\New", true));
  EXPECT_FALSE(registry.DeleteKey("Software"));
  EXPECT_TRUE(registry.OpenKeyReadOnly("Software\\Dravex"));
  EXPECT_THROW(registry.WriteString("Any", "x"), platform::RegistryError);
  // A machine-wide key tells the user who may change it.
  for (const char* path : {"Software\\Dravex", "Software\\Dravex\\New"}) {
    try {
      registry.OpenKeyForWriting(path);
      ADD_FAILURE() << path;
    } catch (const platform::RegistryError& error) {
      EXPECT_EQ(error.Message(), "Не удалось записать в реестр: HKEY_LOCAL_MACHINE\\" +
                                     std::string(path) +
                                     "\nДля этого изменения нужны права администратора.");
    }
  }
  // The key below is not read-only itself.
  EXPECT_TRUE(registry.OpenKey("Software\\Dravex\\Lumbrel", false));
  EXPECT_EQ(registry.ReadString("PasswordString"), "x");
}

TEST(MemoryRegistry, RootsAreSeparateAndTheNewObjectStartsAtCurrentUser) {
  MemoryRegistryStore store;
  platform::ScopedRegistryStore scoped(store);
  TRegistry user;
  EXPECT_EQ(user.RootKey(), RegistryRoot::CurrentUser);
  ASSERT_TRUE(user.OpenKey("Software\\Dravex\\Lumbrel", true));
  user.WriteInteger("Tree", 1);
  TRegistry machine;
  machine.SetRootKey(RegistryRoot::LocalMachine);
  EXPECT_FALSE(machine.OpenKey("Software\\Dravex\\Lumbrel", false));
  user.SetRootKey(RegistryRoot::ClassesRoot);
  EXPECT_EQ(user.CurrentPath(), "");  // changing the root closes the key
  EXPECT_FALSE(user.ValueExists("Tree"));
  EXPECT_EQ(&platform::CurrentRegistryStore(), &store);
}

// Frames that read a place in both views ask for the views and their stores;
// a test gives the redirected view a store of its own.
TEST(RegistryViews, TheRedirectedViewExistsOnlyWithAStoreOfItsOwn) {
  using platform::RegistryView;
  MemoryRegistryStore native;
  platform::ScopedRegistryStore scoped(native);
  EXPECT_EQ(platform::RegistryViews(), std::vector<RegistryView>{RegistryView::Native});
  EXPECT_EQ(&platform::RegistryViewStore(RegistryView::Redirected32), &native);
  {
    MemoryRegistryStore redirected;
    platform::ScopedRedirected32Store scopedRedirected(redirected);
    EXPECT_EQ(platform::RegistryViews(),
              (std::vector<RegistryView>{RegistryView::Native, RegistryView::Redirected32}));
    EXPECT_EQ(&platform::RegistryViewStore(RegistryView::Native), &native);
    EXPECT_EQ(&platform::RegistryViewStore(RegistryView::Redirected32), &redirected);
  }
  EXPECT_EQ(platform::RegistryViews(), std::vector<RegistryView>{RegistryView::Native});
}

}  // namespace
