// The Win32 user's control actions, and the thread timer that answers what
// the program waits on (Win32Driver.h).
#include <windows.h>

#include "Win32Driver.h"

#include <commctrl.h>

#include "platform/Text.h"
#include "ui/SpeedButton.h"
#include "ui/StdCtrls.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {

namespace {

constexpr DWORD kUnansweredLimit = 5000;

std::wstring TextOf(HWND window) {
  wchar_t buffer[1024];
  const int length = GetWindowTextW(window, buffer, 1024);
  return std::wstring(buffer, static_cast<std::size_t>(length));
}

BOOL CALLBACK FindMessageBox(HWND window, LPARAM result) {
  wchar_t className[32];
  GetClassNameW(window, className, 32);
  // A message box shows its text in the static 0xFFFF; other dialogs have none.
  if (IsWindowVisible(window) && std::wstring(className) == L"#32770" &&
      GetDlgItem(window, 0xFFFF)) {
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
  }
  return TRUE;
}

Win32Driver* active = nullptr;

}  // namespace

Win32Driver::Win32Driver() {
  active = this;
  timer_ = SetTimer(nullptr, 0, 20, Tick);
}

Win32Driver::~Win32Driver() {
  KillTimer(nullptr, timer_);
  active = nullptr;
}

void Win32Driver::Click(ui::TControl& control) {
  if (auto* button = dynamic_cast<ui::TSpeedButton*>(&control)) {
    ClickSpeedButton(*button);
    return;
  }
  HWND window = ui::win32::Handle(control);
  ASSERT_NE(window, nullptr);
  wchar_t className[32];
  GetClassNameW(window, className, 32);
  if (std::wstring(className) == WC_STATICW) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  } else {
    SendMessageW(window, BM_CLICK, 0, 0);
  }
  Pump();
}

// The window's own procedure turns the release into WM_CONTEXTMENU.
void Win32Driver::RightClick(ui::TControl& control) {
  HWND window = ui::win32::Handle(control);
  ASSERT_NE(window, nullptr);
  RECT client{};
  GetClientRect(window, &client);
  const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
  PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, middle);
  PostMessageW(window, WM_RBUTTONUP, 0, middle);
  Pump();
}

void Win32Driver::Type(ui::TEdit& edit, std::string_view text) {
  HWND window = ui::win32::Handle(edit);
  const LRESULT end = GetWindowTextLengthW(window);
  SendMessageW(window, EM_SETSEL, end, end);
  for (wchar_t character : text::Widen(text)) SendMessageW(window, WM_CHAR, character, 1);
  Pump();
}

void Win32Driver::Replace(ui::TEdit& edit, const std::string& text) {
  HWND window = ui::win32::Handle(edit);
  SendMessageW(window, EM_SETSEL, 0, -1);
  SendMessageW(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text::Widen(text).c_str()));
  Pump();
}

void Win32Driver::PressKey(ui::TForm& form, ui::TKey key, ui::TShiftState shift) {
  HWND target = GetFocus();
  if (!target || GetAncestor(target, GA_ROOT) != ui::win32::Handle(form)) {
    target = ui::win32::Handle(form);
  }
  BYTE saved[256];
  GetKeyboardState(saved);
  if (shift) {
    BYTE pressed[256];
    std::copy(std::begin(saved), std::end(saved), pressed);
    if (shift & ui::ssShift) pressed[VK_SHIFT] = 0x80;
    if (shift & ui::ssCtrl) pressed[VK_CONTROL] = 0x80;
    if (shift & ui::ssAlt) pressed[VK_MENU] = 0x80;
    SetKeyboardState(pressed);
  }
  // With Alt held the keyboard sends the system key messages, flagged
  // with the context bit; F10 is a system key of its own.
  const bool alt = (shift & ui::ssAlt) != 0;
  const bool system = alt || key == VK_F10;
  const LPARAM context = alt ? 0x20000000 : 0;
  PostMessageW(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | context);
  PostMessageW(target, system ? WM_SYSKEYUP : WM_KEYUP, key, 0xC0000001 | context);
  Pump();
  if (shift) SetKeyboardState(saved);
}

// What the system's scroll bar sends its window for a click.
void Win32Driver::Scroll(ui::TFrame& frame, ui::TScrollCode code) {
  if (code == ui::scTrack) {
    ADD_FAILURE() << "a drag of the thumb is no click";
    return;
  }
  // In the order of TScrollCode.
  constexpr WORD kRequests[] = {SB_LINEUP,     SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN,
                                SB_THUMBTRACK, SB_TOP,      SB_BOTTOM};
  const WORD request = kRequests[code];
  HWND window = ui::win32::Handle(frame);
  SendMessageW(window, WM_VSCROLL, MAKEWPARAM(request, 0), 0);
  SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  Pump();
}

