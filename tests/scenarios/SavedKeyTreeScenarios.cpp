// A registry tree put back after a test, on the store of either backend.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "SavedKeyTree.h"
#include "platform/RegistryStore.h"

namespace testsupport {
namespace {

using platform::RegistryRoot;
namespace type = platform::registry_type;

std::vector<std::uint8_t> Bytes(std::initializer_list<std::uint8_t> bytes) { return bytes; }

void Set(const std::string& path, const std::string& name, std::uint32_t valueType,
         std::vector<std::uint8_t> data) {
  auto key = platform::CurrentRegistryStore().OpenKey(RegistryRoot::CurrentUser, path, true, false);
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->SetValue(name, valueType, data));
}

class SavedKeyTreeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    (void)platform::CurrentRegistryStore().DeleteKey(RegistryRoot::CurrentUser, scratch_);
  }
  // A tree of every kind: the default value, typed values, a type code the
  // registry does not name, nested and empty sub-keys.
  void Fill() {
    Set(scratch_, "", type::String, Bytes({'a', 0, 0, 0}));
    Set(scratch_, "Number", type::Integer, Bytes({1, 2, 3, 4}));
    Set(scratch_, "Blob", type::Binary, Bytes({0, 0xFF, 0x10}));
    Set(scratch_, "List", type::MultiString, Bytes({'x', 0, 0, 0, 0, 0}));
    Set(scratch_, "Odd", 0x4242, Bytes({7}));
    Set(scratch_ + "\\Child", "Path", type::ExpandString, Bytes({'%', 0, 0, 0}));
    Set(scratch_ + "\\Child\\Grandchild", "Empty", type::Binary, {});
    ASSERT_TRUE(platform::CurrentRegistryStore().OpenKey(RegistryRoot::CurrentUser,
                                                         scratch_ + "\\Bare", true, false));
  }
  // Changes of every kind, the failing test's work.
  void Disturb() {
    platform::RegistryStore& store = platform::CurrentRegistryStore();
    Set(scratch_, "Number", type::Binary, Bytes({9}));
    Set(scratch_, "New", type::String, Bytes({'n', 0, 0, 0}));
    Set(scratch_ + "\\Added\\Deep", "v", type::Integer, Bytes({0, 0, 0, 0}));
    auto top = store.OpenKey(RegistryRoot::CurrentUser, scratch_, false, false);
    ASSERT_TRUE(top);
    ASSERT_TRUE(top->DeleteValue("Blob"));
    ASSERT_TRUE(top->DeleteValue(""));
    ASSERT_TRUE(store.DeleteKey(RegistryRoot::CurrentUser, scratch_ + "\\Child"));
  }

  const std::string scratch_ =
      "Software\\LumbrelTests\\saved-" +
      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
};

TEST_F(SavedKeyTreeTest, TheTreeComesBackWhenTheTestReturnsEarlyOrThrows) {
  ASSERT_NO_FATAL_FAILURE(Fill());
  const KeyTree before = SnapshotKeyTree(RegistryRoot::CurrentUser, scratch_);
  ASSERT_EQ(before.size(), 4u);

  // A failed ASSERT returns from the test; the fixture's destructor still runs.
  [&] {
    SavedKeyTree saved(RegistryRoot::CurrentUser, scratch_);
    ASSERT_NO_FATAL_FAILURE(Disturb());
    ASSERT_NE(SnapshotKeyTree(RegistryRoot::CurrentUser, scratch_), before);
    return;
  }();
  EXPECT_EQ(SnapshotKeyTree(RegistryRoot::CurrentUser, scratch_), before);

  EXPECT_THROW(
      {
        SavedKeyTree saved(RegistryRoot::CurrentUser, scratch_);
        Disturb();
        throw std::runtime_error("the test failed");
      },
      std::runtime_error);
  EXPECT_EQ(SnapshotKeyTree(RegistryRoot::CurrentUser, scratch_), before);
}

TEST_F(SavedKeyTreeTest, AKeyThatDidNotExistIsRemovedAfterwards) {
  {
    SavedKeyTree saved(RegistryRoot::CurrentUser, scratch_);
    ASSERT_NO_FATAL_FAILURE(Fill());
  }
  EXPECT_FALSE(
      platform::CurrentRegistryStore().OpenKey(RegistryRoot::CurrentUser, scratch_, false, true));
}

}  // namespace
}  // namespace testsupport
