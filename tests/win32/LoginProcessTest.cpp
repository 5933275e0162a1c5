// The real Lumbrel.exe in a folder of its own with a password stored: the
// prompt shows before anything else, a wrong answer ends the process before
// it reads or installs a database, the right one lets the main window show.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "ProgramTitle.h"
#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "TestSupport.h"
#include "app/LoginForm.h"
#include "app/PasswordVerifier.h"
#include "core/RegistryKeys.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace {

const std::wstring kPromptCaption = testsupport::WideCaption("login");

struct Shown {
  DWORD processId;
  HWND prompt = nullptr;
  // Any other visible window of the program: the main window or a message.
  HWND other = nullptr;
};

BOOL CALLBACK LookAtWindow(HWND window, LPARAM context) {
  auto& shown = *reinterpret_cast<Shown*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != shown.processId || !IsWindowVisible(window)) return TRUE;
  wchar_t caption[256];
  const int length = GetWindowTextW(window, caption, 256);
  if (std::wstring(caption, static_cast<size_t>(length)) == kPromptCaption) {
    shown.prompt = window;
  } else {
    shown.other = window;
  }
  return TRUE;
}

Shown VisibleWindows(DWORD processId) {
  Shown shown{processId};
  EnumWindows(LookAtWindow, reinterpret_cast<LPARAM>(&shown));
  return shown;
}

class LoginProcess : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyFileW((testsupport::ExecutableFolder() + L"Lumbrel.exe").c_str(),
                          program_.c_str(), FALSE));
    platform::TRegistry registry;
    registry.SetRootKey(platform::RegistryRoot::LocalMachine);
    ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
    registry.WriteString(app::kPasswordValue, app::MakePasswordVerifier("Пароль", 1000));
  }

  // Waits for the prompt as the first window of the program; types `typed`
  // into it and presses Enter. False when the prompt did not show first.
  bool AnswerPrompt(testsupport::ChildProcess& lumbrel, const std::wstring& typed) {
    const ULONGLONG deadline = GetTickCount64() + 20000;
    Shown shown{lumbrel.Id()};
    while (!shown.prompt && !shown.other && GetTickCount64() < deadline) {
      Sleep(10);
      shown = VisibleWindows(lumbrel.Id());
    }
    EXPECT_EQ(shown.other, nullptr) << "a window before the prompt";
    if (!shown.prompt || shown.other) return false;
    EXPECT_FALSE(platform::DirectoryExists(folder_.Path() + "ini"));
    HWND edit = FindWindowExW(shown.prompt, nullptr, L"Edit", nullptr);
    EXPECT_NE(edit, nullptr);
    if (!edit) return false;
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
    return true;
  }

  // The program's own key below HKEY_CURRENT_USER, and the machine's password key.
  uitest::SavedProgramKey savedProgramKey_;
  testsupport::SavedKeyTree savedMachineKey_{platform::RegistryRoot::LocalMachine,
                                             core::kProgramKey};
  testsupport::TempFolder folder_;
  const std::wstring program_ = text::Widen(folder_.Path()) + L"Lumbrel.exe";
};

TEST_F(LoginProcess, AWrongPasswordEndsTheProcessWithZeroBeforeAnyOtherWindowOrDatabase) {
  testsupport::ChildProcess lumbrel(program_);
  ASSERT_TRUE(lumbrel.Started());
  ASSERT_TRUE(AnswerPrompt(lumbrel, L"пароль"));
  // Watched until the process ends: no main window ever shows.
  HWND other = nullptr;
  const ULONGLONG deadline = GetTickCount64() + 20000;
  while (lumbrel.Running() && GetTickCount64() < deadline) {
    if (HWND shown = VisibleWindows(lumbrel.Id()).other) other = shown;
    Sleep(5);
  }
  EXPECT_EQ(lumbrel.WaitForExit(0), 0);
  EXPECT_EQ(other, nullptr) << "a window showed after the wrong password";
  EXPECT_FALSE(platform::DirectoryExists(folder_.Path() + "ini"));
  EXPECT_FALSE(platform::DirectoryExists(folder_.Path() + "dll"));
}

TEST_F(LoginProcess, AHandEditedCountOfAThousandMillionRefusesTheRightPasswordWithinASecond) {
  {
    platform::TRegistry registry;
    registry.SetRootKey(platform::RegistryRoot::LocalMachine);
    ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
    const std::string stored = registry.ReadString(app::kPasswordValue);
    const std::string prefix = "$pbkdf2-sha256$1000$";
    ASSERT_EQ(stored.rfind(prefix, 0), 0u) << stored;
    registry.WriteString(app::kPasswordValue,
                         "$pbkdf2-sha256$1000000000$" + stored.substr(prefix.size()));
  }
  testsupport::ChildProcess lumbrel(program_);
  ASSERT_TRUE(lumbrel.Started());
  ASSERT_TRUE(AnswerPrompt(lumbrel, L"Пароль"));
  const ULONGLONG answered = GetTickCount64();
  HWND other = nullptr;
  while (lumbrel.Running() && GetTickCount64() < answered + 20000) {
    if (HWND shown = VisibleWindows(lumbrel.Id()).other) other = shown;
    Sleep(5);
  }
  const ULONGLONG took = GetTickCount64() - answered;
  EXPECT_EQ(lumbrel.WaitForExit(0), 0);
  EXPECT_LT(took, 1000u) << "the prompt held the program for " << took << " ms";
  EXPECT_EQ(other, nullptr) << "a window showed after the refused password";
  EXPECT_FALSE(platform::DirectoryExists(folder_.Path() + "ini"));
}

TEST_F(LoginProcess, TheRightPasswordShowsTheMainWindow) {
  testsupport::ChildProcess lumbrel(program_);
  ASSERT_TRUE(lumbrel.Started());
  ASSERT_TRUE(AnswerPrompt(lumbrel, L"Пароль"));
  HWND mainWindow = testsupport::WaitForWindow(lumbrel.Id(), testsupport::WideMainTitle(), 20000);
  ASSERT_NE(mainWindow, nullptr);
  const ULONGLONG deadline = GetTickCount64() + 20000;
  while (!IsWindowVisible(mainWindow) && GetTickCount64() < deadline) Sleep(10);
  EXPECT_TRUE(IsWindowVisible(mainWindow));
  EXPECT_TRUE(platform::FileExists(folder_.Path() + "ini\\Lumbrel.ini"));
  PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(lumbrel.WaitForExit(10000), 0);
}

}  // namespace
