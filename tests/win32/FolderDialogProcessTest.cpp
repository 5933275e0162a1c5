// The real Lumbrel.exe, driven from outside as a user would: "Обзор" in the
// frame of system folders opens the folder dialog, which answers at once,
// wherever the path points: a drive that does not exist once made the
// dialog climb for ever. The program runs in a process of its own, so a
// hang fails the test within its time limit instead of blocking the run.
#include <windows.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ProgramTitle.h"
#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "TestSupport.h"
#include "TimeLimits.h"
#include "core/RegistryKeys.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "ui/win32/Dialogs.h"

namespace uitest {
namespace {

constexpr const char* kSetup = "Software\\Microsoft\\Windows\\CurrentVersion\\Setup";
const DWORD kPromptlyMs =
    static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(kPromptly).count());

bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(20);
  }
  return true;
}

std::wstring TextOf(HWND window) {
  wchar_t buffer[512];
  return std::wstring(buffer, static_cast<std::size_t>(GetWindowTextW(window, buffer, 512)));
}

// An edit field's text: asked of the field itself, which keeps it.
std::wstring FieldText(HWND field) {
  wchar_t buffer[512] = {};
  SendMessageW(field, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

struct ChildSearch {
  std::wstring className, text;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<ChildSearch*>(context);
  wchar_t name[64];
  GetClassNameW(window, name, 64);
  if (_wcsicmp(name, search.className.c_str()) == 0 &&
      (search.text.empty() || TextOf(window) == search.text) && IsWindowVisible(window)) {
    search.found.push_back(window);
  }
  return TRUE;
}

std::vector<HWND> Children(HWND parent, const std::wstring& className,
                           const std::wstring& text = {}) {
  ChildSearch search{className, text, {}};
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The visible folder dialog of the process, if one is up.
HWND FolderDialogOf(DWORD processId) {
  for (HWND window = FindWindowW(ui::win32::kFolderDialogClass, nullptr); window;
       window = FindWindowExW(nullptr, window, ui::win32::kFolderDialogClass, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == processId && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

bool Answers(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0;
}

std::vector<std::wstring> ListItems(HWND list) {
  std::vector<std::wstring> items;
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t buffer[MAX_PATH + 1] = {};
    if (SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) > MAX_PATH) continue;
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    items.emplace_back(buffer);
  }
  return items;
}

// The drives as the dialog names them: "C:", "Z:".
std::vector<std::wstring> DriveNames() {
  wchar_t buffer[512];
  const DWORD length = GetLogicalDriveStringsW(511, buffer);
  std::vector<std::wstring> names;
  for (const wchar_t* drive = buffer; drive < buffer + length && *drive;
       drive += wcslen(drive) + 1) {
    names.emplace_back(drive, 2);
  }
  return names;
}

// A key pressed and released through the system's input queue: it reaches
// the window with the keyboard focus, in whatever process.
void PressKey(WORD key) {
  INPUT inputs[2] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
  Sleep(20);
}

class FolderDialogProcess : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyFileW((testsupport::ExecutableFolder() + L"Lumbrel.exe").c_str(),
                          program_.c_str(), FALSE));
    // The whole tree open, so that the frame is found by its title.
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
    registry.WriteBool("FullExpand", true);
  }

  static void SetSourcePath(const std::string& path) {
    platform::TRegistry registry;
    registry.SetRootKey(platform::RegistryRoot::LocalMachine);
    ASSERT_TRUE(registry.OpenKey(kSetup, true));
    registry.WriteString("SourcePath", path);
  }

  // Starts the program, shows the frame "Пути" and presses the "Обзор" of
  // the installation path; the folder dialog, or null when none came up in
  // time.
  HWND Browse(testsupport::ChildProcess& lumbrel) {
    mainWindow_ = testsupport::WaitForWindow(lumbrel.Id(), testsupport::WideMainTitle(), 20000);
    EXPECT_NE(mainWindow_, nullptr) << "no main window";
    if (!mainWindow_) return nullptr;
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(mainWindow_) != FALSE; }, 10000));
    const std::vector<HWND> trees = Children(mainWindow_, L"SysTreeView32");
    EXPECT_EQ(trees.size(), 1u);
    if (trees.empty()) return nullptr;
    // A click gives the tree the keyboard; then down from its first node,
    // key by key as a user goes, until the caption names the frame.
    testsupport::MouseClick(testsupport::CenterOf(trees[0]));
    PressKey(VK_HOME);
    for (int step = 0; step < 40 && TextOf(mainWindow_) != testsupport::WideMainCaption("Пути");
         ++step) {
      const std::wstring before = TextOf(mainWindow_);
      PressKey(VK_DOWN);
      WaitUntil([&] { return TextOf(mainWindow_) != before; }, 1000);
    }
    std::vector<HWND> buttons;
    const bool shown = WaitUntil(
        [&] {
          buttons = Children(mainWindow_, L"Button", L"Обзор");
          return buttons.size() == 2;
        },
        10000);
    EXPECT_TRUE(shown) << "the frame of system folders did not show";
    if (!shown) return nullptr;
    // The installation path's button is the upper one.
    HWND button = buttons[0];
    for (HWND other : buttons) {
      RECT a{}, b{};
      GetWindowRect(other, &a);
      GetWindowRect(button, &b);
      if (a.top < b.top) button = other;
    }
    PostMessageW(button, BM_CLICK, 0, 0);
    HWND dialog = nullptr;
    WaitUntil([&] { return (dialog = FolderDialogOf(lumbrel.Id())) != nullptr; }, kPromptlyMs);
    return dialog;
  }

  void CloseProgram(testsupport::ChildProcess& lumbrel, HWND dialog) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return FolderDialogOf(lumbrel.Id()) == nullptr; }, kPromptlyMs));
    PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
    EXPECT_EQ(lumbrel.WaitForExit(10000), 0);
  }

  SavedProgramKey savedProgramKey_;
  testsupport::SavedKeyTree savedSetup_{platform::RegistryRoot::LocalMachine, kSetup};
  testsupport::TempFolder folder_;
  const std::wstring program_ = text::Widen(folder_.Path()) + L"Lumbrel.exe";
  HWND mainWindow_ = nullptr;
};

