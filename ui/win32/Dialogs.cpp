#include <windows.h>

#include "ui/Dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/Text.h"
#include "platform/win32/SystemLibrary.h"
#include "ui/Dispatch.h"
#include "ui/Forms.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

// The windows of this thread that a dialog must disable while it runs.
std::vector<HWND> DisableForms(HWND except) {
  // Collects only windows that were visible and enabled, so that the caller later enables exactly
  // those again. A form already disabled by an outer modal dialog is left out and stays disabled.
  std::vector<HWND> disabled;
  if (!Screen) return disabled;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    HWND window = Handle(*Screen->Forms(i));
    if (!window || window == except || !IsWindowVisible(window) || !IsWindowEnabled(window))
      continue;
    EnableWindow(window, FALSE);
    disabled.push_back(window);
  }
  return disabled;
}

std::wstring TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // GetWindowTextW also writes a terminating NUL, which needs one character more and is cut off
  // again below: "C:\" has length 3, gets a buffer of 4 and ends as a string of 3.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// A drive list, the folders of the current folder and the folder's name;
// OK runs the request's check, which may create a missing folder.
class FolderDialogWindow {
 public:
  explicit FolderDialogWindow(FolderDialogRequest& request) : request_(request) {}

  // Blocks until the dialog ends and returns whether OK was accepted; a window that cannot be
  // created counts as a cancel. An object serves one call, because done_, confirmed_ and
  // driveRoots_ are not reset.
  bool Run() {
    Register();
    HWND owner = GetActiveWindow();
    const int dpi = DpiOf(owner);
    // Measures are given for 96 DPI: at 144 DPI a width of 320 becomes 480.
    const auto scale = [dpi](int value) { return MulDiv(value, dpi, 96); };
    RECT frame{0, 0, scale(320), scale(284)};
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
    // Grows the wanted client area to the outer window size. Left and top turn negative here, so
    // the width has to be taken as a difference.
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // The last argument, this, reaches Proc as lpCreateParams with WM_NCCREATE.
    window_ = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kFolderDialogClass,
                              text::Widen(request_.caption).c_str(), style,
                              (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                              (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, owner,
                              nullptr, GetModuleHandleW(nullptr), this);
    if (!window_) return false;
    TFont font;
    HFONT handle = FontFor(font, dpi);
    // Creates one child control from unscaled measures. For a child window Win32 takes the
    // control's id in the menu parameter, hence the cast to HMENU.
    const auto add = [&](const wchar_t* className, const wchar_t* caption, DWORD controlStyle,
                         DWORD exStyle, int id, int left, int top, int w, int h) {
      HWND control = CreateWindowExW(
          exStyle, className, caption, WS_CHILD | WS_VISIBLE | controlStyle, scale(left),
          scale(top), scale(w), scale(h), window_,
          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(handle), FALSE);
      return control;
    };
    add(WC_STATICW, L"Папка:", 0, 0, -1, 8, 8, 304, 13);
    name_ = add(WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kFolderNameId, 8, 24,
                304, 21);
    add(WC_STATICW, L"Папки:", 0, 0, -1, 8, 52, 304, 13);
    list_ = add(WC_LISTBOXW, L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                WS_EX_CLIENTEDGE, kFolderListId, 8, 68, 304, 160);
    add(WC_STATICW, L"Диски:", 0, 0, -1, 8, 236, 140, 13);
    // The height of 200 covers the dropped-down list as well, not just the closed field.
    drives_ = add(WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, kFolderDrivesId,
                  8, 252, 140, 200);
    add(WC_BUTTONW, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK, 156, 251, 75, 25);
    add(WC_BUTTONW, L"Отмена", WS_TABSTOP, 0, IDCANCEL, 237, 251, 75, 25);
    // Both calls send messages to the controls, so they have to come after all of them have been
    // created.
    FillDrives();
    Navigate(text::Widen(request_.folder));

    const std::vector<HWND> disabled = DisableForms(window_);
    ShowWindow(window_, SW_SHOW);
    SetFocus(name_);
    SendMessageW(name_, EM_SETSEL, 0, -1);
    MSG message;
    while (!done_) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      // GetMessageW gives 0 for WM_QUIT and -1 for an error. WM_QUIT is posted again, because this
      // loop has consumed it and the outer loop must see it to end as well.
      if (got <= 0) {
        if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      // Handles Tab, Enter and Esc; the last two arrive in OnMessage as WM_COMMAND with IDOK and
      // IDCANCEL.
      if (IsDialogMessageW(window_, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // The forms are enabled before the dialog is destroyed: with its owner still disabled, Windows
    // would activate some other window, perhaps another program's.
    for (HWND window : disabled) EnableWindow(window, TRUE);
    DestroyWindow(window_);
    window_ = nullptr;
    return confirmed_;
  }

 private:
  static void Register() {
    // A class name can be registered once per process, so later dialogs reuse the first
    // registration.
    static bool registered = false;
    if (registered) return;
    registered = true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class brush given as a system colour must be the colour's index plus one, so that index 0
    // differs from "no brush".
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFolderDialogClass;
    RegisterClassExW(&windowClass);
  }

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    // Stores the object's pointer for the messages that follow; one that comes earlier finds null
    // and gets the default treatment. WM_NCCREATE itself must still reach DefWindowProcW, whose
    // result lets the creation go on.
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(
          window, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<FolderDialogWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
      bool handled = false;
      Dispatch([&] { handled = self->OnMessage(message, wparam); });
      if (handled) return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  bool OnMessage(UINT message, WPARAM wparam) {
    if (message == WM_CLOSE) {
      done_ = true;
      return true;
    }
    if (message != WM_COMMAND) return false;
    const int id = LOWORD(wparam), code = HIWORD(wparam);
    if (id == IDCANCEL) {
      done_ = true;
    } else if (id == IDOK) {
      const std::string folder = text::Narrow(TextOf(name_));
      if (request_.accept(folder)) {
        request_.folder = folder;
        confirmed_ = true;
        done_ = true;
      } else if (window_) {
        SetFocus(name_);
      }
    } else if (id == kFolderListId && code == LBN_DBLCLK) {
      const int selected = static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0));
      if (selected >= 0 && static_cast<std::size_t>(selected) < entries_.size()) {
        Navigate(entries_[static_cast<std::size_t>(selected)]);
      }
    } else if (id == kFolderDrivesId && code == CBN_SELCHANGE) {
      const int selected = static_cast<int>(SendMessageW(drives_, CB_GETCURSEL, 0, 0));
      if (selected >= 0 && static_cast<std::size_t>(selected) < driveRoots_.size()) {
        Navigate(driveRoots_[static_cast<std::size_t>(selected)]);
      }
    } else if (id == kFolderNameId && code == EN_CHANGE && !navigating_) {
      // A typed folder that exists shows its sub-folders.
      const std::wstring typed = TextOf(name_);
      const DWORD attributes = GetFileAttributesW(typed.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        FillList(typed);
        ShowDriveOf(typed);
      }
    }
    return true;
  }

  void FillDrives() {
    wchar_t buffer[512];
    const DWORD length = GetLogicalDriveStringsW(511, buffer);
    for (const wchar_t* drive = buffer; drive < buffer + length && *drive;
         drive += wcslen(drive) + 1) {
      driveRoots_.emplace_back(drive);
      const std::wstring shown = DriveName(drive);
      SendMessageW(drives_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
  }

  // Shows `folder` in the name field and, in the list, the sub-folders of it
  // or of its nearest existing parent; the drives when there is none (the
  // drive is gone). The drive list shows the drive of what the list shows.
  // By value: `folder` may be one of the entries the list is refilled from.
  void Navigate(std::wstring folder) {
    {
      const FlagScope navigating(navigating_);
      SetWindowTextW(name_, folder.c_str());
    }
    const std::wstring shown = text::Widen(NearestExistingFolder(text::Narrow(folder)));
    if (shown.empty()) {
      ListDrives();
    } else {
      FillList(shown);
    }
    ShowDriveOf(shown);
  }

  void ListDrives() {
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    entries_ = driveRoots_;
    for (const std::wstring& root : driveRoots_) {
      const std::wstring shown = DriveName(root);
      SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
  }

  // Selects the drive that `folder` is on; none for a folder on no drive.
  void ShowDriveOf(const std::wstring& folder) {
    int index = -1;
    if (folder.size() >= 2 && folder[1] == L':') {
      for (std::size_t i = 0; i < driveRoots_.size(); ++i) {
        if (CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, driveRoots_[i].c_str(), 1,
                           folder.c_str(), 1) == CSTR_EQUAL) {
          index = static_cast<int>(i);
          break;
        }
      }
    }
    SendMessageW(drives_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }

  static std::wstring DriveName(std::wstring root) {
    if (!root.empty() && root.back() == L'\\') root.pop_back();
    return root;
  }

  // Rebuilds the list and entries_ together. Each row is added to both in the same order and the
  // list box does not sort, so row i always belongs to entries_[i]; code that adds a row must keep
  // to this.
  void FillList(const std::wstring& folder) {
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    entries_.clear();
    if (folder.empty()) return;
    std::wstring base = folder;
    if (base.back() != L'\\' && base.back() != L'/') base += L'\\';
    // A drive root such as "C:\" has 3 characters and gets no ".." row. For "C:\Data\" the parent
    // is first cut to "C:".
    if (base.size() > 3) {
      std::wstring parent = base.substr(0, base.size() - 1);
      parent.resize(
          parent.find_last_of(L"\\/") == std::wstring::npos ? 0 : parent.find_last_of(L"\\/"));
      // "C:" alone would mean the drive's current folder, not its root.
      if (parent.size() == 2 && parent[1] == L':') parent += L'\\';
      entries_.push_back(parent);
      SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L".."));
    }
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((base + L"*").c_str(), &found);
    // A failed search gives INVALID_HANDLE_VALUE, not null. The list then holds at most the ".."
    // row.
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        // The search reports "." and ".." as folders too; the way up already has its own row
        // above.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..") {
          names.push_back(name);
        }
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
      // Orders names as the user's locale does, ignoring case. The call also gives non-zero values
      // for "equal" and "greater", so its result cannot serve as a bool.
      return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) ==
             CSTR_LESS_THAN;
    });
    for (const std::wstring& name : names) {
      entries_.push_back(base + name);
      SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
  }

  // Borrowed from the caller, so it must outlive the dialog.
  FolderDialogRequest& request_;
  HWND window_ = nullptr;
  HWND name_ = nullptr;
  HWND list_ = nullptr;
  HWND drives_ = nullptr;
  std::vector<std::wstring> entries_;
  std::vector<std::wstring> driveRoots_;
  bool navigating_ = false;
  bool done_ = false;
  // Set only when accept has agreed; closing and cancelling set done_ alone.
  bool confirmed_ = false;
};

// "Ini-файлы|*.ini" as the dialog wants it: pairs separated by NULs, two at the end.
std::wstring FilterText(const std::string& filter) {
  // A std::wstring holds NULs as ordinary characters, so c_str() later hands over the whole list
  // and not just its first name.
  std::wstring result = text::Widen(filter);
  std::replace(result.begin(), result.end(), L'|', L'\0');
  result.push_back(L'\0');
  result.push_back(L'\0');
  return result;
}

}  // namespace

