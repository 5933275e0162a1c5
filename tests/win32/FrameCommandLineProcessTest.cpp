// The real program started for a frame (as it starts itself again with an
// administrator's rights): it waits for the instance before it to end, then
// opens on the frame the command line names.
#include <windows.h>
#include <gtest/gtest.h>

#include "ProgramTitle.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "TestSupport.h"
#include "platform/Text.h"

namespace {

TEST(FrameCommandLineProcess, StartedForAFrameItWaitsForTheOneBeforeAndOpensOnThatFrame) {
  uitest::SavedProgramKey savedKey;
  testsupport::TempFolder folder;
  const std::wstring program = text::Widen(folder.Path()) + L"Lumbrel.exe";
  ASSERT_TRUE(CopyFileW((testsupport::ExecutableFolder() + L"Lumbrel.exe").c_str(), program.c_str(),
                        FALSE));
  testsupport::ChildProcess before(program);
  ASSERT_TRUE(before.Started());
  const HWND first = testsupport::WaitForWindow(before.Id(), testsupport::WideMainTitle(), 20000);
  ASSERT_NE(first, nullptr);

  testsupport::ChildProcess after(program, L"/frame \"Меню \\\"Пуск\\\"\"");
  ASSERT_TRUE(after.Started());
  const std::wstring caption = testsupport::WideMainCaption("Меню \"Пуск\"");
  EXPECT_EQ(testsupport::WaitForWindow(after.Id(), caption, 1500), nullptr);
  EXPECT_TRUE(after.Running()) << "it waits rather than beep and end";

  PostMessageW(first, WM_CLOSE, 0, 0);
  EXPECT_EQ(before.WaitForExit(10000), 0);
  const HWND second = testsupport::WaitForWindow(after.Id(), caption, 20000);
  ASSERT_NE(second, nullptr);
  PostMessageW(second, WM_CLOSE, 0, 0);
  EXPECT_EQ(after.WaitForExit(10000), 0);
}

}  // namespace
