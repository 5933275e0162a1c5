// The autostart frame where only the real system can refuse: a Run key of
// HKEY_LOCAL_MACHINE that the user may only read, a Startup file that
// another program holds open, the two registry views of 64-bit Windows; and
// the list view's own window.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <memory>

#include "AutoStartFrameTest.h"
#include "HeldOpenFile.h"
#include "ReadOnlyKey.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

using platform::RegistryView;
namespace type = platform::registry_type;

TEST_F(AutoStartFrameTest, TheListIsAReportWithACheckBoxOnEveryRow) {
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Программа", "p.exe");
  Start();
  HWND view = ui::win32::Handle(List());
  const LONG_PTR style = GetWindowLongPtrW(view, GWL_STYLE);
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_TRUE(style & LVS_SHOWSELALWAYS);
  EXPECT_TRUE(style & LVS_SINGLESEL);
  const DWORD extended = ListView_GetExtendedListViewStyle(view);
  for (DWORD bit :
       {DWORD{LVS_EX_CHECKBOXES}, DWORD{LVS_EX_GRIDLINES}, DWORD{LVS_EX_FULLROWSELECT}}) {
    EXPECT_TRUE(extended & bit) << bit;
  }
  EXPECT_EQ(ListView_GetCheckState(view, 0), TRUE);
  const int width = List().Width();
  EXPECT_EQ(List().Columns()[0]->Width(), 2 * (width / 3) - 4);
  EXPECT_EQ(List().Columns()[1]->Width(), width / 3 - 4);
  form_->SetClientWidth(600);
  User().Pump();
  EXPECT_EQ(List().Columns()[1]->Width(), List().Width() / 3 - 4) << "widths follow a resize";
}

TEST_F(AutoStartFrameTest, SpaceOnTheFocusedRowSwitchesItThroughTheKeyboard) {
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Клавиатура", "k.exe");
  Start();
  Select("Клавиатура");
  SetFocus(ui::win32::Handle(List()));
  User().Pump();
  User().PressKey(*form_, ui::vkSpace);
  EXPECT_EQ(Rows(), std::vector<std::string>{"[ ] Клавиатура | личный реестр"});
  EXPECT_EQ(ReadValue(RegistryRoot::CurrentUser, RunKey(false), "Клавиатура"),
            (StoredValue{type::String, "k.exe"}));
  User().PressKey(*form_, ui::vkSpace);
  EXPECT_EQ(ReadValue(RegistryRoot::CurrentUser, RunKey(true), "Клавиатура"),
            (StoredValue{type::String, "k.exe"}));
}