TEST_F(FolderDialogProcess, APathOnAMissingDriveOpensAtTheDrivesAndTheProgramAnswers) {
  for (const char* path : {"Q:\\", "Q:", "Q:\\Дистрибутив\\Win98"}) {
    SCOPED_TRACE(path);
    SetSourcePath(path);
    testsupport::ChildProcess lumbrel(program_);
    ASSERT_TRUE(lumbrel.Started());
    HWND dialog = Browse(lumbrel);
    ASSERT_NE(dialog, nullptr) << "no folder dialog within the time limit";
    EXPECT_TRUE(Answers(dialog)) << "the dialog does not answer";
    EXPECT_TRUE(Answers(mainWindow_)) << "the program does not answer";
    // The path as it was, over the drives to choose from; no drive selected.
    EXPECT_EQ(FieldText(GetDlgItem(dialog, ui::win32::kFolderNameId)), text::Widen(path));
    EXPECT_EQ(ListItems(GetDlgItem(dialog, ui::win32::kFolderListId)), DriveNames());
    EXPECT_EQ(SendDlgItemMessageW(dialog, ui::win32::kFolderDrivesId, CB_GETCURSEL, 0, 0), CB_ERR);
    CloseProgram(lumbrel, dialog);
  }
}

TEST_F(FolderDialogProcess, AMissingFolderOpensAtItsNearestParentWithItsDriveShown) {
  wchar_t windows[MAX_PATH];
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  const std::string existing = text::Narrow(windows);
  SetSourcePath(existing + "\\Нет такой\\и такой");
  testsupport::ChildProcess lumbrel(program_);
  ASSERT_TRUE(lumbrel.Started());
  HWND dialog = Browse(lumbrel);
  ASSERT_NE(dialog, nullptr) << "no folder dialog within the time limit";
  EXPECT_TRUE(Answers(mainWindow_));
  // The Windows folder's own: its parent first, then its sub-folders.
  const std::vector<std::wstring> items = ListItems(GetDlgItem(dialog, ui::win32::kFolderListId));
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front(), L"..");
  bool system32 = false;
  for (const std::wstring& item : items) system32 |= _wcsicmp(item.c_str(), L"system32") == 0;
  EXPECT_TRUE(system32);
  // The drive list shows the drive of that folder.
  HWND drives = GetDlgItem(dialog, ui::win32::kFolderDrivesId);
  const LRESULT selected = SendMessageW(drives, CB_GETCURSEL, 0, 0);
  ASSERT_NE(selected, CB_ERR);
  wchar_t drive[8] = {};
  ASSERT_LT(SendMessageW(drives, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0), 8);
  SendMessageW(drives, CB_GETLBTEXT, static_cast<WPARAM>(selected),
               reinterpret_cast<LPARAM>(drive));
  EXPECT_EQ(_wcsnicmp(drive, windows, 2), 0) << text::Narrow(drive);
  CloseProgram(lumbrel, dialog);
}

}  // namespace
}  // namespace uitest
