// Which rows of a settings file the current user may write, probed without
// writing: a key that may only be read, a missing key below one, and the
// apply of such a row refused and put back.
#include <gtest/gtest.h>

#include <string>

#include "core/SettingsFileApply.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"

namespace {

using platform::RegistryRoot;

TEST(SettingsFileProbe, AKeyThatMayOnlyBeReadAndAnythingMissingBelowItNeedAnAdministrator) {
  platform::MemoryRegistryStore store;
  platform::ScopedRegistryStore scoped(store);
  {
    platform::TRegistry registry;
    registry.SetRootKey(RegistryRoot::LocalMachine);
    registry.OpenKeyForWriting("Software\\Locked");
    registry.WriteString("Kept", "k");
    registry.OpenKeyForWriting("Software\\Open");
  }
  ASSERT_TRUE(store.SetKeyReadOnly(RegistryRoot::LocalMachine, "Software\\Locked", true));
  const struct {
    const char* key;
    bool may;
  } cases[] = {
      {"Software\\Locked", false},    {"Software\\Locked\\Missing\\Deeper", false},
      {"Software\\Open", true},       {"Software\\Open\\Missing", true},
      {"Software\\MissingToo", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::MayWriteKey(RegistryRoot::LocalMachine, c.key), c.may) << c.key;
  }

  core::SettingsFileContents contents;
  for (const char* key : {"Software\\Open", "Software\\Locked"}) {
    core::FileChange change;
    change.change.root = RegistryRoot::LocalMachine;
    change.change.key = key;
    change.change.name = "New";
    change.change.value = {platform::registry_type::Integer, {1, 0, 0, 0}};
    contents.changes.push_back(change);
  }
  const core::ApplyPreview preview = core::PreviewSettingsFile(contents);
  ASSERT_EQ(preview.rows.size(), 2u);
  EXPECT_TRUE(preview.rows[0].mayWrite);
  EXPECT_FALSE(preview.rows[1].mayWrite);

  // Applied all the same, the locked row refuses and the open one is put back.
  const core::ApplyOutcome outcome = core::ApplyRows(preview.rows, "machine.reg");
  EXPECT_FALSE(outcome.applied);
  EXPECT_EQ(outcome.refusedPlace, "HKEY_LOCAL_MACHINE\\Software\\Locked : New");
  EXPECT_NE(outcome.message.find("нужны права администратора"), std::string::npos)
      << outcome.message;
  platform::TRegistry registry;
  registry.SetRootKey(RegistryRoot::LocalMachine);
  ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\Open"));
  EXPECT_FALSE(registry.ValueExists("New"));
}

}  // namespace
