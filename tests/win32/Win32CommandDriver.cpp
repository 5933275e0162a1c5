// The command scenarios' user on the Win32 backend: tab clicks as the tab
// control reports them, real mouse messages to splitters and speed buttons,
// WM_COMMAND from the menu bar, keys to popup menus, and typed answers in the
// file and folder dialogs, found by a thread timer like the message boxes.
#include <windows.h>
#include <commctrl.h>

#include <deque>
#include <set>

#include "CommandDriver.h"
#include "platform/Text.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/Pages.h"
#include "ui/SpeedButton.h"
#include "ui/Splitter.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/Menus.h"
#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace uitest {

namespace {

constexpr DWORD kUnansweredLimit = 5000;

struct Found {
  const wchar_t* className;
  HWND window = nullptr;
};

BOOL CALLBACK FindByClass(HWND window, LPARAM data) {
  auto* found = reinterpret_cast<Found*>(data);
  wchar_t className[64];
  GetClassNameW(window, className, 64);
  if (IsWindowVisible(window) && std::wstring(className) == found->className) {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}

HWND FindThreadWindow(const wchar_t* className) {
  Found found{className};
  EnumThreadWindows(GetCurrentThreadId(), FindByClass, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

// The file name field of the file dialog: a combo box or an edit, by version.
HWND FileNameField(HWND dialog) {
  if (HWND combo = GetDlgItem(dialog, 0x47C)) return combo;
  return GetDlgItem(dialog, 0x480);
}

HWND FindFileDialog() {
  HWND dialog = FindThreadWindow(L"#32770");
  return dialog && FileNameField(dialog) ? dialog : nullptr;
}

class Win32CommandDriver;
Win32CommandDriver* active = nullptr;

class Win32CommandDriver : public CommandDriver {
 public:
  Win32CommandDriver() {
    active = this;
    timer_ = SetTimer(nullptr, 0, 25, Tick);
  }
  ~Win32CommandDriver() override {
    KillTimer(nullptr, timer_);
    active = nullptr;
  }

  void SelectTab(ui::TPageControl& pageControl, int index) override {
    HWND tabs = ui::win32::Handle(pageControl);
    ASSERT_NE(tabs, nullptr);
    // What a click on the tab does: the selection moves, then the parent hears of it.
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR header{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(GetParent(tabs), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    Pump();
  }

  void DragSplitter(ui::TSplitter& splitter, int offset) override {
    HWND window = ui::win32::Handle(splitter);
    ASSERT_NE(window, nullptr);
    POINT press{1, 1};
    ClientToScreen(window, &press);
    SendAt(window, WM_LBUTTONDOWN, MK_LBUTTON, press);
    const int dpi = ui::win32::DpiOf(window);
    for (int step = 1; step <= 4; ++step) {
      POINT now = press;
      const int moved = MulDiv(offset * step / 4, dpi, 96);
      (splitter.Vertical() ? now.x : now.y) += moved;
      SendAt(window, WM_MOUSEMOVE, MK_LBUTTON, now);
    }
    POINT end = press;
    (splitter.Vertical() ? end.x : end.y) += MulDiv(offset, dpi, 96);
    SendAt(window, WM_LBUTTONUP, 0, end);
    Pump();
  }

  void ClickSpeedButton(ui::TSpeedButton& button) override {
    HWND window = ui::win32::Handle(button);
    ASSERT_NE(window, nullptr);
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    Pump();
  }

  void ChooseMenuItem(ui::TMenuItem& item) override {
    const UINT command = ui::win32::MenuItemCommand(item);
    ASSERT_NE(command, 0u) << "the item is not in a menu bar on show";
    ui::TMenu* menu = item.Menu();
    auto* main = dynamic_cast<ui::TMainMenu*>(menu);
    ASSERT_TRUE(main && main->Form());
    HWND form = ui::win32::Handle(*main->Form());
    // The menu bar shows the item as a real menu entry with that command.
    ASSERT_NE(GetMenu(form), nullptr);
    if (!item.Enabled()) return;
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    Pump();
  }

  void AnswerNextPopup(int index) override { popups_.push_back(index); }
  void AnswerNextOpenDialog(std::optional<std::string> file) override {
    files_.push_back(std::move(file));
  }
  void AnswerNextFolderDialog(std::optional<std::string> folder) override {
    folders_.push_back(std::move(folder));
  }
  void CheckAllAnswersUsed() override {
    EXPECT_TRUE(popups_.empty()) << "popup answers left unused";
    EXPECT_TRUE(files_.empty()) << "file dialog answers left unused";
    EXPECT_TRUE(folders_.empty()) << "folder dialog answers left unused";
  }

 private:
  static void SendAt(HWND window, UINT message, WPARAM keys, POINT screen) {
    ScreenToClient(window, &screen);
    SendMessageW(window, message, keys, MAKELPARAM(screen.x, screen.y));
  }

  static void Pump() {
    ui::Application->ProcessMessages();
    bool done = true;
    ui::Application->DoIdle(done);
  }

  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) noexcept {
    if (active) active->Answer();
  }

  void Answer() {
    if (HWND menu = FindThreadWindow(L"#32768")) {
      AnswerPopup(menu);
    } else if (HWND dialog = FindFileDialog()) {
      AnswerFileDialog(dialog);
    } else if (HWND folders = FindThreadWindow(ui::win32::kFolderDialogClass)) {
      AnswerFolderDialog(folders);
    }
  }

  void AnswerPopup(HWND menu) {
    if (answered_.count(menu)) return;
    if (popups_.empty()) {
      if (Overdue(menu)) {
        ADD_FAILURE() << "an unanswered popup menu";
        answered_.insert(menu);
        EndMenu();
      }
      return;
    }
    answered_.insert(menu);
    const int index = popups_.front();
    popups_.pop_front();
    if (index < 0) {
      PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
      return;
    }
    // Down moves over the items, separators skipped, from none to the first.
    for (int i = 0; i <= index; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  }

  void AnswerFileDialog(HWND dialog) {
    if (answered_.count(dialog)) return;
    if (files_.empty()) {
      if (Overdue(dialog)) {
        ADD_FAILURE() << "an unanswered file dialog";
        answered_.insert(dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      }
      return;
    }
    answered_.insert(dialog);
    const auto file = files_.front();
    files_.pop_front();
    if (!file) {
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return;
    }
    SetWindowTextW(FileNameField(dialog), text::Widen(*file).c_str());
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  }

  void AnswerFolderDialog(HWND dialog) {
    // While the question about a missing folder is up, its box is answered first.
    if (!IsWindowEnabled(dialog) || FindThreadWindow(L"#32770")) return;
    if (typed_.count(dialog)) {
      // Still open after the user's OK: the folder was refused.
      if (!cancelled_.count(dialog)) {
        cancelled_.insert(dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      }
      return;
    }
    if (folders_.empty()) {
      if (Overdue(dialog)) {
        ADD_FAILURE() << "an unanswered folder dialog";
        typed_.insert(dialog);
      }
      return;
    }
    typed_.insert(dialog);
    const auto folder = folders_.front();
    folders_.pop_front();
    if (!folder) {
      cancelled_.insert(dialog);
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    SetDlgItemTextW(dialog, ui::win32::kFolderNameId, text::Widen(*folder).c_str());
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }

  bool Overdue(const void* what) {
    const ULONGLONG now = GetTickCount64();
    if (waiting_ != what) {
      waiting_ = what;
      since_ = now;
    }
    return now - since_ > kUnansweredLimit;
  }

  UINT_PTR timer_ = 0;
  std::deque<int> popups_;
  std::deque<std::optional<std::string>> files_;
  std::deque<std::optional<std::string>> folders_;
  std::set<HWND> answered_;
  std::set<HWND> typed_;
  std::set<HWND> cancelled_;
  const void* waiting_ = nullptr;
  ULONGLONG since_ = 0;
};

}  // namespace

std::unique_ptr<CommandDriver> MakeCommandDriver() { return std::make_unique<Win32CommandDriver>(); }

}  // namespace uitest