bool Win32Backend::ExecuteOpenDialog(TOpenDialog& dialog) {
  // Goes in with the suggested name and comes back with the chosen path.
  std::vector<wchar_t> name(32768, L'\0');
  const std::wstring initial = text::Widen(dialog.FileName());
  // At most 32767 characters are copied, which leaves the last NUL in place.
  std::copy_n(initial.begin(), std::min(initial.size(), name.size() - 1), name.begin());
  // The request keeps bare pointers into these strings, so they must live until the dialog
  // returns.
  const std::wstring filter = FilterText(dialog.Filter());
  const std::wstring title = text::Widen(dialog.Title());
  const std::wstring folder = text::Widen(dialog.InitialDir());
  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = GetActiveWindow();
  request.lpstrFilter = dialog.Filter().empty() ? nullptr : filter.c_str();
  request.nFilterIndex = 1;
  request.lpstrFile = name.data();
  request.nMaxFile = static_cast<DWORD>(name.size());
  request.lpstrTitle = title.empty() ? nullptr : title.c_str();
  request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  request.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING |
                  OFN_NOCHANGEDIR | (dialog.ForSaving() ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const std::wstring extension = text::Widen(dialog.DefaultExt());
  request.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // The common dialogs load with the first file dialog, not with the program.
  using FileNameFunction = BOOL(WINAPI*)(OPENFILENAMEW*);
  // Static, so each function is looked up once and the result, even a null one, is kept for later
  // calls.
  static const auto getOpenFileName =
      platform::SystemFunction<FileNameFunction>(L"comdlg32.dll", "GetOpenFileNameW");
  static const auto getSaveFileName =
      platform::SystemFunction<FileNameFunction>(L"comdlg32.dll", "GetSaveFileNameW");
  const auto getFileName = dialog.ForSaving() ? getSaveFileName : getOpenFileName;
  // A missing function looks like a cancel to the caller, and the dialog keeps its file name.
  if (!getFileName || !getFileName(&request)) return false;
  dialog.SetFileName(text::Narrow(name.data()));
  return true;
}

bool Win32Backend::ExecuteFolderDialog(FolderDialogRequest& request) {
  FolderDialogWindow window(request);
  return window.Run();
}

}  // namespace ui::win32
