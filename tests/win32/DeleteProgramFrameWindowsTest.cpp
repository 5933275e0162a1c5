// The program removal frame through the real list box on the real registry:
// the poll leaves the window alone while nothing changes, an uninstaller is
// started by the system with its variables expanded, and on 64-bit Windows
// (a 64-bit prefix) both views of the machine's key are listed, the user's
// key once.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ReadOnlyKey.h"
#include "SavedKeyTree.h"
#include "ScopedVariable.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "UiDriver.h"
#include "frames/DeleteProgramFrame.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/SystemPlaces.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

using platform::RegistryRoot;
using platform::RegistryView;

std::string EntryKey(const std::string& name) {
  return std::string(platform::kUninstallKey) + "\\" + name;
}

void AddProgram(RegistryView view, const std::string& name, const std::string& displayName,
                RegistryRoot root = RegistryRoot::LocalMachine) {
  platform::TRegistry registry(platform::RegistryViewStore(view));
  registry.SetRootKey(root);
  registry.OpenKeyForWriting(EntryKey(name));
  registry.WriteString("DisplayName", displayName);
  registry.WriteString("UninstallString", name + ".exe /uninstall");
}

class DeleteProgramFrameWindows : public UiTest {
 protected:
  void Show() {
    form_ = NewForm(320, 240);
    frame_ = new frames::TDeleteProgramFrame(form_);
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Pump();
    User().Wait(100);  // the first tick
    list_ = ui::win32::Handle(*frame_->lstMain);
  }
  int RowOf(const std::string& text) const { return frame_->lstMain->Items().IndexOf(text); }
  // Each row's text and the mark the test gave it, as the window holds them.
  std::vector<std::pair<std::string, LRESULT>> WindowRows() const {
    std::vector<std::pair<std::string, LRESULT>> rows;
    const auto count = static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      std::wstring text(static_cast<size_t>(SendMessageW(list_, LB_GETTEXTLEN, i, 0)), L'\0');
      SendMessageW(list_, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      rows.emplace_back(text::Narrow(text), SendMessageW(list_, LB_GETITEMDATA, i, 0));
    }
    return rows;
  }

  // Declared first, so the keys come back after the frame is gone.
  testsupport::SavedKeyTree saved_{RegistryRoot::LocalMachine, platform::kUninstallKey};
  testsupport::SavedKeyTree savedUser_{RegistryRoot::CurrentUser, platform::kUninstallKey};
  ui::TForm* form_ = nullptr;
  frames::TDeleteProgramFrame* frame_ = nullptr;
  HWND list_ = nullptr;
};

TEST_F(DeleteProgramFrameWindows, AnEntryWhoseKeyRefusesRemovalStaysAndIsNamed) {
  AddProgram(RegistryView::Native, "Lumbrel.Locked", "Lumbrel test locked",
             RegistryRoot::CurrentUser);
  const testsupport::ReadOnlyKey locked(HKEY_CURRENT_USER, text::Widen(EntryKey("Lumbrel.Locked")));
  ASSERT_TRUE(locked.Applied());
  Show();
  const int row = RowOf("Lumbrel test locked");
  ASSERT_GE(row, 0);
  User().SelectItem(*frame_->lstMain, row);
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*frame_->bbDeleteList);

  EXPECT_GE(RowOf("Lumbrel test locked"), 0);
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find("HKEY_CURRENT_USER\\" + EntryKey("Lumbrel.Locked")),
            std::string::npos)
      << seen[0].text;
}

TEST_F(DeleteProgramFrameWindows, UnchangedTicksLeaveTheTopRowTheSelectionAndTheRowsAlone) {
  for (int i = 0; i < 60; ++i) {
    const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    AddProgram(RegistryView::Native, "Lumbrel." + number, "Lumbrel test " + number);
  }
  Show();
  const int selected = RowOf("Lumbrel test 45");
  ASSERT_GE(selected, 0);
  User().SelectItem(*frame_->lstMain, selected);
  SendMessageW(list_, LB_SETTOPINDEX, static_cast<WPARAM>(RowOf("Lumbrel test 30")), 0);
  // A mark on every row: rebuilding the rows would drop them all.
  const auto count = static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) SendMessageW(list_, LB_SETITEMDATA, i, 1000 + i);
  const auto top = SendMessageW(list_, LB_GETTOPINDEX, 0, 0);
  const auto rows = WindowRows();

  // Ten ticks as the timer gives them, one real one among them.
  User().Wait(1100);
  for (int tick = 1; tick < 10; ++tick) {
    frame_->Timer1->NativeTimer();
    User().Pump();
  }

  EXPECT_EQ(SendMessageW(list_, LB_GETTOPINDEX, 0, 0), top);
  EXPECT_EQ(SendMessageW(list_, LB_GETCURSEL, 0, 0), selected);
  EXPECT_EQ(frame_->lstMain->ItemIndex(), selected);
  EXPECT_EQ(WindowRows(), rows);

  // A change rebuilds the rows, and the selection follows its entry.
  AddProgram(RegistryView::Native, "Lumbrel.-new", "Lumbrel test new");
  frame_->Timer1->NativeTimer();
  User().Pump();
  EXPECT_NE(WindowRows(), rows);
  EXPECT_EQ(SendMessageW(list_, LB_GETCURSEL, 0, 0), RowOf("Lumbrel test 45"));
}

