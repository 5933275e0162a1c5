// The two registry views on the real registry: a 32-bit prefix keeps one, a
// 64-bit prefix two (scripts/test-wow64.sh runs the Wow64 cases there, with
// LUMBREL_WOW64 set, and the 32-bit run skips them).
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Registry.h"
#include "platform/win32/Win32Registry.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryView;

bool InWow64Prefix() { return std::getenv("LUMBREL_WOW64") != nullptr; }

constexpr char kKey[] = "Software\\LumbrelViewsTest";

// The test's own key, made in both views and removed from both afterwards.
struct RemovedInBothViews {
  ~RemovedInBothViews() {
    for (RegistryView view : {RegistryView::Native, RegistryView::Redirected32}) {
      (void)platform::RegistryViewStore(view).DeleteKey(RegistryRoot::LocalMachine, kKey);
    }
  }
};

TEST(RegistryViews, A32BitSystemKeepsOneView) {
  if (InWow64Prefix()) GTEST_SKIP() << "a 64-bit prefix keeps two views";
  EXPECT_EQ(platform::RegistryViews(), std::vector<RegistryView>{RegistryView::Native});
  EXPECT_EQ(&platform::RegistryViewStore(RegistryView::Redirected32),
            &platform::CurrentRegistryStore());
}

TEST(Wow64, EachViewKeepsItsOwnValuesOfTheMachineSoftwareKey) {
  if (!InWow64Prefix()) GTEST_SKIP() << "only a 64-bit prefix keeps the redirected view";
  ASSERT_EQ(platform::RegistryViews(),
            (std::vector<RegistryView>{RegistryView::Native, RegistryView::Redirected32}));
  RemovedInBothViews removed;

  platform::TRegistry native(platform::RegistryViewStore(RegistryView::Native));
  native.SetRootKey(RegistryRoot::LocalMachine);
  native.OpenKeyForWriting(kKey);
  native.WriteString("Where", "native");
  platform::TRegistry redirected(platform::RegistryViewStore(RegistryView::Redirected32));
  redirected.SetRootKey(RegistryRoot::LocalMachine);
  redirected.OpenKeyForWriting(kKey);
  redirected.WriteString("Where", "redirected");

  ASSERT_TRUE(native.OpenKeyReadOnly(kKey));
  EXPECT_EQ(native.ReadString("Where"), "native");
  ASSERT_TRUE(redirected.OpenKeyReadOnly(kKey));
  EXPECT_EQ(redirected.ReadString("Where"), "redirected");

  native.CloseKey();
  redirected.CloseKey();
  EXPECT_TRUE(redirected.DeleteKey(kKey));
  ASSERT_TRUE(native.OpenKeyReadOnly(kKey)) << "removing in one view leaves the other";
  EXPECT_EQ(native.ReadString("Where"), "native");
}

TEST(Wow64, AWatchSeesChangesInItsOwnViewOnly) {
  if (!InWow64Prefix()) GTEST_SKIP() << "only a 64-bit prefix keeps the redirected view";
  RemovedInBothViews removed;
  platform::TRegistry native(platform::RegistryViewStore(RegistryView::Native));
  native.SetRootKey(RegistryRoot::LocalMachine);
  native.OpenKeyForWriting(kKey);
  platform::TRegistry redirected(platform::RegistryViewStore(RegistryView::Redirected32));
  redirected.SetRootKey(RegistryRoot::LocalMachine);
  redirected.OpenKeyForWriting(kKey);

  platform::TRegistryWatch watch(platform::RegistryViewStore(RegistryView::Redirected32));
  ASSERT_TRUE(watch.Open(RegistryRoot::LocalMachine, kKey));
  native.WriteString("Native", "1");
  EXPECT_FALSE(watch.Changed());
  redirected.WriteString("Redirected", "1");
  EXPECT_TRUE(watch.Changed());
}

TEST(Wow64, AStoreSwappedInAndOutLeavesBothViews) {
  if (!InWow64Prefix()) GTEST_SKIP() << "only a 64-bit prefix keeps the redirected view";
  platform::RegistryStore& redirected = platform::RegistryViewStore(RegistryView::Redirected32);
  { platform::ScopedRegistryStore swapped(redirected); }
  EXPECT_EQ(platform::RegistryViews(),
            (std::vector<RegistryView>{RegistryView::Native, RegistryView::Redirected32}));
  EXPECT_EQ(&platform::RegistryViewStore(RegistryView::Redirected32), &redirected);
}

}  // namespace
