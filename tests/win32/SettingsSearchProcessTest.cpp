// The real Lumbrel.exe, driven from outside with the system's keyboard
// input as a user would: Ctrl+F opens "Поиск настроек", a value's name typed
// key by key lists its setting, and Enter shows the frame with the setting's
// check box holding the keyboard focus.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProgramTitle.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "TestSupport.h"
#include "platform/Text.h"

namespace uitest {
namespace {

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

std::wstring ClassOf(HWND window) {
  wchar_t name[64];
  return std::wstring(name, static_cast<std::size_t>(GetClassNameW(window, name, 64)));
}

// Keys through the system's input queue: they reach the window with the
// keyboard focus, in whatever process.
void Key(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  if (up) input.ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof(INPUT));
}
void PressKey(WORD key) {
  Key(key, false);
  Key(key, true);
  Sleep(30);
}
void PressCtrl(WORD key) {
  Key(VK_CONTROL, false);
  PressKey(key);
  Key(VK_CONTROL, true);
  Sleep(30);
}

// The window with the keyboard focus in the program's thread.
HWND FocusOf(HWND topLevel) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(topLevel, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

struct ClassSearch {
  const wchar_t* name;
  HWND found = nullptr;
};

BOOL CALLBACK FindOfClass(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<ClassSearch*>(context);
  if (ClassOf(window) != search.name) return TRUE;
  search.found = window;
  return FALSE;
}

HWND ChildOfClass(HWND parent, const wchar_t* className) {
  ClassSearch search{className};
  EnumChildWindows(parent, FindOfClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class SettingsSearchProcess : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyFileW((testsupport::ExecutableFolder() + L"Lumbrel.exe").c_str(),
                          program_.c_str(), FALSE));
  }
  SavedProgramKey savedProgramKey_;
  testsupport::TempFolder folder_;
  const std::wstring program_ = text::Widen(folder_.Path()) + L"Lumbrel.exe";
};

TEST_F(SettingsSearchProcess, CtrlFTypedNameAndEnterFocusTheSettingsCheckBox) {
  testsupport::ChildProcess lumbrel(program_);
  ASSERT_TRUE(lumbrel.Started());
  HWND main = testsupport::WaitForWindow(lumbrel.Id(), testsupport::WideMainTitle(), 20000);
  ASSERT_NE(main, nullptr) << "no main window";
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) != FALSE; }, 10000));
  HWND tree = ChildOfClass(main, WC_TREEVIEWW);
  ASSERT_NE(tree, nullptr);
  // A click gives the main window the keyboard.
  testsupport::MouseClick(testsupport::CenterOf(tree));
  ASSERT_TRUE(WaitUntil([&] { return FocusOf(main) == tree; }, 5000));

  PressCtrl('F');
  HWND search =
      testsupport::WaitForWindow(lumbrel.Id(), testsupport::WideCaption("Поиск настроек"), 10000);
  ASSERT_NE(search, nullptr) << "no search window";
  HWND list = ChildOfClass(search, WC_LISTVIEWW);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return ClassOf(FocusOf(search)) == L"Edit"; }, 5000));
  for (WORD key : {'N', 'O', 'F', 'I', 'N', 'D'}) PressKey(key);
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0; }, 5000))
      << "nothing found";

  PressKey(VK_RETURN);
  const std::wstring frame = testsupport::WideMainCaption("Меню \"Пуск\"");
  EXPECT_TRUE(WaitUntil([&] { return TextOf(main) == frame; }, 10000))
      << text::Narrow(TextOf(main));
  HWND focused = nullptr;
  EXPECT_TRUE(WaitUntil(
      [&] {
        focused = FocusOf(main);
        return focused && ClassOf(focused) == L"Button";
      },
      5000));
  EXPECT_EQ(TextOf(focused), L"Убрать из меню пункт \"Поиск\"");
  EXPECT_EQ(GetForegroundWindow(), main);
  // The search window stays open.
  EXPECT_TRUE(IsWindowVisible(search));

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(lumbrel.WaitForExit(10000), 0);
}

}  // namespace
}  // namespace uitest
