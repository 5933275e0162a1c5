#include "ui/win32/Window.h"

#include <windowsx.h>

#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/Text.h"
#include "ui/Dispatch.h"
#include "ui/Forms.h"
#include "ui/win32/Win32Backend.h"

namespace ui::win32 {

namespace {

// The peer of each window of ours. Looked up for nearly every message; a
// window property would cost a request to the window server each time
// under Wine.
std::unordered_map<HWND, NativeWindow*>& Peers() {
  static std::unordered_map<HWND, NativeWindow*> peers;
  return peers;
}
UINT_PTR nextChildId = 1000;

using FontKey = std::tuple<std::string, int, bool, bool, int>;

struct DisposedArea {
  HWND parent;
  RECT area;
};

std::vector<DisposedArea>& DisposedAreas() {
  static std::vector<DisposedArea> areas;
  return areas;
}

// The fonts live as long as the process: windows of every backend instance
// may hold them.
std::map<FontKey, Font>& Fonts() {
  static std::map<FontKey, Font> fonts;
  return fonts;
}

}  // namespace

int DpiOf(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow && window) {
    if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
  }
  const ScreenDc screen(GetDC(nullptr));
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  return dpi > 0 ? dpi : metrics::kDesignDpi;
}

HFONT FontFor(const TFont& font, int dpi) {
  const FontKey key{font.Name(), font.Size(), font.Bold(), font.Underline(), dpi};
  auto& fonts = Fonts();
  if (auto found = fonts.find(key); found != fonts.end()) return found->second.get();
  LOGFONTW description{};
  description.lfHeight = -MulDiv(font.Size(), dpi, 72);
  description.lfWeight = font.Bold() ? FW_BOLD : FW_NORMAL;
  description.lfUnderline = font.Underline() ? TRUE : FALSE;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfQuality = DEFAULT_QUALITY;
  const std::wstring face = text::Widen(font.Name());
  wcsncpy(description.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  return fonts.emplace(key, Font(CreateFontIndirectW(&description))).first->second.get();
}

std::wstring WindowText(const std::string& text) {
  std::wstring wide = text::Widen(text);
  std::wstring result;
  result.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] == L'\n' && (i == 0 || wide[i - 1] != L'\r')) result += L'\r';
    result += wide[i];
  }
  return result;
}

COLORREF ColorOf(TColor color) { return static_cast<COLORREF>(color & 0xFFFFFF); }

std::string TextOfWindow(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text::Narrow(text);
}

void SetStyleBits(HWND window, DWORD mask, DWORD bits) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const DWORD updated = (style & ~mask) | (bits & mask);
  if (updated == style) return;
  SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(updated));
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window, nullptr, TRUE);
}

void FillFace(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

NativeWindow* NativeWindow::FromHandle(HWND window) {
  if (!window) return nullptr;
  const auto found = Peers().find(window);
  return found == Peers().end() ? nullptr : found->second;
}

NativeWindow::~NativeWindow() {
  // Gone already with the window of a container destroyed whole.
  if (handle_) DestroyNow();
}

void NativeWindow::DestroyNow() {
  HWND window = handle_;
  // Unbound first: the messages of the destruction must not reach an object
  // that is half destroyed.
  if (originalProc_) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc_));
    originalProc_ = nullptr;
  }
  Unbind(window);
  if (tooltip_) RemoveTool();
  handle_ = nullptr;
  DestroyWindow(window);
}

void NativeWindow::WindowGone() {
  // The form's tool tip outlives its controls: a tool left behind would grow
  // its list for good and could show this hint over a later window that
  // reuses the handle.
  if (tooltip_) RemoveTool();
  Unbind(handle_);
  originalProc_ = nullptr;
  handle_ = nullptr;
}

void NativeWindow::Bind() { Peers()[handle_] = this; }

void NativeWindow::Unbind(HWND window) {
  const auto found = Peers().find(window);
  if (found != Peers().end() && found->second == this) Peers().erase(found);
}

