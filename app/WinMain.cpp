// Process entry: one instance at a time, then the main window until it closes.
#include <windows.h>

#include "app/AppInfo.h"
#include "platform/Library.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace {

constexpr int kDesignClientWidth = 498;
constexpr int kDesignClientHeight = 356;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND CreateMainWindow(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, L"MAINICON");
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"TMainForm";
  RegisterClassExW(&windowClass);

  constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, kDesignClientWidth, kDesignClientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const std::wstring caption = text::Widen(app::kApplicationTitle);
  return CreateWindowExW(0, windowClass.lpszClassName, caption.c_str(), style, CW_USEDEFAULT,
                         CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                         nullptr, nullptr, instance, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  // Before anything loads a DLL by name: none may come from the program's folder.
  platform::SetSafeDllSearchOrder();
  platform::SingleInstance marker(app::kSemaphoreName);
  if (!marker.IsFirst()) {
    platform::Beep(3000, 100);
    return 0;
  }
  HWND window = CreateMainWindow(instance);
  if (!window) return 0;
  ShowWindow(window, showCommand);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
