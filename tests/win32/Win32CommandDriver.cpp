// The Win32 user of pages, splitters, speed buttons and menus: tab clicks as
// the tab control reports them, real mouse messages to splitters and speed
// buttons, WM_COMMAND from the menu bar; and the answers to popup menus
// (keys) and the file and folder dialogs (typed), which the driver's timer
// finds (Win32Driver.h).
#include <windows.h>
#include <commctrl.h>

#include "Win32Driver.h"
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

void SendAt(HWND window, UINT message, WPARAM keys, POINT screen) {
  ScreenToClient(window, &screen);
  SendMessageW(window, message, keys, MAKELPARAM(screen.x, screen.y));
}

}  // namespace

void Win32Driver::SelectTab(ui::TPageControl& pageControl, int index) {
  HWND tabs = ui::win32::Handle(pageControl);
  ASSERT_NE(tabs, nullptr);
  // What a click on the tab does: the selection moves, then the parent hears of it.
  SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  NMHDR header{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(GetParent(tabs), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  Pump();
}

void Win32Driver::DragSplitter(ui::TSplitter& splitter, int offset) {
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

void Win32Driver::ClickSpeedButton(ui::TSpeedButton& button) {
  HWND window = ui::win32::Handle(button);
  ASSERT_NE(window, nullptr);
  SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  Pump();
}

void Win32Driver::ChooseMenuItem(ui::TMenuItem& item) {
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

bool Win32Driver::AnswerCommandWindow() {
  if (HWND menu = FindThreadWindow(L"#32768")) {
    AnswerPopup(menu);
  } else if (HWND dialog = FindFileDialog()) {
    AnswerFileDialog(dialog);
  } else if (HWND folders = FindThreadWindow(ui::win32::kFolderDialogClass)) {
    AnswerFolderDialog(folders);
  } else {
    return false;
  }
  return true;
}

void Win32Driver::AnswerPopup(HWND menu) {
  if (answeredCommands_.count(menu)) return;
  if (!Expects(Meets::popup)) {
    if (Overdue(menu)) {
      ADD_FAILURE() << "an unanswered popup menu";
      answeredCommands_.insert(menu);
      EndMenu();
    }
    return;
  }
  answeredCommands_.insert(menu);
  const int index = Take(Meets::popup).choice;
  if (index < 0) {
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    return;
  }
  // Down moves over the items, separators skipped, from none to the first.
  for (int i = 0; i <= index; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

void Win32Driver::AnswerFileDialog(HWND dialog) {
  if (answeredCommands_.count(dialog)) return;
  if (!Expects(Meets::openDialog)) {
    if (Overdue(dialog)) {
      ADD_FAILURE() << "an unanswered file dialog";
      answeredCommands_.insert(dialog);
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return;
  }
  answeredCommands_.insert(dialog);
  const auto file = Take(Meets::openDialog).typed;
  if (!file) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    return;
  }
  SetWindowTextW(FileNameField(dialog), text::Widen(*file).c_str());
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

void Win32Driver::AnswerFolderDialog(HWND dialog) {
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
  if (!Expects(Meets::folderDialog)) {
    if (Overdue(dialog)) {
      ADD_FAILURE() << "an unanswered folder dialog";
      typed_.insert(dialog);
    }
    return;
  }
  typed_.insert(dialog);
  const auto folder = Take(Meets::folderDialog).typed;
  if (!folder) {
    cancelled_.insert(dialog);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  SetDlgItemTextW(dialog, ui::win32::kFolderNameId, text::Widen(*folder).c_str());
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

}  // namespace uitest
