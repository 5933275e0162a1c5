// The real Lumbrel.exe when the system's session ends (log off, restart):
// the system asks, tells the main window that the session ends, and then
// ends the process without a close. What closing keeps must be kept by then.
#include <windows.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ProgramTitle.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "TestSupport.h"
#include "UiDriver.h"
#include "core/RegistryKeys.h"
#include "forms/WindowState.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace {

std::optional<int> StoredInteger(const std::string& key, const char* name) {
  platform::TRegistry registry;
  if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(name)) return std::nullopt;
  return registry.ReadInteger(name);
}

// A test's own window system, for the screen the resolution key is named by.
class EndSessionProcess : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(CopyFileW((testsupport::ExecutableFolder() + L"Lumbrel.exe").c_str(),
                          program_.c_str(), FALSE));
    platform::TRegistry registry;
    (void)registry.DeleteKey(core::kProgramKey);
  }

  uitest::SavedProgramKey savedProgramKey_;
  testsupport::TempFolder folder_;
  const std::wstring program_ = text::Widen(folder_.Path()) + L"Lumbrel.exe";
};

TEST_F(EndSessionProcess, TheWindowStateIsSavedBeforeTheSystemEndsTheProcess) {
  testsupport::ChildProcess lumbrel(program_);
  ASSERT_TRUE(lumbrel.Started());
  HWND window = testsupport::WaitForWindow(lumbrel.Id(), testsupport::WideMainTitle(), 20000);
  ASSERT_NE(window, nullptr);
  const ULONGLONG deadline = GetTickCount64() + 20000;
  while (!IsWindowVisible(window) && GetTickCount64() < deadline) Sleep(10);
  // Where the user left it.
  ASSERT_TRUE(SetWindowPos(window, nullptr, 123, 77, 610, 420, SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_EQ(StoredInteger(forms::ResolutionKey(), "Left"), std::nullopt);

  DWORD_PTR allowed = 0;
  ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL,
                                  10000, &allowed));
  EXPECT_TRUE(allowed) << "the program lets the session end";
  DWORD_PTR ignored = 0;
  ASSERT_TRUE(SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL,
                                  10000, &ignored));
  // The system ends the process now, without a close.
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, lumbrel.Id());
  ASSERT_NE(process, nullptr);
  TerminateProcess(process, 1);
  WaitForSingleObject(process, 10000);
  CloseHandle(process);

  EXPECT_EQ(StoredInteger(forms::ResolutionKey(), "Left"), 123);
  EXPECT_EQ(StoredInteger(forms::ResolutionKey(), "Top"), 77);
  EXPECT_EQ(StoredInteger(forms::ResolutionKey(), "Width"), 610);
  EXPECT_EQ(StoredInteger(forms::ResolutionKey(), "Height"), 420);
  EXPECT_TRUE(StoredInteger(forms::ResolutionKey(), "Splitter").has_value());
  EXPECT_EQ(StoredInteger(core::kProgramKey, "Selected"), 0);
}

TEST_F(EndSessionProcess, AProcessThatOutlivesTheSessionsEndEndsAsAfterAClose) {
  testsupport::ChildProcess lumbrel(program_);
  ASSERT_TRUE(lumbrel.Started());
  HWND window = testsupport::WaitForWindow(lumbrel.Id(), testsupport::WideMainTitle(), 20000);
  ASSERT_NE(window, nullptr);
  DWORD_PTR result = 0;
  ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &result));
  ASSERT_TRUE(SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 10000, &result));
  EXPECT_EQ(lumbrel.WaitForExit(10000), 0);
  EXPECT_TRUE(StoredInteger(forms::ResolutionKey(), "Left").has_value());
}

TEST_F(EndSessionProcess, ASessionEndThatIsCalledOffLeavesTheProgramRunning) {
  testsupport::ChildProcess lumbrel(program_);
  ASSERT_TRUE(lumbrel.Started());
  HWND window = testsupport::WaitForWindow(lumbrel.Id(), testsupport::WideMainTitle(), 20000);
  ASSERT_NE(window, nullptr);
  DWORD_PTR result = 0;
  ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &result));
  // Another program said no: the session goes on.
  ASSERT_TRUE(SendMessageTimeoutW(window, WM_ENDSESSION, FALSE, 0, SMTO_NORMAL, 10000, &result));
  Sleep(300);
  EXPECT_TRUE(lumbrel.Running());
  EXPECT_TRUE(IsWindowVisible(window));
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(lumbrel.WaitForExit(10000), 0);
}

}  // namespace
