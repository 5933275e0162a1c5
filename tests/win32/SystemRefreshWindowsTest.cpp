// The system's notification of a changed setting, as a window of another
// thread receives it: WM_SETTINGCHANGE with the section's name, told off
// the caller's thread, so that the caller goes on while it is delivered.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/SystemRefresh.h"
#include "platform/Text.h"

namespace {

std::wstring received;
int receivedCount = 0;

LRESULT CALLBACK ListeningProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTINGCHANGE) {
    const auto* text = reinterpret_cast<const wchar_t*>(lParam);
    // Other programs of the session may broadcast too: only ours is counted.
    if (wParam == 0 && text && std::wstring(text).rfind(L"LumbrelTest", 0) == 0) {
      received = text;
      ++receivedCount;
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(SystemRefreshWindows, ATopLevelWindowReceivesTheSectionNameOfTheBroadcast) {
  WNDCLASSW kind{};
  kind.lpfnWndProc = ListeningProc;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.lpszClassName = L"LumbrelSettingListener";
  ASSERT_TRUE(RegisterClassW(&kind));
  const HWND window = CreateWindowExW(0, kind.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10,
                                      nullptr, nullptr, kind.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  received.clear();
  receivedCount = 0;

  // This thread owns the window and sends nothing itself: the call returns
  // before the message can be delivered here, which only the pump below does.
  platform::SystemsOwnRefresh().BroadcastSettingChange("LumbrelTestDesktop");
  EXPECT_EQ(receivedCount, 0);
  for (int i = 0; i < 500 && receivedCount == 0; ++i) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  EXPECT_EQ(receivedCount, 1);
  EXPECT_EQ(text::Narrow(received), "LumbrelTestDesktop");

  DestroyWindow(window);
  UnregisterClassW(kind.lpszClassName, kind.hInstance);
}

}  // namespace
