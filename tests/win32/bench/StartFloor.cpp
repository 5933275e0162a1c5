// The floor of the program's start: a bare program that shows the same
// first window as the main window (a 498 x 356 client area with a menu bar,
// a tree of 21 nodes, a status strip with a clock, the same manifest) with
// nothing behind it, and runs until it is closed. It writes the program's
// phase marks where they apply.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>

#include "app/AppInfo.h"
#include "platform/PhaseMarks.h"
#include "platform/Text.h"

namespace {

constexpr int kClientWidth = 498;
constexpr int kClientHeight = 356;
constexpr int kTreeWidth = 181;
constexpr int kStripHeight = 29;
constexpr int kNodes = 21;

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HMENU FloorMenu() {
  HMENU bar = CreateMenu();
  HMENU properties = CreatePopupMenu();
  AppendMenuW(properties, MF_STRING, 1, L"Настройки\tF4");
  AppendMenuW(properties, MF_STRING, 2, L"Выход\tEsc");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(properties), L"Свойства");
  HMENU help = CreatePopupMenu();
  AppendMenuW(help, MF_STRING, 3, L"О программе");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"Помощь");
  return bar;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  platform::phases::Mark("process entry");
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = FloorProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"LumbrelStartFloor";
  RegisterClassExW(&windowClass);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT outer{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&outer, style, TRUE, 0);
  HWND window =
      CreateWindowExW(0, windowClass.lpszClassName, text::Widen(app::kApplicationTitle).c_str(),
                      style, CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                      outer.bottom - outer.top, nullptr, FloorMenu(), instance, nullptr);
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                           DEFAULT_QUALITY, 0, L"MS Sans Serif");

  HWND tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                                  TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                              0, 0, kTreeWidth, kClientHeight - kStripHeight, window, nullptr,
                              instance, nullptr);
  SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (int n = 0; n < kNodes; ++n) {
    std::wstring text = L"Фрейм " + std::to_wstring(n + 1);
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = text.data();
    SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
  }

  HWND strip = CreateWindowExW(WS_EX_STATICEDGE, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0,
                               kClientHeight - kStripHeight, kClientWidth, kStripHeight, window,
                               nullptr, instance, nullptr);
  HWND clock =
      CreateWindowExW(WS_EX_STATICEDGE, L"STATIC", L"12:00:00", WS_CHILD | WS_VISIBLE | SS_CENTER,
                      kClientWidth - 99, 2, 97, 25, strip, nullptr, instance, nullptr);
  SendMessageW(clock, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  platform::phases::Mark("window built");
  ShowWindow(window, SW_SHOW);
  MSG message;
  bool idleBefore = false;
  for (;;) {
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // Painting comes before idleness, as in the program's loop.
      if (!std::exchange(idleBefore, true)) platform::phases::Mark("first paint");
      WaitMessage();
      continue;
    }
    if (message.message == WM_QUIT) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(font);
  return 0;
}
