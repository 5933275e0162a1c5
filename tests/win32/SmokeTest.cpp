// Starts the real Lumbrel.exe as a separate process, as a user would.
#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "TestSupport.h"

namespace {

const std::wstring kCaption = L"Lumbrel 3.06";

TEST(Smoke, SecondStartEndsAtOnceAndTheFirstClosesWithCodeZero) {
  // The program saves its window state on closing.
  uitest::SavedProgramKey savedKey;
  testsupport::TempFolder folder;
  const std::wstring program = folder.Path() + L"Lumbrel.exe";
  ASSERT_TRUE(CopyFileW((testsupport::ExecutableFolder() + L"Lumbrel.exe").c_str(),
                        program.c_str(), FALSE));

  testsupport::ChildProcess first(program);
  ASSERT_TRUE(first.Started());
  HWND mainWindow = testsupport::WaitForWindow(first.Id(), kCaption, 20000);
  ASSERT_NE(mainWindow, nullptr) << "no main window captioned Lumbrel 3.06";

  RECT client{};
  GetClientRect(mainWindow, &client);
  EXPECT_EQ(client.right, 498);
  EXPECT_EQ(client.bottom, 356);

  testsupport::ChildProcess second(program);
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.WaitForExit(10000), 0);
  EXPECT_TRUE(first.Running());
  EXPECT_EQ(testsupport::CountWindows(second.Id(), kCaption), 0);
  EXPECT_EQ(testsupport::CountWindows(first.Id(), kCaption), 1);

  PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(first.WaitForExit(10000), 0);
}

}  // namespace