void NativeWindow::CreateChild(const wchar_t* className, DWORD style, DWORD exStyle,
                               bool withText) {
  TWinControl* parent = control_.Parent();
  HWND parentWindow = parent ? win32::Handle(*parent) : nullptr;
  style |= WS_CHILD | WS_CLIPSIBLINGS;
  if (control_.Visible()) style |= WS_VISIBLE;
  if (!control_.Enabled()) style |= WS_DISABLED;
  // By content: each unit may hold its own copy of the name's literal.
  const bool ownClass = wcscmp(className, kPanelClass) == 0 || wcscmp(className, kBevelClass) == 0;
  ownClass_ = ownClass;
  const RECT place = Placement(DpiOf(parentWindow));
  // The text goes with the creation: set afterwards, a button repaints and
  // an edit reports a change.
  const std::wstring text = withText ? WindowText(control_.Text()) : std::wstring();
  handle_ = CreateWindowExW(exStyle, className, text.c_str(), style, place.left, place.top,
                            place.right - place.left, place.bottom - place.top, parentWindow,
                            reinterpret_cast<HMENU>(nextChildId++), GetModuleHandleW(nullptr),
                            ownClass ? this : nullptr);
  if (!handle_) return;
  if (!ownClass) {
    Bind();
    originalProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
  }
  // A new window is painted whole anyway: the font needs no redraw of its own.
  SendFont(false);
  SyncHint();
}

void NativeWindow::CreateTopLevel(const wchar_t* className, DWORD style, DWORD exStyle,
                                  HWND owner) {
  handle_ =
      CreateWindowExW(exStyle, className, L"", style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr), this);
}

void NativeWindow::InitialSync() {
  {
    const FlagScope syncing(syncing_);
    SetWindowTextW(handle_, WindowText(control_.Text()).c_str());
  }
  SyncFont();
  SyncHint();
}

int NativeWindow::Dpi() const { return DpiOf(handle_); }
int NativeWindow::Scale(int value) const { return MulDiv(value, Dpi(), metrics::kDesignDpi); }
int NativeWindow::Unscale(int value) const { return MulDiv(value, metrics::kDesignDpi, Dpi()); }

RECT NativeWindow::Placement(int dpi) const {
  const TRect bounds = control_.BoundsRect();
  const int offset = control_.Parent() ? control_.Parent()->ScrollOffset() : 0;
  const auto scale = [dpi](int value) { return MulDiv(value, dpi, metrics::kDesignDpi); };
  // The offset is scaled on its own, as the frame scrolls its children's windows.
  const int left = scale(bounds.Left);
  const int top = scale(bounds.Top) - scale(offset);
  return {left, top, left + scale(bounds.Width()), top + scale(bounds.Height())};
}

