#include "ui/StdCtrls.h"

#include <algorithm>
#include <vector>

#include "platform/Text.h"
#include "ui/Buttons.h"
#include "ui/Dispatch.h"
#include "ui/win32/ImgList.h"
#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

class GroupBoxWindow : public WindowPeer<ControlPeer> {
 public:
  explicit GroupBoxWindow(TGroupBox& groupBox) : WindowPeer(groupBox) {
    CreateChild(WC_BUTTONW, BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  }
  // A group box draws only its frame and caption, and under Wine it is not
  // asked to erase the face between them: the face is filled here, then the
  // button draws into the same DC, or what stood there before would stay.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM, LRESULT& result) override {
    if (message == WM_ERASEBKGND) {
      result = 1;
      return true;
    }
    if (message != WM_PAINT || wparam) return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(handle_, &paint);
    FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
    CallOriginal(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    EndPaint(handle_, &paint);
    result = 0;
    return true;
  }
};

class LabelWindow : public WindowPeer<LabelPeer> {
 public:
  explicit LabelWindow(TLabel& label) : WindowPeer(label), label_(label) {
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
    return GetSysColorBrush(COLOR_BTNFACE);
  }

 private:
  static constexpr DWORD kTextStyles = SS_TYPEMASK | SS_ELLIPSISMASK;
  void SyncTextStyle() {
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
    PasswordCharChanged();
    ReadOnlyChanged();
  }
  void PasswordCharChanged() override {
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
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(handle_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    edit_.NativeTextChanged(text::Narrow(text));
  }
  // A one-line field has nothing to scroll, yet its class keeps the wheel
  // from the frame around it.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM, LRESULT& result) override {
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
  CheckWindow(Checkable& control, DWORD kind)
      : WindowPeer(control), checkable_(control), kind_(kind) {
    CreateChild(WC_BUTTONW, WS_TABSTOP | kind, 0);
    CheckedChanged();
  }
  void CheckedChanged() override {
    SendMessageW(handle_, BM_SETCHECK, checkable_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  void OnCommand(WORD code) override {
    if (code == BN_CLICKED) checkable_.NativeClick();
  }
  // The dialog manager moves the focus along a group with the arrow keys but
  // chooses only the system's own automatic radio buttons: ours take the
  // arrows and choose the neighbour they move to, as the user expects; Tab
  // still only moves the focus.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM, LRESULT& result) override {
    if (kind_ != BS_RADIOBUTTON) return false;
    if (message == WM_GETDLGCODE) {
      result = DLGC_BUTTON | DLGC_RADIOBUTTON | DLGC_WANTARROWS;
      return true;
    }
    if (message != WM_KEYDOWN) return false;
    const bool forward = wparam == VK_DOWN || wparam == VK_RIGHT;
    if (!forward && wparam != VK_UP && wparam != VK_LEFT) return false;
    if (HWND next = NeighbourRadio(forward)) {
      ::SetFocus(next);
      if (SendMessageW(next, BM_GETCHECK, 0, 0) != BST_CHECKED) SendMessageW(next, BM_CLICK, 0, 0);
    }
    result = 0;
    return true;
  }

 private:
  static bool IsRadio(HWND window) {
    return (SendMessageW(window, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
  }
  // The next usable radio button of the run of sibling radio buttons that
  // holds this one, going round at its ends; null when it is alone.
  HWND NeighbourRadio(bool forward) const {
    std::vector<HWND> run;
    std::size_t self = 0;
    for (HWND child = GetWindow(GetParent(handle_), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (!IsRadio(child)) {
        if (std::find(run.begin(), run.end(), handle_) != run.end()) break;
        run.clear();
        continue;
      }
      if (child == handle_) self = run.size();
      run.push_back(child);
    }
    for (std::size_t step = 1; step < run.size(); ++step) {
      const std::size_t index =
          forward ? (self + step) % run.size() : (self + run.size() - step) % run.size();
      HWND candidate = run[index];
      if (IsWindowVisible(candidate) && IsWindowEnabled(candidate)) return candidate;
    }
    return nullptr;
  }
  Checkable& checkable_;
  DWORD kind_;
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
  }
  void DefaultChanged() override { SendMessageW(handle_, BM_SETSTYLE, Kind(), TRUE); }
  void GlyphChanged() override {
    auto* bitBtn = dynamic_cast<TBitBtn*>(&button_);
    if (!glyphs_ && (!bitBtn || bitBtn->Glyph().Pixels.empty())) return;
    // The old pictures stay until the button shows the new ones.
    ImageList old = std::move(glyphs_);
    if (bitBtn && !bitBtn->Glyph().Pixels.empty()) glyphs_ = MakeGlyphs(bitBtn->Glyph());
    ShowGlyphs(glyphs_.get());
  }
  void OnCommand(WORD code) override {
    if (code == BN_CLICKED) button_.NativeClick();
  }

 private:
  DWORD Kind() const { return button_.Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON; }
  ImageList MakeGlyphs(const TImage& glyph) const {
    const int size = Scale(glyph.Width);
    ImageList list(ImageList_Create(size, size, ILC_COLOR32, 6, 0));
    const TImage normal = Scaled(glyph, size);
    const TImage grey = Grayed(normal);
    // One picture per state: normal, hot, pressed, disabled, default, stylus hot.
    for (const TImage* state : {&normal, &normal, &normal, &grey, &normal, &normal}) {
      const Bitmap bitmap(ImageBitmap(*state));
      ImageList_Add(list.get(), bitmap.get(), nullptr);
    }
    return list;
  }
  void ShowGlyphs(HIMAGELIST list) {
    BUTTON_IMAGELIST shown{};
    shown.himl = list;
    shown.margin.right = Scale(2);
    shown.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
    SendMessageW(handle_, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&shown));
    InvalidateRect(handle_, nullptr, TRUE);
  }
  TButton& button_;
  ImageList glyphs_;
};

}  // namespace

std::unique_ptr<ControlPeer> Win32Backend::CreateGroupBoxPeer(TGroupBox& groupBox) {
  return std::make_unique<GroupBoxWindow>(groupBox);
}
std::unique_ptr<LabelPeer> Win32Backend::CreateLabelPeer(TLabel& label) {
  return std::make_unique<LabelWindow>(label);
}
std::unique_ptr<EditPeer> Win32Backend::CreateEditPeer(TEdit& edit) {
  return std::make_unique<EditWindow>(edit);
}
std::unique_ptr<CheckPeer> Win32Backend::CreateCheckBoxPeer(TCheckBox& checkBox) {
  return std::make_unique<CheckWindow<TCheckBox>>(checkBox, BS_CHECKBOX);
}
std::unique_ptr<CheckPeer> Win32Backend::CreateRadioButtonPeer(TRadioButton& radioButton) {
  return std::make_unique<CheckWindow<TRadioButton>>(radioButton, BS_RADIOBUTTON);
}
std::unique_ptr<ButtonPeer> Win32Backend::CreateButtonPeer(TButton& button) {
  return std::make_unique<ButtonWindow>(button);
}

}  // namespace ui::win32
