// The password prompt and the setting dialog as the window system shows
// them, and a setting refused by the key's security: HKEY_LOCAL_MACHINE is
// what a user without administrator's rights may only read.
#include <windows.h>

#include <string>

#include "ProgramTitle.h"
#include "ReadOnlyKey.h"
#include "StartupPasswordTest.h"
#include "core/RegistryKeys.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

class LoginWindows : public StartupPasswordTest {
 protected:
  static RECT ClientRect(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client;
  }
  static std::wstring WindowTextOf(HWND window) {
    wchar_t text[256];
    return std::wstring(text, static_cast<size_t>(GetWindowTextW(window, text, 256)));
  }
  static wchar_t PasswordCharOf(const ui::TEdit& edit) {
    return static_cast<wchar_t>(SendMessageW(ui::win32::Handle(edit), EM_GETPASSWORDCHAR, 0, 0));
  }
  // Centred on the screen, give or take a pixel of rounding.
  static void ExpectCentred(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_NEAR(rect.left + rect.right, GetSystemMetrics(SM_CXSCREEN), 2);
    EXPECT_NEAR(rect.top + rect.bottom, GetSystemMetrics(SM_CYSCREEN), 2);
  }
};

TEST_F(LoginWindows, ThePromptIsATitleBarWithoutButtonsOverAHiddenFieldThatHasTheFocus) {
  StorePassword("Пароль");
  User().AnswerNextModal([&](ui::TForm& form) {
    auto& login = dynamic_cast<app::TLoginForm&>(form);
    HWND window = ui::win32::Handle(login);
    EXPECT_EQ(WindowTextOf(window), testsupport::WideCaption("login"));
    EXPECT_EQ(ClientRect(window).right, 335);
    EXPECT_EQ(ClientRect(window).bottom, 61);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    ExpectCentred(window);
    EXPECT_EQ(GetFocus(), ui::win32::Handle(*login.edPassword));
    EXPECT_EQ(PasswordCharOf(*login.edPassword), L'*');
    EXPECT_EQ(WindowTextOf(ui::win32::Handle(*login.bbOk)), L"OK");
    EXPECT_TRUE(GetWindowLongW(ui::win32::Handle(*login.bbOk), GWL_STYLE) & BS_DEFPUSHBUTTON);
    User().Type(*login.edPassword, "Пароль");
    EXPECT_EQ(WindowTextOf(ui::win32::Handle(*login.edPassword)), L"Пароль");
    User().PressKey(login, ui::vkReturn);
  });
  Start();
  EXPECT_TRUE(IsWindowVisible(ui::win32::Handle(*form_)));
}

TEST_F(LoginWindows, TheSettingDialogHasOnlyTheSystemMenuAndF4ShowsTheTypedCharacters) {
  Start();
  AnswerSettings([&](app::TLoginOptionsForm& options) {
    HWND window = ui::win32::Handle(options);
    EXPECT_EQ(WindowTextOf(window), testsupport::WideCaption("пароль на вход"));
    EXPECT_EQ(ClientRect(window).right, 309);
    EXPECT_EQ(ClientRect(window).bottom, 95);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    EXPECT_EQ(GetFocus(), ui::win32::Handle(*options.edPasswordString));
    EXPECT_EQ(SendMessageW(ui::win32::Handle(*options.cbUsePassword), BM_GETCHECK, 0, 0),
              BST_UNCHECKED);
    User().Type(*options.edPasswordString, "абв");
    EXPECT_EQ(PasswordCharOf(*options.edPasswordString), L'*');
    User().PressKey(options, ui::vkF4);
    EXPECT_EQ(PasswordCharOf(*options.edPasswordString), L'\0');
    User().PressKey(options, ui::vkF4);
    EXPECT_EQ(PasswordCharOf(*options.edPasswordString), L'*');
    EXPECT_EQ(WindowTextOf(ui::win32::Handle(*options.edPasswordString)), L"абв");
    User().CloseByUser(options);
  });
  OpenLoginSettings();
  EXPECT_FALSE(MachineKeyExists());
}

TEST_F(LoginWindows, AKeyTheUserMayOnlyReadKeepsThePasswordAndSaysWhy) {
  struct Case {
    const char* name;
    bool uncheck;
    const char* typed;
  };
  StorePassword("старый");
  const std::optional<std::string> before = Stored();
  AnswerPrompt("старый", PromptEnd::Enter);
  Start();
  testsupport::ReadOnlyKey readOnly(HKEY_LOCAL_MACHINE, text::Widen(core::kProgramKey));
  ASSERT_TRUE(readOnly.Applied());
  for (const Case& c : {Case{"new password", false, "новый"}, Case{"removal", true, ""}}) {
    SCOPED_TRACE(c.name);
    AnswerPrompt("старый", PromptEnd::Enter);
    AnswerSettings([&](app::TLoginOptionsForm& options) {
      EXPECT_TRUE(options.cbUsePassword->Checked()) << "a key read-only still shows what it holds";
      if (c.uncheck) User().Click(*options.cbUsePassword);
      User().Type(*options.edPasswordString, c.typed);
      User().AnswerNextMessageBox(ui::idOk);
      User().Click(*options.bbOk);
    });
    const size_t seenBefore = User().MessageBoxesSeen().size();
    OpenLoginSettings();
    const auto seen = User().MessageBoxesSeen();
    ASSERT_EQ(seen.size(), seenBefore + 1);
    EXPECT_EQ(seen.back().text, "У вас нет прав администратора, пароль изменен не будет");
    EXPECT_EQ(seen.back().caption, testsupport::Title());
    EXPECT_EQ(Stored(), before);
  }
}

}  // namespace
}  // namespace uitest