void NativeWindow::SyncBounds() {
  const RECT place = Placement(Dpi());
  const FlagScope syncing(syncing_);
  SetWindowPos(handle_, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeWindow::SyncVisible() {
  if (ownClass_ && control_.Visible()) {
    // Our classes ignore WM_SHOWWINDOW, the one thing ShowWindow adds; the
    // erase of the window and its children waits for their paint instead
    // of running once now and again then.
    SetWindowPos(
        handle_, nullptr, 0, 0, 0, 0,
        SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DEFERERASE);
    return;
  }
  ShowWindow(handle_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
}

void NativeWindow::DestroyForDisposal() {
  if (!handle_ || !(GetWindowLongW(handle_, GWL_STYLE) & WS_CHILD)) return;
  // One destruction for the whole tree: the system takes the windows inside
  // along, where one by one each would cost as much as the lot. Hidden
  // first without a redraw: the parent is repainted where the window was
  // when this batch of messages is done.
  if (IsWindowVisible(handle_)) {
    HWND parent = GetParent(handle_);
    RECT area;
    GetWindowRect(handle_, &area);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    SetWindowPos(
        handle_, nullptr, 0, 0, 0, 0,
        SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    DisposedAreas().push_back({parent, area});
  }
  DestroyNow();
}

bool ExposeDisposedAreas() {
  std::vector<DisposedArea> areas;
  areas.swap(DisposedAreas());
  for (const DisposedArea& disposed : areas) {
    // A parent that went meanwhile has nothing left to show.
    if (!IsWindow(disposed.parent)) continue;
    // The children that came meanwhile are drawn already; a parent that
    // draws over its children has them drawn again.
    const bool clipsChildren = GetWindowLongW(disposed.parent, GWL_STYLE) & WS_CLIPCHILDREN;
    RedrawWindow(disposed.parent, &disposed.area, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | (clipsChildren ? 0 : RDW_ALLCHILDREN));
  }
  return !areas.empty();
}

void NativeWindow::SyncEnabled() { EnableWindow(handle_, control_.Enabled() ? TRUE : FALSE); }

void NativeWindow::SyncText() {
  {
    const FlagScope syncing(syncing_);
    SetWindowTextW(handle_, WindowText(control_.Text()).c_str());
  }
  InvalidateRect(handle_, nullptr, TRUE);
}

void NativeWindow::SyncFont() { SendFont(true); }

void NativeWindow::SendFont(bool redraw) {
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control_.Font(), Dpi())),
               redraw ? TRUE : FALSE);
}

void NativeWindow::RemoveTool() {
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = toolOwner_;
  tool.uId = reinterpret_cast<UINT_PTR>(handle_);
  SendMessageW(tooltip_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  tooltip_ = nullptr;
  toolOwner_ = nullptr;
}

void NativeWindow::SyncHint() {
  const bool wanted = control_.ShowHint() && !control_.Hint().empty();
  if (tooltip_) RemoveTool();
  if (!wanted) return;
  HWND tooltip = TooltipFor(handle_, true);
  if (!tooltip) return;
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  // Relayed by our procedures, not by a subclass of the tool tip's.
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = GetParent(handle_) ? GetParent(handle_) : handle_;
  tool.uId = reinterpret_cast<UINT_PTR>(handle_);
  std::wstring hint = WindowText(control_.Hint());
  tool.lpszText = hint.data();
  if (SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
    tooltip_ = tooltip;
    toolOwner_ = tool.hwnd;
  }
}

HBRUSH NativeWindow::OnControlColor(HDC dc) {
  if (control_.Font().Color() == clDefault) return nullptr;
  SetTextColor(dc, ColorOf(control_.Font().Color()));
  SetBkMode(dc, TRANSPARENT);
  return GetSysColorBrush(COLOR_BTNFACE);
}

bool NativeWindow::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

bool NativeWindow::Route(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      if (NativeWindow* child = FromHandle(reinterpret_cast<HWND>(lparam));
          child && child != this) {
        // The handler may destroy this window: nothing of it is touched after.
        child->OnCommand(HIWORD(wparam));
        result = 0;
        return true;
      }
      return false;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (NativeWindow* child = FromHandle(header->hwndFrom); child && child != this) {
        result = child->OnNotify(*header);
        return true;
      }
      return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      if (NativeWindow* child = FromHandle(reinterpret_cast<HWND>(lparam));
          child && child != this) {
        if (HBRUSH brush = child->OnControlColor(reinterpret_cast<HDC>(wparam))) {
          result = reinterpret_cast<LRESULT>(brush);
          return true;
        }
      }
      return false;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wparam) == handle_ && LOWORD(lparam) == HTCLIENT &&
          control_.Cursor() != crDefault) {
        SetCursor(LoadCursorW(nullptr, control_.Cursor() == crHandPoint ? IDC_HAND : IDC_WAIT));
        result = TRUE;
        return true;
      }
      return false;
    case WM_SETFOCUS:
      control_.NativeFocused();
      return false;
    // Ahead of the window's own procedure, so that an edit's standard menu
    // gives way; -1 comes from the keyboard, which shows the menu at the
    // control's corner.
    case WM_CONTEXTMENU: {
      if (!control_.PopupMenu()) return false;
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      if (lparam == -1) {
        at = {0, 0};
        ClientToScreen(handle_, &at);
      }
      control_.NativeContextMenu(at.x, at.y);
      result = 0;
      return true;
    }
    // Not every system turns the menu key into WM_CONTEXTMENU: the press
    // asks for it, the release is kept from asking twice.
    case WM_KEYDOWN:
      if (wparam != VK_APPS) return false;
      SendMessageW(handle_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle_), -1);
      return true;
    case WM_KEYUP:
      return wparam == VK_APPS;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      TShiftState shift = 0;
      if (wparam & MK_SHIFT) shift |= ssShift;
      if (wparam & MK_CONTROL) shift |= ssCtrl;
      control_.NativeMouseUp(message == WM_LBUTTONUP ? mbLeft : mbRight, shift,
                             Unscale(GET_X_LPARAM(lparam)), Unscale(GET_Y_LPARAM(lparam)));
      return false;
    }
    default:
      return false;
  }
}