// Reached with Tab and pressed with Space, a button that the change leaves
// disabled would keep the keyboard: Down and Space must reach the list again.
TEST_F(AutoStartFrameTest, TheKeyboardComesBackToTheListAfterAButtonThatTurnsDisabled) {
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Alpha", "m.exe");
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Beta", "o.exe");
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Gamma", "l.exe");
  Start();
  HWND view = ui::win32::Handle(List());
  struct Case {
    const char* name;
    ui::TBitBtn* button;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"в общий",
       frame_->bbInUsers,
       {"[x] Alpha | общий реестр", "[x] Beta | личный реестр", "[x] Gamma | личный реестр"}},
      {"в личный",
       frame_->bbInUser,
       {"[x] Alpha | личный реестр", "[x] Beta | личный реестр", "[x] Gamma | личный реестр"}},
      {"Удалить", frame_->bbDelete, {"[x] Beta | личный реестр", "[x] Gamma | личный реестр"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select("Alpha");
    SetFocus(ui::win32::Handle(*c.button));
    User().PressKey(*form_, ui::vkSpace);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_FALSE(c.button->Enabled());
    EXPECT_EQ(GetFocus(), view);

    // Down goes from the row of the focus mark (the one that took the
    // deleted row's place) to the next.
    User().PressKey(*form_, ui::vkDown);
    const int row = List().ItemIndex();
    ASSERT_EQ(row, 1) << "Down reached the list";
    User().PressKey(*form_, ui::vkSpace);
    EXPECT_FALSE(List().Items()[row]->Checked()) << "Space reached the list";
    User().PressKey(*form_, ui::vkSpace);
    EXPECT_EQ(Rows(), c.rows);
  }
  EXPECT_EQ(ReadValue(RegistryRoot::CurrentUser, RunKey(true), "Beta"),
            (StoredValue{type::String, "o.exe"}));
  EXPECT_FALSE(ReadValue(RegistryRoot::CurrentUser, RunKey(true), "Alpha"));
}

class AutoStartReadOnlyMachineKey : public AutoStartFrameTest {
 protected:
  void TearDown() override {
    readOnly_.reset();
    AutoStartFrameTest::TearDown();
  }
  std::unique_ptr<testsupport::ReadOnlyKey> readOnly_;
};

TEST_F(AutoStartReadOnlyMachineKey, ItsEntriesAreListedAndNothingLeavesIt) {
  WriteValue(RegistryRoot::LocalMachine, RunKey(true), "Guarded", "%SystemRoot%\\g.exe", true);
  readOnly_ =
      std::make_unique<testsupport::ReadOnlyKey>(HKEY_LOCAL_MACHINE, text::Widen(RunKey(true)));
  ASSERT_TRUE(readOnly_->Applied());
  const testsupport::KeyTree machineRun =
      testsupport::SnapshotKeyTree(RegistryRoot::LocalMachine, platform::kRunKey);
  Start();
  EXPECT_EQ(Rows(), std::vector<std::string>{"[x] Guarded | общий реестр"});

  const std::string refusal = "Не удалось записать в реестр: HKEY_LOCAL_MACHINE\\" + RunKey(true) +
                              "\nДля этого изменения нужны права администратора.";
  Select("Guarded");
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*frame_->bbInUser);
  User().AnswerNextMessageBox(ui::idOk);
  User().ToggleCheck(List(), 0);
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*frame_->bbDelete);
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 3u);
  for (const MessageBoxSeen& box : seen) EXPECT_EQ(box.text, refusal);
  EXPECT_EQ(Rows(), std::vector<std::string>{"[x] Guarded | общий реестр"});
  EXPECT_EQ(ListView_GetCheckState(ui::win32::Handle(List()), 0), TRUE);
  EXPECT_FALSE(ReadValue(RegistryRoot::CurrentUser, RunKey(true), "Guarded"))
      << "no copy is left in the personal registry";
  EXPECT_EQ(testsupport::SnapshotKeyTree(RegistryRoot::LocalMachine, platform::kRunKey), machineRun)
      << "the value stays where it was";
  EXPECT_FALSE(ReadValue(RegistryRoot::LocalMachine, RunKey(false), "Guarded"));

  // The refusals left the frame listening: once the key may be written, a
  // switch goes through.
  readOnly_.reset();
  User().ToggleCheck(List(), 0);
  EXPECT_EQ(Rows(), std::vector<std::string>{"[ ] Guarded | общий реестр"});
  EXPECT_EQ(ReadValue(RegistryRoot::LocalMachine, RunKey(false), "Guarded"),
            (StoredValue{type::ExpandString, "%SystemRoot%\\g.exe"}));
}

