#include "ui/win32/Forms.h"

#include "platform/Text.h"
#include "ui/Dispatch.h"
#include "ui/win32/Win32Backend.h"

namespace ui::win32 {

namespace {

RECT WindowBounds(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

BOOL AdjustForDpi(RECT* rect, DWORD style, DWORD exStyle, int dpi, BOOL menu) {
  using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  // Only newer Windows has this function, so it is looked up at run time. The fallback cannot take
  // the DPI and measures for the system's own.
  static const auto adjustForDpi = reinterpret_cast<AdjustFunction>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (adjustForDpi) return adjustForDpi(rect, style, menu, exStyle, static_cast<UINT>(dpi));
  return AdjustWindowRectEx(rect, style, menu, exStyle);
}

TScrollCode ScrollCodeOf(WORD request) {
  switch (request) {
    case SB_LINEUP:
      return scLineUp;
    case SB_LINEDOWN:
      return scLineDown;
    case SB_PAGEUP:
      return scPageUp;
    case SB_PAGEDOWN:
      return scPageDown;
    case SB_TOP:
      return scTop;
    case SB_BOTTOM:
      return scBottom;
    // Both thumb requests end up here; OnMessage supplies their position separately.
    default:
      return scTrack;
  }
}

class FrameWindow : public WindowPeer<FramePeer> {
 public:
  explicit FrameWindow(TFrame& frame) : WindowPeer(frame), frame_(frame) {
    CreateChild(kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
    // With the current position as the previous one the distance is 0: this sets up the bar
    // without scrolling.
    ScrollChanged(frame.ScrollPosition());
  }
  void AppearanceChanged() override { InvalidateRect(handle_, nullptr, TRUE); }

  void ScrollChanged(int previousPosition) override {
    const bool visible = frame_.ScrollBarVisible();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (visible) {
      info.nMax = Scale(frame_.ContentSize().Height) - 1;
      info.nPage = static_cast<UINT>(Scale(frame_.ClientHeight()));
      info.nPos = Scale(frame_.ScrollPosition());
    }
    // The bar's own messages are many while a frame fills: only changes go out.
    if (visible != shown_ || info.nMax != told_.nMax || info.nPage != told_.nPage ||
        info.nPos != told_.nPos) {
      {
        const FlagScope syncing(syncing_);
        if (visible != shown_) ShowScrollBar(handle_, SB_VERT, visible ? TRUE : FALSE);
        if (visible) SetScrollInfo(handle_, SB_VERT, &info, TRUE);
      }
      shown_ = visible;
      told_ = info;
    }
    const int distance = Scale(previousPosition) - Scale(frame_.ScrollPosition());
    if (distance != 0) {
      // The children's windows move with the picture: nothing is repainted
      // but the strip that comes into view.
      ScrollWindowEx(handle_, 0, distance, nullptr, nullptr, nullptr, nullptr,
                     SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    }
  }

  void OnPaint(HDC dc, const RECT& dirty) override {
    FillRect(dc, &dirty, GetSysColorBrush(COLOR_BTNFACE));
  }

  bool OnMessage(UINT message, WPARAM wparam, LPARAM, LRESULT& result) override {
    switch (message) {
      case WM_ERASEBKGND:
        result = 1;
        return true;
      case WM_VSCROLL: {
        const WORD request = LOWORD(wparam);
        if (request == SB_ENDSCROLL) return true;
        int position = 0;
        if (request == SB_THUMBTRACK || request == SB_THUMBPOSITION) {
          SCROLLINFO info{};
          info.cbSize = sizeof info;
          // The message itself carries only 16 bits of the thumb's position, too few for tall
          // content; nTrackPos has the full value.
          info.fMask = SIF_TRACKPOS;
          GetScrollInfo(handle_, SB_VERT, &info);
          position = Unscale(info.nTrackPos);
        }
        frame_.NativeScroll(ScrollCodeOf(request), position);
        result = 0;
        return true;
      }
      case WM_MOUSEWHEEL:
        // Sent to the focused control, whose window passes it up to here; a
        // frame without a bar passes it on to its own parent.
        if (!frame_.NativeMouseWheel(GET_WHEEL_DELTA_WPARAM(wparam))) return false;
        result = 0;
        return true;
      default:
        return false;
    }
  }

 private:
  TFrame& frame_;
  bool shown_ = false;
  SCROLLINFO told_{};
};

}  // namespace

FormWindow::FormWindow(TForm& form) : WindowPeer(form), form_(form) {
  HWND owner = nullptr;
  // Other forms are owned by the main form's window, so they stay above it and are hidden when it
  // is minimized. The main form, and forms made before it is known, get no owner.
  if (Application && Application->MainForm() && Application->MainForm() != &form) {
    owner = win32::Handle(*Application->MainForm());
  }
  CreateTopLevel(kFormClass, Style(), ExStyle(), owner);
  // Read before InitialSync can move the window: PlaceOnFirstShow needs the place it had on
  // creation for poDefaultPosOnly.
  const RECT placed = WindowBounds(handle_);
  systemPlace_ = {placed.left, placed.top};
  InitialSync();
}

DWORD FormWindow::Style() const {
  const TBorderIcons icons = form_.BorderIcons();
  DWORD style = WS_CLIPCHILDREN;
  switch (form_.BorderStyle()) {
    case bsNone:
      return style | WS_POPUP;
    case bsSizeable:
      style |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;
      break;
    case bsSingle:
      style |= WS_OVERLAPPED | WS_CAPTION;
      break;
    case bsDialog:
      style |= WS_OVERLAPPED | WS_CAPTION | DS_MODALFRAME;
      break;
  }
  // Windows shows the minimize and maximize boxes only along with the system menu, so without
  // biSystemMenu the other icons have no effect.
  if (icons & biSystemMenu) {
    style |= WS_SYSMENU;
    if (form_.BorderStyle() != bsDialog) {
      if (icons & biMinimize) style |= WS_MINIMIZEBOX;
      if (icons & biMaximize) style |= WS_MAXIMIZEBOX;
    }
  }
  return style;
}

DWORD FormWindow::ExStyle() const {
  DWORD exStyle = WS_EX_CONTROLPARENT;
  if (form_.BorderStyle() == bsDialog) exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  return exStyle;
}

void FormWindow::BorderChanged() {
  const DWORD visible = GetWindowLongW(handle_, GWL_STYLE) & WS_VISIBLE;
  const FlagScope syncing(syncing_);
  SetWindowLongW(handle_, GWL_STYLE, static_cast<LONG>(Style() | visible));
  SetWindowLongW(handle_, GWL_EXSTYLE, static_cast<LONG>(ExStyle()));
  SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TRect FormWindow::FrameInsets() const {
  // An empty client area grows outwards to the frame alone. Left and top come out negative, hence
  // the signs below.
  RECT rect{0, 0, 0, 0};
  // A menu bar of one line, as the form's menus are.
  AdjustForDpi(&rect, Style(), ExStyle(), Dpi(), form_.Menu() != nullptr);
  return {Unscale(-rect.left), Unscale(-rect.top), Unscale(rect.right), Unscale(rect.bottom)};
}

// A form's place is in screen pixels; only its size follows the DPI.
void FormWindow::SyncBounds() {
  placePending_ = true;
  if (shown_) TakePendingPlace();
}

void FormWindow::TakePendingPlace() {
  if (!placePending_) return;
  placePending_ = false;
  const TRect bounds = form_.BoundsRect();
  const FlagScope syncing(syncing_);
  SetWindowPos(handle_, nullptr, bounds.Left, bounds.Top, Scale(bounds.Width()),
               Scale(bounds.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::PlaceOnFirstShow() {
  const TRect bounds = form_.BoundsRect();
  int left = bounds.Left, top = bounds.Top;
  switch (form_.Position()) {
    case poDesigned:
      return;
    case poDefaultPosOnly:
      left = systemPlace_.x;
      top = systemPlace_.y;
      break;
    case poDesktopCenter:
    case poScreenCenter:
      // Centres the size in real pixels: a form 400 wide takes 600 at 144 DPI, so on a screen of
      // 1920 its left is (1920 - 600) / 2 = 660.
      left = (GetSystemMetrics(SM_CXSCREEN) - Scale(bounds.Width())) / 2;
      top = (GetSystemMetrics(SM_CYSCREEN) - Scale(bounds.Height())) / 2;
      break;
  }
  // The form has to learn its place first, because SyncBounds reads the bounds back from it. The
  // width and height passed here stay unscaled.
  form_.NativeBoundsChanged({left, top, left + bounds.Width(), top + bounds.Height()});
  SyncBounds();
}

TRect FormWindow::ScreenBounds() const {
  // A minimized window's rectangle is the system's, not the user's; one not
  // shown yet has not taken the form's place.
  if (placePending_ || IsIconic(handle_)) {
    const TRect bounds = form_.BoundsRect();
    return {bounds.Left, bounds.Top, bounds.Left + Scale(bounds.Width()),
            bounds.Top + Scale(bounds.Height())};
  }
  const RECT rect = WindowBounds(handle_);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

// The window gets the size in pixels exactly, which 96-DPI pixels may not
// express at every DPI; the form follows it.
void FormWindow::SetScreenBounds(const TRect& bounds) {
  placePending_ = false;
  {
    const FlagScope syncing(syncing_);
    SetWindowPos(handle_, nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ReportBounds();
}

void FormWindow::VisibleChanged() {
  if (!form_.Visible()) {
    ShowWindow(handle_, SW_HIDE);
    return;
  }
  if (form_.Modal()) {
    // A modal form stays above the window that was active when it came up.
    HWND active = GetActiveWindow();
    if (active && active != handle_)
      SetWindowLongPtrW(handle_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(active));
  }
  shown_ = true;
  TakePendingPlace();
  ShowWindow(handle_, SW_SHOW);
  SetForegroundWindow(handle_);
}

void FormWindow::ReportBounds() {
  // A window that has not yet taken the form's place has nothing to tell.
  if (syncing_ || placePending_ || IsIconic(handle_)) return;
  const RECT rect = WindowBounds(handle_);
  form_.NativeBoundsChanged({rect.left, rect.top, rect.left + Unscale(rect.right - rect.left),
                             rect.top + Unscale(rect.bottom - rect.top)});
}

void FormWindow::RefreshDescendants(TWinControl& container) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl* child = container.Controls(i);
    // A child whose peer is no native window is skipped, yet its own children are still visited
    // below.
    if (auto* window = dynamic_cast<NativeWindow*>(child->Peer())) {
      window->SyncFont();
      window->SyncBounds();
    }
    if (auto* inner = dynamic_cast<TWinControl*>(child)) RefreshDescendants(*inner);
  }
}

bool FormWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (message) {
    case WM_CLOSE:
      form_.NativeCloseRequest();
      result = 0;
      return true;
    case WM_QUERYENDSESSION:
      result = TRUE;
      return true;
    case WM_ENDSESSION:
      // Told only when the session really ends; the process goes after it.
      if (wparam) form_.NativeEndSession();
      result = 0;
      return true;
    case WM_SIZE:
    case WM_MOVE:
      ReportBounds();
      return false;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && !HIWORD(wparam)) {
        Dispatch([&] { form_.FocusInitial(); });
        result = 0;
        return true;
      }
      return false;
    case 0x02E0: {  // WM_DPICHANGED: the window moved to a monitor of another DPI.
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      {
        const FlagScope syncing(syncing_);
        SetWindowPos(handle_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      SyncFont();
      RefreshDescendants(form_);
      UpdateTooltipDelay();
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

HWND FormWindow::Tooltip(bool create) {
  if (tooltip_ || !create) return tooltip_;
  // Owned by the form's window, so Windows destroys it together with that window.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, handle_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  // A width makes the tip break lines at "\r\n".
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(400));
  UpdateTooltipDelay();
  return tooltip_;
}

void FormWindow::UpdateTooltipDelay() {
  // Before the tool tip exists there is nothing to set; Tooltip calls this again once it has made
  // one.
  if (!tooltip_ || !Application) return;
  // The tool tip keeps a 16-bit signed delay.
  const int pause = std::min(Application->HintHidePause(), 32767);
  // MAKELPARAM keeps 16 bits: without the cap, a pause of 40000 would arrive as -25536.
  SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(pause, 0));
}

HWND TooltipFor(HWND window, bool create) {
  // GA_ROOT climbs from any nested control to its top-level window. If that is not a FormWindow,
  // the result is null.
  auto* form = dynamic_cast<FormWindow*>(NativeWindow::FromHandle(GetAncestor(window, GA_ROOT)));
  return form ? form->Tooltip(create) : nullptr;
}

std::unique_ptr<FormPeer> Win32Backend::CreateFormPeer(TForm& form) {
  return std::make_unique<FormWindow>(form);
}
std::unique_ptr<FramePeer> Win32Backend::CreateFramePeer(TFrame& frame) {
  return std::make_unique<FrameWindow>(frame);
}

}  // namespace ui::win32