// What the probe program wrote when it ran: "show=<n>" and its command line;
// empty when it has not run within ten seconds.
std::string ProbeReport(UiDriver& user, const std::wstring& probe) {
  const std::wstring report = probe + L".txt";
  for (int waited = 0; waited < 10000; waited += 100) {
    if (FILE* file = _wfopen(report.c_str(), L"rb")) {
      std::string content;
      char buffer[512];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        content.append(buffer, n);
      std::fclose(file);
      return content;
    }
    user.Wait(100);
  }
  return {};
}

TEST_F(DeleteProgramFrameWindows, TheSystemStartsAnExpandedCommandAndAMissingOneIsNamed) {
  testsupport::TempFolder folder;
  const std::string place = folder.File("папка с пробелом") + "\\";
  ASSERT_TRUE(CreateDirectoryW(text::Widen(place).c_str(), nullptr));
  const std::wstring probe = text::Widen(place) + L"LumbrelShellProbe.exe";
  ASSERT_TRUE(CopyFileW((testsupport::ExecutableFolder() + L"LumbrelShellProbe.exe").c_str(),
                        probe.c_str(), TRUE));
  const testsupport::ScopedVariable variable("LUMBREL_TEST_PLACE", place.c_str());
  auto addExpandable = [](const std::string& name, const std::string& command) {
    platform::TRegistry registry;
    registry.SetRootKey(RegistryRoot::LocalMachine);
    registry.OpenKeyForWriting(EntryKey(name));
    registry.WriteString("DisplayName", "Lumbrel test " + name);
    registry.WriteExpandString("UninstallString", command);
  };
  addExpandable("runs", "\"%LUMBREL_TEST_PLACE%LumbrelShellProbe.exe\" /uninstall");
  addExpandable("missing", "\"%LUMBREL_TEST_PLACE%missing.exe\" /x");
  Show();
  const platform::ScopedShell system(platform::SystemShell());

  User().SelectItem(*frame_->lstMain, RowOf("Lumbrel test runs"));
  User().Click(*frame_->bbDelete);
  EXPECT_EQ(ProbeReport(User(), probe),
            "show=5\n\"" + place + "LumbrelShellProbe.exe\" /uninstall");  // SW_SHOW
  EXPECT_TRUE(User().MessageBoxesSeen().empty());

  User().AnswerNextMessageBox(ui::idOk);
  User().SelectItem(*frame_->lstMain, RowOf("Lumbrel test missing"));
  User().Click(*frame_->bbDelete);
  ASSERT_EQ(User().MessageBoxesSeen().size(), 1u);
  EXPECT_EQ(User().MessageBoxesSeen()[0].text,
            "Не удалось запустить программу удаления \"Lumbrel test missing\":\n\"" + place +
                "missing.exe\" /x");
}

bool InWow64Prefix() { return std::getenv("LUMBREL_WOW64") != nullptr; }

// The test's entry, of the same name in both views, removed from both afterwards.
struct EntryInBothViews {
  static constexpr char kName[] = "Lumbrel.Wow64";
  ~EntryInBothViews() {
    for (RegistryView view : {RegistryView::Native, RegistryView::Redirected32}) {
      (void)platform::RegistryViewStore(view).DeleteKey(RegistryRoot::LocalMachine,
                                                        EntryKey(kName));
    }
  }
};

TEST_F(DeleteProgramFrameWindows, Wow64EntriesOfBothViewsAreListedAndRemovedFromTheirOwn) {
  if (!InWow64Prefix()) GTEST_SKIP() << "only a 64-bit prefix keeps the redirected view";
  ASSERT_EQ(platform::RegistryViews().size(), 2u);
  EntryInBothViews removed;
  AddProgram(RegistryView::Native, EntryInBothViews::kName, "Lumbrel test 64-bit");
  AddProgram(RegistryView::Redirected32, EntryInBothViews::kName, "Lumbrel test 32-bit");
  Show();
  const int native = RowOf("Lumbrel test 64-bit");
  const int redirected = RowOf("Lumbrel test 32-bit");
  ASSERT_GE(native, 0);
  ASSERT_GE(redirected, 0);
  EXPECT_LT(native, redirected) << "the native view comes first";
  EXPECT_EQ(frame_->Programs().at(static_cast<size_t>(redirected)).View,
            RegistryView::Redirected32);

  User().SelectItem(*frame_->lstMain, redirected);
  User().Click(*frame_->bbDeleteList);

  EXPECT_LT(RowOf("Lumbrel test 32-bit"), 0);
  EXPECT_GE(RowOf("Lumbrel test 64-bit"), 0);
  auto key = [](RegistryView view) {
    return platform::RegistryViewStore(view).OpenKey(
        RegistryRoot::LocalMachine, EntryKey(EntryInBothViews::kName), false, true);
  };
  EXPECT_EQ(key(RegistryView::Redirected32), nullptr);
  EXPECT_NE(key(RegistryView::Native), nullptr);
}

TEST_F(DeleteProgramFrameWindows, Wow64TheUsersEntriesAreListedOnce) {
  if (!InWow64Prefix()) GTEST_SKIP() << "only a 64-bit prefix keeps the redirected view";
  AddProgram(RegistryView::Native, "Lumbrel.User", "Lumbrel test user", RegistryRoot::CurrentUser);
  Show();
  int rows = 0;
  for (const std::string& row : frame_->lstMain->Items().Vector())
    rows += row == "Lumbrel test user";
  EXPECT_EQ(rows, 1) << "the user's key is one in both views";
}

}  // namespace
}  // namespace uitest
