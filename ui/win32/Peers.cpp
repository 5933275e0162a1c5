/*
 * Implements the native windows of forms and of the basic controls: panels, bevels, group boxes,
 * labels, edits, check boxes, radio buttons and buttons. State flows from the object to the window
 * through the "Changed" methods, and user actions flow back through OnCommand and OnMessage to the
 * object's "Native" methods. Objects keep sizes in 96-DPI pixels, which are scaled on the way to
 * the window and unscaled on the way back. The syncing_ flag marks changes made by the program, so
 * that they are not reported as the user's.
 */
#include "ui/win32/Peers.h"

#include "platform/Text.h"
#include "ui/Buttons.h"
#include "ui/Dispatch.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"
#include "ui/win32/CommandPeers.h"
#include "ui/win32/Win32Backend.h"

namespace ui::win32 {

namespace {

RECT WindowBounds(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// Looks the DPI-aware function up once at run time, because older Windows versions do not export
// it and a direct import would keep the program from starting there. The fallback ignores dpi. The
// two functions take menu and exStyle in the same order, unlike this wrapper.
BOOL AdjustForDpi(RECT* rect, DWORD style, DWORD exStyle, int dpi, BOOL menu) {
  using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = reinterpret_cast<AdjustFunction>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (adjustForDpi) return adjustForDpi(rect, style, menu, exStyle, static_cast<UINT>(dpi));
  return AdjustWindowRectEx(rect, style, menu, exStyle);
}

}  // namespace

FormWindow::FormWindow(TForm& form) : WindowPeer(form), form_(form) {
  HWND owner = nullptr;
  // Other forms are owned by the main form's window, so they stay above it and are hidden when it
  // is minimized. The main form itself, or a form made while there is no main form, gets no owner.
  if (Application && Application->MainForm() && Application->MainForm() != &form) {
    owner = win32::Handle(*Application->MainForm());
  }
  CreateTopLevel(kFormClass, Style(), ExStyle(), owner);
  // The place the window got at creation is noted before InitialSync runs; PlaceOnFirstShow
  // returns to it for poDefaultPosOnly.
  const RECT placed = WindowBounds(handle_);
  systemPlace_ = {placed.left, placed.top};
  InitialSync();
}

DWORD FormWindow::Style() const {
  const TBorderIcons icons = form_.BorderIcons();
  DWORD style = WS_CLIPCHILDREN;
  switch (form_.BorderStyle()) {
    case bsNone:
      // A form without a border has no caption to carry buttons, so the border icons are passed
      // over.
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
  // The minimize and maximize boxes need WS_SYSMENU to appear, so without biSystemMenu they are
  // not even looked at. A bsSingle form with biSystemMenu and biMinimize gets a caption, the
  // system menu and a minimize box, but no maximize box and no sizing frame.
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
  // Style() knows nothing of visibility. Without this bit, writing the new style would mark a
  // shown window as hidden.
  const DWORD visible = GetWindowLongW(handle_, GWL_STYLE) & WS_VISIBLE;
  syncing_ = true;
  SetWindowLongW(handle_, GWL_STYLE, static_cast<LONG>(Style() | visible));
  SetWindowLongW(handle_, GWL_EXSTYLE, static_cast<LONG>(ExStyle()));
  // Windows keeps the old frame after a style change until SWP_FRAMECHANGED makes it work the
  // frame out again; the other flags leave place, size, order and activation alone.
  SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  syncing_ = false;
}

TRect FormWindow::FrameInsets() const {
  // An empty client area grows by exactly the frame, so left and top come out negative and are
  // negated below. A result of {-8, -31, 8, 8} stands for insets of 8, 31, 8 and 8 before Unscale.
  RECT rect{0, 0, 0, 0};
  // A menu bar of one line, as the form's menus are.
  AdjustForDpi(&rect, Style(), ExStyle(), Dpi(), form_.Menu() != nullptr);
  return {Unscale(-rect.left), Unscale(-rect.top), Unscale(rect.right), Unscale(rect.bottom)};
}

// A form's place is in screen pixels; only its size follows the DPI.
void FormWindow::SyncBounds() {
  const TRect bounds = form_.BoundsRect();
  // SetWindowPos sends WM_MOVE and WM_SIZE before it returns. The flag makes ReportBounds ignore
  // them, so rounding in the scaled size does not creep back into the form.
  syncing_ = true;
  SetWindowPos(handle_, nullptr, bounds.Left, bounds.Top, Scale(bounds.Width()),
               Scale(bounds.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
  syncing_ = false;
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
      // The centre is that of the primary screen, in pixels, so the width must be scaled first:
      // 800 at 144 DPI is 1200, and on a screen 1920 wide left becomes (1920 - 1200) / 2 = 360.
      left = (GetSystemMetrics(SM_CXSCREEN) - Scale(bounds.Width())) / 2;
      top = (GetSystemMetrics(SM_CYSCREEN) - Scale(bounds.Height())) / 2;
      break;
  }
  // The form learns its new place first, with its size unchanged in 96-DPI pixels, because
  // SyncBounds reads the bounds back from the form.
  form_.NativeBoundsChanged({left, top, left + bounds.Width(), top + bounds.Height()});
  SyncBounds();
}

TRect FormWindow::ScreenBounds() const {
  if (IsIconic(handle_)) {
    // A minimized window's rectangle is the system's, not the user's.
    const TRect bounds = form_.BoundsRect();
    // The form's last known bounds stand in, with the size scaled to pixels as SyncBounds would do
    // it.
    return {bounds.Left, bounds.Top, bounds.Left + Scale(bounds.Width()),
            bounds.Top + Scale(bounds.Height())};
  }
  const RECT rect = WindowBounds(handle_);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

// The window gets the size in pixels exactly, which 96-DPI pixels may not
// express at every DPI; the form follows it.
void FormWindow::SetScreenBounds(const TRect& bounds) {
  syncing_ = true;
  SetWindowPos(handle_, nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  syncing_ = false;
  // This must follow the clearing of syncing_, since ReportBounds returns at once while it is set.
  // The form thus gets one report, with place and size both final.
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
    // For a top-level window GWLP_HWNDPARENT sets the owner, not a parent, and an owned window
    // stays above its owner. The comparison keeps the form from becoming its own owner.
    if (active && active != handle_) SetWindowLongPtrW(handle_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(active));
  }
  ShowWindow(handle_, SW_SHOW);
  SetForegroundWindow(handle_);
}

void FormWindow::ReportBounds() {
  // A minimized window is parked far off the screen; reporting that would overwrite the place to
  // which the form should return.
  if (syncing_ || IsIconic(handle_)) return;
  const RECT rect = WindowBounds(handle_);
  // The reverse of SyncBounds: the place passes through in screen pixels and only width and height
  // are unscaled.
  form_.NativeBoundsChanged({rect.left, rect.top, rect.left + Unscale(rect.right - rect.left),
                             rect.top + Unscale(rect.bottom - rect.top)});
}

void FormWindow::RefreshDescendants(TWinControl& container) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl* child = container.Controls(i);
    // A child without a peer gives a null pointer, which the cast passes on as null, so it is
    // skipped; its own children are still visited below.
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
      // The message is claimed because the default handling would destroy the window. The form
      // decides what closing means.
      form_.NativeCloseRequest();
      result = 0;
      return true;
    case WM_SIZE:
    case WM_MOVE:
      ReportBounds();
      // The bounds are only noted here; the message still goes on to its usual handling.
      return false;
    case WM_ACTIVATE:
      // The high word is nonzero for a minimized window, which should not take the focus.
      // Otherwise the message is claimed, as the default handling would put the focus on the
      // form's window and not on a control.
      if (LOWORD(wparam) != WA_INACTIVE && !HIWORD(wparam)) {
        Dispatch([&] { form_.FocusInitial(); });
        result = 0;
        return true;
      }
      return false;
    case 0x02E0: {  // WM_DPICHANGED: the window moved to a monitor of another DPI.
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      syncing_ = true;
      // The suggested rectangle is already in pixels for the new DPI, so it is used without
      // scaling. With syncing_ set, the form does not take the resize for one of the user's.
      SetWindowPos(handle_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      syncing_ = false;
      SyncFont();
      // The controls keep their 96-DPI bounds, but their windows need new pixel sizes and fonts
      // for the new DPI.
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
  // One tip window serves the whole form and is made on first demand; with create false the caller
  // merely learns whether it exists. The form's window owns it, so the system destroys the two
  // together.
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
  if (!tooltip_ || !Application) return;
  // The tool tip keeps a 16-bit signed delay.
  const int pause = std::min(Application->HintHidePause(), 32767);
  SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(pause, 0));
}

HWND TooltipFor(HWND window, bool create) {
  // Climbs from a control to its top-level window. When that window is not a FormWindow the cast
  // gives null, and so does the function.
  auto* form = dynamic_cast<FormWindow*>(NativeWindow::FromHandle(GetAncestor(window, GA_ROOT)));
  return form ? form->Tooltip(create) : nullptr;
}

namespace {

// Panels: a plain face, the bevel and the caption drawn here.
class PanelWindow : public WindowPeer<ContainerPeer> {
 public:
  explicit PanelWindow(TPanel& panel) : WindowPeer(panel), panel_(panel) {
    CreateChild(kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  }
  void AppearanceChanged() override { InvalidateRect(handle_, nullptr, TRUE); }

  bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message == WM_ERASEBKGND) {
      // Erasing is claimed but left undone: WM_PAINT fills the whole face anyway, and filling it
      // twice would flicker.
      result = 1;
      return true;
    }
    if (message != WM_PAINT) return false;
    PAINTSTRUCT paint;
    // BeginPaint also marks the area as painted. Without it and its EndPaint the system would keep
    // sending WM_PAINT.
    HDC dc = BeginPaint(handle_, &paint);
    RECT client;
    GetClientRect(handle_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (panel_.BevelOuter() != bvNone) {
      DrawEdge(dc, &client, panel_.BevelOuter() == bvLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
               BF_RECT);
    }
    if (!panel_.Caption().empty()) {
      HGDIOBJ old = SelectObject(dc, FontFor(panel_.Font(), Dpi()));
      SetBkMode(dc, TRANSPARENT);
      const TColor color = panel_.Font().Color();
      SetTextColor(dc, color == clDefault ? GetSysColor(COLOR_BTNTEXT) : ColorOf(color));
      std::wstring caption = WindowText(panel_.Caption());
      // DT_VCENTER works only together with DT_SINGLELINE. The edge drawn above did not shrink the
      // rectangle, so the caption is centred on the whole panel.
      DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &client,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // The earlier font goes back in before the DC is released, so that the panel's font is not
      // left selected in it.
      SelectObject(dc, old);
    }
    EndPaint(handle_, &paint);
    result = 0;
    return true;
  }

 private:
  TPanel& panel_;
};

class BevelWindow : public WindowPeer<ContainerPeer> {
 public:
  explicit BevelWindow(TBevel& bevel) : WindowPeer(bevel), bevel_(bevel) {
    // WS_EX_TRANSPARENT delays painting until the siblings beneath are painted, so the lines come
    // out on top of them.
    CreateChild(kBevelClass, 0, WS_EX_TRANSPARENT);
  }
  void AppearanceChanged() override { InvalidateRect(handle_, nullptr, TRUE); }

  bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    switch (message) {
      case WM_NCHITTEST:
        // The mouse passes through to the window beneath, so a bevel laid over controls does not
        // block them.
        result = HTTRANSPARENT;
        return true;
      case WM_ERASEBKGND:
        // Nothing is filled here or in WM_PAINT, so whatever lies inside the shape stays visible.
        result = 1;
        return true;
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle_, &paint);
        RECT client;
        GetClientRect(handle_, &client);
        const bool lowered = bevel_.Style() == bsLowered;
        // Frames and single lines use a double edge, sunken or raised. The box uses a single edge,
        // so the whole area looks lowered or lifted.
        const UINT line = lowered ? EDGE_ETCHED : EDGE_BUMP;
        switch (bevel_.Shape()) {
          case bsBox:
            DrawEdge(dc, &client, lowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            break;
          case bsFrame:
            DrawEdge(dc, &client, line, BF_RECT);
            break;
          case bsTopLine:
            DrawEdge(dc, &client, line, BF_TOP);
            break;
          case bsBottomLine:
            DrawEdge(dc, &client, line, BF_BOTTOM);
            break;
          case bsLeftLine:
            DrawEdge(dc, &client, line, BF_LEFT);
            break;
          case bsRightLine:
            DrawEdge(dc, &client, line, BF_RIGHT);
            break;
          // A spacer draws nothing, but it still goes through BeginPaint and EndPaint to mark the
          // area as painted.
          case bsSpacer:
            break;
        }
        EndPaint(handle_, &paint);
        result = 0;
        return true;
      }
      default:
        return false;
    }
  }

 private:
  TBevel& bevel_;
};

class GroupBoxWindow : public WindowPeer<ControlPeer> {
 public:
  explicit GroupBoxWindow(TGroupBox& groupBox) : WindowPeer(groupBox) {
    CreateChild(WC_BUTTONW, BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  }
  // A group box draws only its frame and caption; as the parent of its
  // controls it must paint the face between them itself.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM, LRESULT& result) override {
    if (message != WM_ERASEBKGND) return false;
    RECT client;
    GetClientRect(handle_, &client);
    // With WM_ERASEBKGND, wparam carries the device context to paint on.
    FillRect(reinterpret_cast<HDC>(wparam), &client, GetSysColorBrush(COLOR_BTNFACE));
    result = 1;
    return true;
  }
};

class LabelWindow : public WindowPeer<LabelPeer> {
 public:
  explicit LabelWindow(TLabel& label) : WindowPeer(label), label_(label) {
    // Without SS_NOTIFY a static control sends no STN_CLICKED or STN_DBLCLK, and OnCommand would
    // stay silent.
    CreateChild(WC_STATICW, SS_NOTIFY | TextStyle(), 0);
  }
  void AlignmentChanged() override { SyncTextStyle(); }
  void EllipsisChanged() override { SyncTextStyle(); }
  void OnCommand(WORD code) override {
    if (code == STN_CLICKED) label_.NativeClick();
    if (code == STN_DBLCLK) label_.NativeDblClick();
  }
  // Labels show the face of what they sit on.
  HBRUSH OnControlColor(HDC dc) override {
    const TColor color = label_.Font().Color();
    SetTextColor(dc, color == clDefault ? GetSysColor(COLOR_BTNTEXT) : ColorOf(color));
    SetBkMode(dc, TRANSPARENT);
    // The returned brush fills the background behind the text. It belongs to the system and must
    // not be deleted.
    return GetSysColorBrush(COLOR_BTNFACE);
  }

 private:
  static constexpr DWORD kTextStyles = SS_TYPEMASK | SS_ELLIPSISMASK;
  void SyncTextStyle() {
    // The static types are numbers, not separate bits, so the old one must be cleared before the
    // new one is set. SS_CENTER (1) combined with SS_RIGHT (2) would give 3, which is SS_ICON.
    const LONG style = GetWindowLongW(handle_, GWL_STYLE) & ~static_cast<LONG>(kTextStyles);
    SetWindowLongW(handle_, GWL_STYLE, style | static_cast<LONG>(TextStyle()));
    InvalidateRect(handle_, nullptr, TRUE);
  }
  // A left-aligned label breaks its lines only at '\n', never into a second
  // line that its height would hide; there is no such style for the others.
  DWORD TextStyle() const {
    DWORD style = SS_LEFTNOWORDWRAP;
    switch (label_.Alignment()) {
      case taRightJustify:
        style = SS_RIGHT;
        break;
      case taCenter:
        style = SS_CENTER;
        break;
      case taLeftJustify:
        break;
    }
    return label_.EndEllipsis() ? style | SS_ENDELLIPSIS : style;
  }
  TLabel& label_;
};

class EditWindow : public WindowPeer<EditPeer> {
 public:
  explicit EditWindow(TEdit& edit) : WindowPeer(edit), edit_(edit) {
    CreateChild(WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL | (edit.PasswordChar() ? ES_PASSWORD : 0),
                WS_EX_CLIENTEDGE);
    // ES_PASSWORD brings the system's own mask character; this call replaces it with the edit's,
    // or clears masking when the edit has none.
    PasswordCharChanged();
    ReadOnlyChanged();
  }
  void PasswordCharChanged() override {
    // The step through unsigned char keeps characters above 127 from being sign-extended: '\xB7'
    // becomes 0x00B7 and not 0xFFB7. A value of 0 shows the text in the clear.
    const auto shown = static_cast<wchar_t>(static_cast<unsigned char>(edit_.PasswordChar()));
    SendMessageW(handle_, EM_SETPASSWORDCHAR, shown, 0);
    InvalidateRect(handle_, nullptr, TRUE);
  }
  void ReadOnlyChanged() override {
    SendMessageW(handle_, EM_SETREADONLY, edit_.ReadOnly() ? TRUE : FALSE, 0);
  }
  void OnCommand(WORD code) override {
    if (code != EN_CHANGE || syncing_) return;
    const int length = GetWindowTextLengthW(handle_);
    // GetWindowTextW also writes a terminating null, so a text of 5 characters needs room for 6.
    // The resize below cuts the null off again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(handle_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    edit_.NativeTextChanged(text::Narrow(text));
  }
  // A one-line field has nothing to scroll, yet its class keeps the wheel
  // from the frame around it.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM, LRESULT& result) override {
    // The edit object is asked only for wheel messages. If it does not take the turn, the message
    // goes on to the native control.
    if (message != WM_MOUSEWHEEL || !edit_.NativeMouseWheel(GET_WHEEL_DELTA_WPARAM(wparam))) {
      return false;
    }
    result = 0;
    return true;
  }

 private:
  TEdit& edit_;
};

// Check boxes and radio buttons are of the manual kinds: the object decides
// the state, the window only shows it.
template <class Checkable>
class CheckWindow : public WindowPeer<CheckPeer> {
 public:
  CheckWindow(Checkable& control, DWORD kind) : WindowPeer(control), checkable_(control) {
    CreateChild(WC_BUTTONW, WS_TABSTOP | kind, 0);
    CheckedChanged();
  }
  void CheckedChanged() override {
    SendMessageW(handle_, BM_SETCHECK, checkable_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  void OnCommand(WORD code) override {
    // A manual button does not tick itself when clicked. The mark changes when the object calls
    // CheckedChanged.
    if (code == BN_CLICKED) checkable_.NativeClick();
  }

 private:
  Checkable& checkable_;
};

class ButtonWindow : public WindowPeer<ButtonPeer> {
 public:
  explicit ButtonWindow(TButton& button) : WindowPeer(button), button_(button) {
    CreateChild(WC_BUTTONW, WS_TABSTOP | Kind(), 0);
    GlyphChanged();
  }
  ~ButtonWindow() override {
    if (!glyphs_) return;
    // The window lives on a little longer than this peer: it lets go first.
    ShowGlyphs(nullptr);
    ImageList_Destroy(glyphs_);
  }
  // The TRUE makes the button redraw at once with its new default border.
  void DefaultChanged() override { SendMessageW(handle_, BM_SETSTYLE, Kind(), TRUE); }
  void GlyphChanged() override {
    auto* bitBtn = dynamic_cast<TBitBtn*>(&button_);
    // With no picture shown and none to show, the button is left untouched. When a list exists the
    // method goes on even for an empty glyph, so that the old picture is taken away.
    if (!glyphs_ && (!bitBtn || bitBtn->Glyph().Pixels.empty())) return;
    HIMAGELIST old = glyphs_;
    glyphs_ = bitBtn && !bitBtn->Glyph().Pixels.empty() ? MakeGlyphs(bitBtn->Glyph()) : nullptr;
    ShowGlyphs(glyphs_);
    // The old list is destroyed only after the button has switched to the new one or to none, so
    // it does not draw from a freed list.
    if (old) ImageList_Destroy(old);
  }
  void OnCommand(WORD code) override {
    if (code == BN_CLICKED) button_.NativeClick();
  }

 private:
  DWORD Kind() const { return button_.Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON; }
  HIMAGELIST MakeGlyphs(const TImage& glyph) const {
    // The pictures are square, with the glyph's width as the side.
    const int size = Scale(glyph.Width);
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32, 6, 0);
    const TImage normal = Scaled(glyph, size);
    const TImage grey = Grayed(normal);
    // One picture per state: normal, hot, pressed, disabled, default, stylus hot.
    for (const TImage* state : {&normal, &normal, &normal, &grey, &normal, &normal}) {
      HBITMAP bitmap = ImageBitmap(*state);
      // The image list copies the pixels, so the bitmap can be deleted right away.
      ImageList_Add(list, bitmap, nullptr);
      DeleteObject(bitmap);
    }
    return list;
  }
  void ShowGlyphs(HIMAGELIST list) {
    BUTTON_IMAGELIST shown{};
    // A null list takes the picture off the button, as the destructor and an emptied glyph need.
    shown.himl = list;
    shown.margin.right = Scale(2);
    shown.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
    SendMessageW(handle_, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&shown));
    InvalidateRect(handle_, nullptr, TRUE);
  }
  TButton& button_;
  HIMAGELIST glyphs_ = nullptr;
};

}  // namespace

std::unique_ptr<FormPeer> MakeFormPeer(TForm& form) { return std::make_unique<FormWindow>(form); }
std::unique_ptr<ContainerPeer> MakePanelPeer(TPanel& panel) {
  return std::make_unique<PanelWindow>(panel);
}
std::unique_ptr<ControlPeer> MakeGroupBoxPeer(TGroupBox& groupBox) {
  return std::make_unique<GroupBoxWindow>(groupBox);
}
std::unique_ptr<ContainerPeer> MakeBevelPeer(TBevel& bevel) {
  return std::make_unique<BevelWindow>(bevel);
}
std::unique_ptr<LabelPeer> MakeLabelPeer(TLabel& label) {
  return std::make_unique<LabelWindow>(label);
}
std::unique_ptr<EditPeer> MakeEditPeer(TEdit& edit) { return std::make_unique<EditWindow>(edit); }
std::unique_ptr<CheckPeer> MakeCheckBoxPeer(TCheckBox& checkBox) {
  return std::make_unique<CheckWindow<TCheckBox>>(checkBox, BS_CHECKBOX);
}
std::unique_ptr<CheckPeer> MakeRadioButtonPeer(TRadioButton& radioButton) {
  // BS_RADIOBUTTON does not clear the other buttons of its group as the automatic kind does, so
  // each window changes its mark only through its own CheckedChanged.
  return std::make_unique<CheckWindow<TRadioButton>>(radioButton, BS_RADIOBUTTON);
}
std::unique_ptr<ButtonPeer> MakeButtonPeer(TButton& button) {
  return std::make_unique<ButtonWindow>(button);
}

}  // namespace ui::win32