TEST_F(AutoStartReadOnlyMachineKey, AMarkThatCannotBeClearedLeavesTheEntryOffWhereItWas) {
  WriteValue(RegistryRoot::LocalMachine, RunKey(true), "Marked", "m.exe");
  WriteMark(RegistryRoot::LocalMachine, "Run", "Marked", Mark(0x03));
  WriteValue(RegistryRoot::LocalMachine, RunKey(false), "Parked", "p.exe");
  WriteMark(RegistryRoot::LocalMachine, "Run", "Parked", Mark(0x07));
  readOnly_ =
      std::make_unique<testsupport::ReadOnlyKey>(HKEY_LOCAL_MACHINE, text::Widen(MarkKey("Run")));
  ASSERT_TRUE(readOnly_->Applied());
  const testsupport::KeyTree machineRun =
      testsupport::SnapshotKeyTree(RegistryRoot::LocalMachine, platform::kRunKey);
  const testsupport::KeyTree marks =
      testsupport::SnapshotKeyTree(RegistryRoot::LocalMachine, platform::kStartupApprovedKey);
  Start();
  const std::vector<std::string> rows = {"[ ] Marked | общий реестр", "[ ] Parked | общий реестр"};
  EXPECT_EQ(Rows(), rows);

  for (int row : {0, 1}) {
    User().AnswerNextMessageBox(ui::idOk);
    User().ToggleCheck(List(), row);
  }
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 2u);
  for (const MessageBoxSeen& box : seen) {
    EXPECT_EQ(box.text, "Не удалось записать в реестр: HKEY_LOCAL_MACHINE\\" + MarkKey("Run") +
                            "\nДля этого изменения нужны права администратора.");
  }
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(ListView_GetCheckState(ui::win32::Handle(List()), 0), FALSE);
  EXPECT_EQ(testsupport::SnapshotKeyTree(RegistryRoot::LocalMachine, platform::kRunKey), machineRun)
      << "the parked entry was not moved on while its mark stays off";
  EXPECT_EQ(testsupport::SnapshotKeyTree(RegistryRoot::LocalMachine, platform::kStartupApprovedKey),
            marks);

  readOnly_.reset();
  User().ToggleCheck(List(), 0);
  EXPECT_EQ(Rows()[0], "[x] Marked | общий реестр");
  EXPECT_EQ(ReadMark(RegistryRoot::LocalMachine, "Run", "Marked"), Mark(0x02));
}

TEST_F(AutoStartReadOnlyMachineKey, AMoveRefusedPutsBackTheMarkItClearedFirst) {
  WriteValue(RegistryRoot::CurrentUser, RunKey(true), "Mine", "mine.exe");
  WriteValue(RegistryRoot::LocalMachine, RunKey(true), "Other", "other.exe");
  WriteMark(RegistryRoot::LocalMachine, "Run", "Mine", Mark(0x03));
  readOnly_ =
      std::make_unique<testsupport::ReadOnlyKey>(HKEY_LOCAL_MACHINE, text::Widen(RunKey(true)));
  ASSERT_TRUE(readOnly_->Applied());
  Start();
  Select("Mine");
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*frame_->bbInUsers);
  ASSERT_EQ(User().MessageBoxesSeen().size(), 1u);
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"[x] Mine | личный реестр", "[x] Other | общий реестр"}));
  EXPECT_EQ(ReadMark(RegistryRoot::LocalMachine, "Run", "Mine"), Mark(0x03));
  EXPECT_EQ(ReadValue(RegistryRoot::CurrentUser, RunKey(true), "Mine"),
            (StoredValue{type::String, "mine.exe"}));
  EXPECT_FALSE(ReadValue(RegistryRoot::LocalMachine, RunKey(true), "Mine"));
}

TEST_F(AutoStartFrameTest, AHiddenFileHeldOpenStaysListedAndHidden) {
  const std::string path =
      AddFile(userFolder_, "Busy.lnk", platform::FileAttributes(platform::FileAttributes::Hidden));
  testsupport::HeldOpenFile held(path);
  ASSERT_TRUE(held.Held());
  Start();
  Select("Busy.lnk");
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*frame_->bbDelete);

  ASSERT_EQ(User().MessageBoxesSeen().size(), 1u);
  EXPECT_EQ(User().MessageBoxesSeen()[0].text, "Не удалось удалить файл: " + path);
  EXPECT_EQ(Rows(), std::vector<std::string>{"[ ] Busy.lnk | меню Автозапуск"});
  EXPECT_EQ(testsupport::FileAttributes(path), unsigned{platform::FileAttributes::Hidden});
  EXPECT_TRUE(frame_->bbDelete->Enabled()) << "the row stays selected";
}

bool InWow64Prefix() { return std::getenv("LUMBREL_WOW64") != nullptr; }

// A key of one view put back afterwards, whichever store is current then.
class SavedInView {
 public:
  SavedInView(RegistryView view, const std::string& path)
      : store_(platform::RegistryViewStore(view)) {
    platform::ScopedRegistryStore scope(store_);
    saved_ = std::make_unique<testsupport::SavedKeyTree>(RegistryRoot::LocalMachine, path);
    (void)store_.DeleteKey(RegistryRoot::LocalMachine, path);
  }
  ~SavedInView() {
    platform::ScopedRegistryStore scope(store_);
    saved_.reset();
  }

 private:
  platform::RegistryStore& store_;
  std::unique_ptr<testsupport::SavedKeyTree> saved_;
};

