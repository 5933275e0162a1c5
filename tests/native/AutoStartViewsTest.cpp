// The autostart frame over two registry views on the headless build: a
// store of its own stands for the view that 32-bit programs are redirected
// to, as on 64-bit Windows.
#include "AutoStartFrameTest.h"
#include "platform/MemoryRegistry.h"

namespace uitest {
namespace {

using platform::RegistryView;

class AutoStartTwoViews : public AutoStartFrameTest {
 protected:
  platform::MemoryRegistryStore redirected_;
  platform::ScopedRedirected32Store scoped_{redirected_};
};

TEST_F(AutoStartTwoViews, BothMachineViewsAreListedNativeFirstAndEachEntryStaysInItsOwn) {
  WriteValue(RegistryRoot::LocalMachine, RunKey(false), "Off32", "o.exe", false,
             RegistryView::Redirected32);
  WriteValue(RegistryRoot::LocalMachine, RunKey(true), "On32", "%ProgramFiles%\\a.exe", true,
             RegistryView::Redirected32);
  WriteValue(RegistryRoot::LocalMachine, RunKey(true), "On", "n.exe");
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Mine", "m.exe");
  Start();
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"[x] Mine | личный реестр", "[x] On | общий реестр",
                                      "[x] On32 | общий реестр", "[ ] Off32 | общий реестр"}));

  User().ToggleCheck(List(), 2);
  User().ToggleCheck(List(), 3);
  EXPECT_EQ(
      ReadValue(RegistryRoot::LocalMachine, RunKey(false), "On32", RegistryView::Redirected32),
      (StoredValue{platform::registry_type::ExpandString, "%ProgramFiles%\\a.exe"}));
  EXPECT_EQ(
      ReadValue(RegistryRoot::LocalMachine, RunKey(true), "Off32", RegistryView::Redirected32),
      (StoredValue{platform::registry_type::String, "o.exe"}));
  EXPECT_TRUE(testsupport::SnapshotKeyTree(RegistryRoot::LocalMachine, RunKey(false)).empty())
      << "nothing reached the native view";

  // Moved to the personal registry and back, an entry lands in the native view.
  Select("Off32");
  User().Click(*frame_->bbInUser);
  EXPECT_EQ(ReadValue(RegistryRoot::CurrentUser, RunKey(true), "Off32"),
            (StoredValue{platform::registry_type::String, "o.exe"}));
  EXPECT_FALSE(
      ReadValue(RegistryRoot::LocalMachine, RunKey(true), "Off32", RegistryView::Redirected32));
  User().Click(*frame_->bbInUsers);
  EXPECT_EQ(ReadValue(RegistryRoot::LocalMachine, RunKey(true), "Off32"),
            (StoredValue{platform::registry_type::String, "o.exe"}));
  EXPECT_EQ(frame_->Entries[3].View, RegistryView::Native);
}

}  // namespace
}  // namespace uitest
