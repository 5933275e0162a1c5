#include "ui/win32/Win32Backend.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/PhaseMarks.h"
#include "platform/Text.h"
#include "ui/Dispatch.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/MessageText.h"
#include "ui/win32/Forms.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

constexpr const wchar_t* kUtilityClass = L"LumbrelUtility";

Win32Backend* running = nullptr;

TShiftState KeyboardShift() {
  TShiftState shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

TForm* FormOfWindow(HWND window) {
  if (!window) return nullptr;
  return dynamic_cast<TForm*>(ControlFromHandle(GetAncestor(window, GA_ROOT)));
}

// How wide `text` really draws in the DC's font. Wine's measurement of a
// face it substitutes may fall short of what it draws (the right bar of "ы"
// was cut off), and any face may draw a glyph past its advance; so the text is
// drawn off screen, with room to spare, and its rightmost mark is found.
int DrawnWidth(HDC dc, const std::wstring& text, const RECT& measured) {
  const int width = measured.right + measured.right / 8 + 16;
  const int height = std::max<int>(1, measured.bottom);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const Bitmap bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return 0;
  HGDIOBJ old = SelectObject(dc, bitmap.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  RECT place{0, 0, width, height};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, DT_NOCLIP);
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  int right = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = width - 1; x >= right; --x) {
      if (pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF) {
        right = x + 1;
        break;
      }
    }
  }
  SelectObject(dc, old);
  return right;
}

// A run of text wider than most of the screen, as a long registry path is, is
// broken into lines: the box grows to the widest run and would leave the
// screen. Measured in the font the box draws with.
std::string MessageBoxText(const std::string& text) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return text;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Room is left for the icon and the box's margins.
  const int maxWidth = std::max<int>(200, (work.right - work.left) * 3 / 4);
  const Font font(CreateFontIndirectW(&metrics.lfMessageFont));
  const ScreenDc screenDc(GetDC(nullptr));
  HDC screen = screenDc.get();
  HGDIOBJ old = SelectObject(screen, font.get());
  const auto widthOf = [screen](std::string_view piece) {
    const std::wstring wide = text::Widen(std::string(piece));
    SIZE size{};
    GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &size);
    return static_cast<int>(size.cx);
  };
  std::string broken = BreakLongRuns(text, maxWidth, widthOf);
  SelectObject(screen, old);
  return broken;
}

// One monitor's work area into the list, the primary monitor first.
BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // TRUE goes on with the next monitor; one that gives no information is left out.
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& work = info.rcWork;
  auto& areas = *reinterpret_cast<std::vector<TRect>*>(data);
  const TRect area{work.left, work.top, work.right, work.bottom};
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    areas.insert(areas.begin(), area);
  } else {
    areas.push_back(area);
  }
  return TRUE;
}

}  // namespace

Win32Backend::Win32Backend() {
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterWindowClasses();
  WNDCLASSEXW utilityClass{};
  utilityClass.cbSize = sizeof utilityClass;
  utilityClass.lpfnWndProc = UtilityProc;
  utilityClass.hInstance = GetModuleHandleW(nullptr);
  utilityClass.lpszClassName = kUtilityClass;
  RegisterClassExW(&utilityClass);
  // A child of HWND_MESSAGE is never shown or enumerated, yet gets posted messages and timers.
  utility_ = CreateWindowExW(0, kUtilityClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  running = this;
}

Win32Backend::~Win32Backend() {
  if (running == this) running = nullptr;
  DestroyWindow(utility_);
}

void Win32Backend::RunLoop(TForm* modal) {
  std::vector<HWND> disabled;
  if (modal) disabled = DisableOtherForms(*modal);
  for (;;) {
    if (modal ? modal->ModalEnded() : Application->Terminated()) break;
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        Application->Terminate();
        continue;
      }
      Deliver(message);
      continue;
    }
    // A true result sends the loop back to the queue before any idle work.
    if (ExposeDisposedAreas()) continue;
    // Painting comes before idleness: the first idle of the program's loop
    // is its first window drawn whole.
    static bool idleBefore = false;
    // Modal loops stop at the first test and leave idleBefore alone, so the mark is set once, by
    // the main loop.
    if (!modal && !std::exchange(idleBefore, true)) platform::phases::Mark("first paint");
    bool done = true;
    Application->DoIdle(done);
    const bool ending = modal ? modal->ModalResult() != mrNone : false;
    // DoIdle may have set a modal result, asked for more idle time or ended the program; sleeping
    // then would hold that up until the next message.
    if (done && !ending && !Application->Terminated()) WaitMessage();
  }
  // Enabled again before the modal form hides, so that the activation
  // goes back to its owner.
  for (HWND window : disabled) EnableWindow(window, TRUE);
}