TEST_F(AutoStartFrameTest, Wow64BothViewsOfTheMachineRunKeyAreListedAndASwitchKeepsEach) {
  if (!InWow64Prefix()) GTEST_SKIP() << "only a 64-bit prefix keeps the redirected view";
  ASSERT_EQ(platform::RegistryViews().size(), 2u);
  SavedInView run32(RegistryView::Redirected32, RunKey(true));
  SavedInView runOff32(RegistryView::Redirected32, RunKey(false));
  WriteValue(RegistryRoot::LocalMachine, RunKey(true), "Native", "n.exe", false,
             RegistryView::Native);
  WriteValue(RegistryRoot::LocalMachine, RunKey(true), "Redirected", "%ProgramFiles%\\r.exe", true,
             RegistryView::Redirected32);
  Start();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"[x] Native | общий реестр",
                                              "[x] Redirected | общий реестр"}));
  EXPECT_EQ(frame_->Entries()[1].View, RegistryView::Redirected32);

  for (int row : {0, 1}) User().ToggleCheck(List(), row);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"[ ] Native | общий реестр",
                                              "[ ] Redirected | общий реестр"}));
  auto read = [](bool enabled, const char* name, RegistryView view) {
    return ReadValue(RegistryRoot::LocalMachine, RunKey(enabled), name, view);
  };
  EXPECT_EQ(read(false, "Native", RegistryView::Native), (StoredValue{type::String, "n.exe"}));
  EXPECT_FALSE(read(false, "Native", RegistryView::Redirected32));
  EXPECT_EQ(read(false, "Redirected", RegistryView::Redirected32),
            (StoredValue{type::ExpandString, "%ProgramFiles%\\r.exe"}));
  EXPECT_FALSE(read(false, "Redirected", RegistryView::Native));
  EXPECT_FALSE(read(true, "Redirected", RegistryView::Redirected32));

  User().ToggleCheck(List(), 1);
  EXPECT_EQ(read(true, "Redirected", RegistryView::Redirected32),
            (StoredValue{type::ExpandString, "%ProgramFiles%\\r.exe"}));
  EXPECT_FALSE(read(true, "Redirected", RegistryView::Native));
  EXPECT_FALSE(read(false, "Redirected", RegistryView::Redirected32));
}

TEST_F(AutoStartFrameTest, Wow64TheRedirectedRunKeysMarksAreRun32sOfTheNativeView) {
  if (!InWow64Prefix()) GTEST_SKIP() << "only a 64-bit prefix keeps the redirected view";
  SavedInView run32(RegistryView::Redirected32, RunKey(true));
  SavedInView runOff32(RegistryView::Redirected32, RunKey(false));
  SavedInView marks32(RegistryView::Redirected32, platform::kStartupApprovedKey);
  for (const char* name : {"Native", "Redirected"}) {
    WriteValue(RegistryRoot::LocalMachine, RunKey(true), name, "x.exe", false,
               name[0] == 'N' ? RegistryView::Native : RegistryView::Redirected32);
  }
  // Each mark where the other entry's would be.
  WriteMark(RegistryRoot::LocalMachine, "Run32", "Native", Mark(0x03));
  WriteMark(RegistryRoot::LocalMachine, "Run", "Redirected", Mark(0x03));
  WriteMark(RegistryRoot::LocalMachine, "Run32", "Redirected", Mark(0x03));
  Start();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"[x] Native | общий реестр",
                                              "[ ] Redirected | общий реестр"}));
  User().ToggleCheck(List(), 1);
  EXPECT_EQ(ReadMark(RegistryRoot::LocalMachine, "Run32", "Redirected"), Mark(0x02));
  EXPECT_EQ(ReadMark(RegistryRoot::LocalMachine, "Run", "Redirected"), Mark(0x03));
  EXPECT_EQ(
      ReadValue(RegistryRoot::LocalMachine, RunKey(true), "Redirected", RegistryView::Redirected32),
      (StoredValue{type::String, "x.exe"}));
  EXPECT_TRUE(testsupport::SnapshotKeyTree(RegistryRoot::LocalMachine, RunKey(false)).empty());
}

}  // namespace
}  // namespace uitest