void Win32Driver::TurnWheel(int delta) {
  POINT cursor{};
  GetCursorPos(&cursor);
  PostMessageW(GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
               MAKELPARAM(cursor.x, cursor.y));
  Pump();
}

void Win32Driver::CloseByUser(ui::TForm& form) {
  SendMessageW(ui::win32::Handle(form), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
}

void Win32Driver::ResizeByUser(ui::TForm& form, int clientWidth, int clientHeight) {
  HWND window = ui::win32::Handle(form);
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER);
  Pump();
}

void Win32Driver::Wait(int milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  for (;;) {
    Pump();
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
  }
}

// What the modal loop does between two messages: deliver, check whether
// the innermost modal form has ended, idle.
void Win32Driver::Pump() {
  ui::Application->ProcessMessages();
  for (int i = ui::Screen->FormCount() - 1; i >= 0; --i) {
    ui::TForm* form = ui::Screen->Forms(i);
    if (form->Modal() && form->Visible()) {
      form->ModalEnded();
      break;
    }
  }
  bool done = true;
  ui::Application->DoIdle(done);
}

ui::TControl* Win32Driver::FocusedControl() const {
  HWND focus = GetFocus();
  if (ui::TControl* control = ui::win32::ControlFromHandle(focus)) return control;
  // An editable combo box's text field is a window of the combo box's own.
  wchar_t kind[16] = {};
  const HWND parent = focus ? GetParent(focus) : nullptr;
  if (parent && GetClassNameW(parent, kind, 16) && lstrcmpiW(kind, L"ComboBox") == 0) {
    return ui::win32::ControlFromHandle(parent);
  }
  return nullptr;
}

void CALLBACK Win32Driver::Tick(HWND, UINT, UINT_PTR, DWORD) noexcept {
  // Re-entered from the modal loops that an answer opens.
  if (active) active->AnswerWhatShows();
}

void Win32Driver::AnswerWhatShows() {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindMessageBox, reinterpret_cast<LPARAM>(&box));
  if (box) {
    AnswerMessageBox(box);
    return;
  }
  if (AnswerCommandWindow() || !ui::Screen || AnswerModalForm()) return;
  ui::TForm* main = ui::Application ? ui::Application->MainForm() : nullptr;
  if (Expects(Meets::mainLoop) && main && main->Visible()) {
    const Answer answer = Take(Meets::mainLoop);
    answer.user(*main);
  }
}

bool Win32Driver::AnswerModalForm() {
  for (int i = ui::Screen->FormCount() - 1; i >= 0; --i) {
    ui::TForm* form = ui::Screen->Forms(i);
    HWND window = ui::win32::Handle(*form);
    if (!form->Modal() || !form->Visible() || answeredForms_.count(window)) continue;
    if (!Expects(Meets::modalForm)) {
      if (Overdue(form)) {
        ADD_FAILURE() << "an unanswered modal form captioned \"" << form->Caption() << "\"";
        form->SetModalResult(ui::mrCancel);
      }
      return true;
    }
    answeredForms_.insert(window);
    const Answer answer = Take(Meets::modalForm);
    answer.user(*form);
    return true;
  }
  return false;
}

void Win32Driver::AnswerMessageBox(HWND box) {
  if (answeredBoxes_.count(box)) return;
  const bool expected = Expects(Meets::messageBox);
  if (!expected && !Overdue(box)) return;
  answeredBoxes_.insert(box);
  wchar_t text[2048];
  GetDlgItemTextW(box, 0xFFFF, text, 2048);
  std::wstring shown(text);
  // The box shows "\r\n" where the program wrote "\n".
  for (std::size_t at; (at = shown.find(L"\r\n")) != std::wstring::npos;) shown.erase(at, 1);
  seen_.push_back({text::Narrow(TextOf(box)), text::Narrow(shown)});
  RECT rect{};
  GetWindowRect(box, &rect);
  boxRects_.push_back(rect);
  int button;
  if (!expected) {
    ADD_FAILURE() << "an unanswered message box: " << seen_.back().text;
    button = GetDlgItem(box, IDNO) ? IDNO : GetDlgItem(box, IDCANCEL) ? IDCANCEL : IDOK;
  } else {
    button = Take(Meets::messageBox).choice;
  }
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

bool Win32Driver::Overdue(const void* what) {
  const ULONGLONG now = GetTickCount64();
  if (waiting_ != what) {
    waiting_ = what;
    since_ = now;
  }
  return now - since_ > kUnansweredLimit;
}

std::unique_ptr<ui::Backend> MakeBackend() { return ui::win32::CreateBackend(); }
std::unique_ptr<UiDriver> MakeDriver() { return std::make_unique<Win32Driver>(); }

}  // namespace uitest
