// The autostart frame on the headless build: over two registry views (a
// store of its own stands for the view that 32-bit programs are redirected
// to, as on 64-bit Windows), and freed while its prompt is open, which only
// this backend lets a test do from inside the click that opened it.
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
  EXPECT_EQ(frame_->Entries()[3].View, RegistryView::Native);
}

TEST_F(AutoStartTwoViews, TheRedirectedViewsEntriesAreMarkedUnderRun32OfTheNativeView) {
  WriteValue(RegistryRoot::LocalMachine, RunKey(true), "On32", "a.exe", false,
             RegistryView::Redirected32);
  WriteValue(RegistryRoot::LocalMachine, RunKey(true), "On", "n.exe");
  WriteMark(RegistryRoot::LocalMachine, "Run", "On32", Mark(0x03));
  WriteMark(RegistryRoot::LocalMachine, "Run32", "On", Mark(0x03));
  WriteMark(RegistryRoot::LocalMachine, "Run32", "Off32", Mark(0x03));
  WriteValue(RegistryRoot::LocalMachine, RunKey(true), "Off32", "o.exe", false,
             RegistryView::Redirected32);
  // A mark in the redirected view's own copy of the key is none.
  {
    platform::ScopedRegistryStore redirected(redirected_);
    WriteMark(RegistryRoot::LocalMachine, "Run32", "On32", Mark(0x03));
  }
  Start();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"[x] On | общий реестр", "[x] On32 | общий реестр",
                                              "[ ] Off32 | общий реестр"}));
  User().ToggleCheck(List(), 2);
  EXPECT_EQ(ReadMark(RegistryRoot::LocalMachine, "Run32", "Off32"), Mark(0x02));
  EXPECT_EQ(frame_->Entries()[2].View, RegistryView::Redirected32);
  EXPECT_EQ(
      ReadValue(RegistryRoot::LocalMachine, RunKey(true), "Off32", RegistryView::Redirected32),
      (StoredValue{platform::registry_type::String, "o.exe"}));
}

TEST_F(AutoStartFrameTest, AFrameFreedWhileItsPromptIsOpenIsNotTouchedAfterIt) {
  WriteWinIni("[windows]\r\nrun=w.exe\r\n");
  Start();
  Select("w.exe");
  User().AnswerNextModal([this](ui::TForm& form) {
    form_->Free();
    form_ = nullptr;
    frame_ = nullptr;
    auto& prompt = dynamic_cast<forms::TGetTextForm&>(form);
    User().Click(*prompt.bbOk);
  });
  // Taken before the answer frees it: the click goes on after that.
  frames::TAutoStartFrame* frame = frame_;
  User().Click(*frame->bbInUser);
  EXPECT_EQ(WinIni(), "[windows]\r\nrun=w.exe\r\n");
  EXPECT_FALSE(ReadValue(RegistryRoot::CurrentUser, RunKey(true), "w.exe"));
}

}  // namespace
}  // namespace uitest