LRESULT NativeWindow::CallOriginal(UINT message, WPARAM wparam, LPARAM lparam) {
  if (!originalProc_) return DefWindowProcW(handle_, message, wparam, lparam);
  return CallWindowProcW(originalProc_, handle_, message, wparam, lparam);
}

void NativeWindow::RelayToTooltip(UINT message, WPARAM wparam, LPARAM lparam) const {
  if (!tooltip_ || message < WM_MOUSEFIRST || message > WM_MOUSELAST) return;
  MSG relayed{};
  relayed.hwnd = handle_;
  relayed.message = message;
  relayed.wParam = wparam;
  relayed.lParam = lparam;
  SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

LRESULT CALLBACK NativeWindow::SubclassProc(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) noexcept {
  NativeWindow* self = FromHandle(window);
  // Unbound only once the window has its own procedure back.
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  // Kept: the handler may destroy the window and its peer.
  const WNDPROC original = self->originalProc_;
  if (message == WM_NCDESTROY) {
    self->WindowGone();
    return CallWindowProcW(original, window, message, wparam, lparam);
  }
  self->RelayToTooltip(message, wparam, lparam);
  LRESULT result = 0;
  bool handled = false;
  Dispatch([&] {
    handled = self->OnMessage(message, wparam, lparam, result) ||
              self->Route(message, wparam, lparam, result);
  });
  if (handled) return result;
  return CallWindowProcW(original, window, message, wparam, lparam);
}

LRESULT CALLBACK NativeWindow::OwnClassProc(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) noexcept {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    if (self) {
      self->handle_ = window;
      self->Bind();
    }
  }
  NativeWindow* self = FromHandle(window);
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    self->WindowGone();
    return DefWindowProcW(window, message, wparam, lparam);
  }
  if (message == WM_PAINT) {
    self->Paint();
    return 0;
  }
  self->RelayToTooltip(message, wparam, lparam);
  LRESULT result = 0;
  bool handled = false;
  Dispatch([&] {
    handled = self->OnMessage(message, wparam, lparam, result) ||
              self->Route(message, wparam, lparam, result);
  });
  if (handled) return result;
  return DefWindowProcW(window, message, wparam, lparam);
}

// The paint ends whatever the drawing throws, or the window would be asked
// to paint again at once.
void NativeWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(handle_, &paint);
  Dispatch([&] { OnPaint(dc, paint.rcPaint); });
  EndPaint(handle_, &paint);
}

void RegisterWindowClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = NativeWindow::OwnClassProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);

  windowClass.lpszClassName = kFormClass;
  windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  RegisterClassExW(&windowClass);

  windowClass.hIcon = nullptr;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpszClassName = kPanelClass;
  RegisterClassExW(&windowClass);

  windowClass.hbrBackground = nullptr;
  windowClass.lpszClassName = kBevelClass;
  RegisterClassExW(&windowClass);
}

HWND Handle(const TControl& control) {
  auto* window = dynamic_cast<NativeWindow*>(control.Peer());
  return window ? window->Handle() : nullptr;
}

TControl* ControlFromHandle(HWND window) {
  NativeWindow* native = NativeWindow::FromHandle(window);
  return native ? &native->Control() : nullptr;
}

}  // namespace ui::win32