void Win32Backend::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      Application->Terminate();
      break;
    }
    Deliver(message);
  }
  // Painted by the next batch: what the program builds until then in a
  // destroyed container's place is drawn once.
  ExposeDisposedAreas();
}

// WM_NULL does nothing when dispatched, but its arrival ends WaitMessage, so RunLoop takes another
// round.
void Win32Backend::WakeUp() { PostMessageW(utility_, WM_NULL, 0, 0); }

int Win32Backend::ShowMessageBox(const std::string& text, const std::string& caption,
                                 unsigned flags) {
  HWND owner = GetActiveWindow();
  return MessageBoxW(owner, WindowText(MessageBoxText(text)).c_str(), text::Widen(caption).c_str(),
                     flags | (owner ? 0 : MB_TASKMODAL));
}

TSize Win32Backend::ScreenSize() {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

std::vector<TRect> Win32Backend::MonitorWorkAreas() {
  std::vector<TRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  if (areas.empty()) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    areas.push_back({work.left, work.top, work.right, work.bottom});
  }
  return areas;
}

TSize Win32Backend::MeasureText(const TFont& font, std::string_view text) {
  const MemoryDc memory(CreateCompatibleDC(nullptr));
  HDC dc = memory.get();
  HGDIOBJ old = SelectObject(dc, FontFor(font, metrics::kDesignDpi));
  std::wstring wide = WindowText(std::string(text));
  RECT rect{0, 0, 0, 0};
  if (wide.empty()) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    rect.bottom = metrics.tmHeight;
  } else {
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect, DT_CALCRECT | DT_NOCLIP);
    rect.right = std::max<LONG>(rect.right, DrawnWidth(dc, wide, rect));
  }
  SelectObject(dc, old);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

int Win32Backend::ScrollBarWidth() {
  return MulDiv(GetSystemMetrics(SM_CXVSCROLL), metrics::kDesignDpi, DpiOf(nullptr));
}

void Win32Backend::HintHidePauseChanged() {
  if (!Screen) return;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    if (auto* window = dynamic_cast<FormWindow*>(Screen->Forms(i)->Peer())) {
      window->UpdateTooltipDelay();
    }
  }
}

UINT_PTR Win32Backend::AddTimer(TTimer* timer) {
  // Only gives out an id; no SetTimer call is made here. Ids count up and are not reused, so a
  // WM_TIMER still queued after RemoveTimer finds no entry.
  timers_[nextTimer_] = timer;
  return nextTimer_++;
}

void Win32Backend::RemoveTimer(UINT_PTR id) {
  KillTimer(utility_, id);
  timers_.erase(id);
}

LRESULT CALLBACK Win32Backend::UtilityProc(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) noexcept {
  if (message == WM_TIMER && running) {
    if (auto found = running->timers_.find(wparam); found != running->timers_.end()) {
      // The handler may remove its own timer, so found must not be used after this call.
      found->second->NativeTimer();
    }
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Keys first go to the form (shortcuts, Tab, Enter, Esc); the dialog
// manager then handles arrows and mnemonics.
void Win32Backend::Deliver(MSG& message) {
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
    if (TForm* form = FormOfWindow(message.hwnd)) {
      if (form->NativeKeyDown(static_cast<TKey>(message.wParam), KeyboardShift())) return;
    }
  }
  if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
    if (FormOfWindow(message.hwnd)) {
      // IsDialogMessageW has already translated and dispatched a message it returns TRUE for;
      // sending it on would process it twice.
      if (IsDialogMessageW(GetAncestor(message.hwnd, GA_ROOT), &message)) return;
    }
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

std::vector<HWND> Win32Backend::DisableOtherForms(TForm& modal) {
  std::vector<HWND> disabled;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TForm* form = Screen->Forms(i);
    HWND window = Handle(*form);
    // Forms already disabled are not listed, so nested modal loops undo only their own work: if B
    // disabled A and C then disables B, closing C enables B while A stays disabled.
    if (form == &modal || !window || !IsWindowVisible(window) || !IsWindowEnabled(window)) {
      continue;
    }
    EnableWindow(window, FALSE);
    disabled.push_back(window);
  }
  return disabled;
}

std::unique_ptr<Backend> CreateBackend() { return std::make_unique<Win32Backend>(); }

}  // namespace ui::win32
