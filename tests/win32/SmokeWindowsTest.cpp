// Starts the real Lumbrel.exe as a separate process, as a user would.
#include <windows.h>
#include <gtest/gtest.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>

#include "ProgramTitle.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "TestSupport.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

// The message boxes' caption, and the main window's.
const std::wstring kCaption = testsupport::WideTitle();
const std::wstring kMainCaption = testsupport::WideMainTitle();

TEST(Smoke, SecondStartEndsAtOnceAndTheFirstClosesWithCodeZero) {
  // The program saves its window state on closing.
  uitest::SavedProgramKey savedKey;
  testsupport::TempFolder folder;
  const std::wstring program = text::Widen(folder.Path()) + L"Lumbrel.exe";
  ASSERT_TRUE(CopyFileW((testsupport::ExecutableFolder() + L"Lumbrel.exe").c_str(), program.c_str(),
                        FALSE));

  testsupport::ChildProcess first(program);
  ASSERT_TRUE(first.Started());
  HWND mainWindow = testsupport::WaitForWindow(first.Id(), kMainCaption, 20000);
  ASSERT_NE(mainWindow, nullptr) << "no main window captioned " << testsupport::Title();

  RECT client{};
  GetClientRect(mainWindow, &client);
  EXPECT_EQ(client.right, 498);
  EXPECT_EQ(client.bottom, 356);

  testsupport::ChildProcess second(program);
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.WaitForExit(10000), 0);
  EXPECT_TRUE(first.Running());
  EXPECT_EQ(testsupport::CountWindows(second.Id(), kMainCaption), 0);
  EXPECT_EQ(testsupport::CountWindows(first.Id(), kMainCaption), 1);

  PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(first.WaitForExit(10000), 0);
}

struct WindowSearch {
  DWORD processId;
  const wchar_t* windowClass;
  const std::wstring& caption;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[64];
  wchar_t text[256];
  GetClassNameW(window, name, 64);
  const int length = GetWindowTextW(window, text, 256);
  if (owner == search.processId && IsWindowVisible(window) &&
      std::wstring(name) == search.windowClass && std::wstring(text, length) == search.caption) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

// The visible window of the process with this class and caption, or null.
HWND VisibleWindow(DWORD processId, const wchar_t* windowClass, const std::wstring& caption) {
  WindowSearch search{processId, windowClass, caption, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForVisibleWindow(DWORD processId, const wchar_t* windowClass, const std::wstring& caption,
                          DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    if (HWND window = VisibleWindow(processId, windowClass, caption)) return window;
    if (GetTickCount64() > deadline) return nullptr;
    Sleep(20);
  }
}

// A 1 KB database whose frames each list the next one twice: 262143 nodes.
TEST(Smoke, ADamagedDatabaseStartsAtOnceWithTheFirstTenThousandFramesAndOneMessage) {
  uitest::SavedProgramKey savedKey;
  testsupport::TempFolder folder;
  const std::wstring program = text::Widen(folder.Path()) + L"Lumbrel.exe";
  ASSERT_TRUE(CopyFileW((testsupport::ExecutableFolder() + L"Lumbrel.exe").c_str(), program.c_str(),
                        FALSE));
  ASSERT_TRUE(CreateDirectoryW((text::Widen(folder.Path()) + L"ini").c_str(), nullptr));
  std::string database = testsupport::CurrentMainHeader() + "Frames=1\r\nFrame0=F0\r\n\r\n";
  for (int n = 0; n < 17; ++n) {
    const std::string next = std::to_string(n + 1);
    database.append("[F").append(std::to_string(n)).append("]\r\nTitle=Frame\r\nFrames=2\r\n");
    database.append("Frame0=F").append(next).append("\r\nFrame1=F").append(next).append("\r\n\r\n");
  }
  ASSERT_LT(database.size(), 1500u);
  platform::WriteFileAtomically(folder.Path() + "ini\\Lumbrel.ini", database);

  const ULONGLONG started = GetTickCount64();
  testsupport::ChildProcess lumbrel(program);
  ASSERT_TRUE(lumbrel.Started());
  HWND box = WaitForVisibleWindow(lumbrel.Id(), L"#32770", kCaption, 20000);
  ASSERT_NE(box, nullptr) << "no message";
  const ULONGLONG shown = GetTickCount64() - started;
  // A fresh process under Wine takes its time too; the tree itself is
  // timed in-process. Before the limit the start took half a minute.
  EXPECT_LT(shown, 5000u);
  wchar_t text[1024];
  GetDlgItemTextW(box, 0xFFFF, text, 1024);
  EXPECT_EQ(text::Narrow(text),
            "База данных содержит больше фреймов, чем можно показать: показаны первые 10000.");
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);

  HWND mainWindow = WaitForVisibleWindow(lumbrel.Id(), L"LumbrelForm", kMainCaption, 20000);
  ASSERT_NE(mainWindow, nullptr);
  HWND tree = FindWindowExW(mainWindow, nullptr, WC_TREEVIEWW, nullptr);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 10000);
  EXPECT_EQ(VisibleWindow(lumbrel.Id(), L"#32770", kCaption), nullptr) << "a second message";

  PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(lumbrel.WaitForExit(10000), 0);
}

}  // namespace
