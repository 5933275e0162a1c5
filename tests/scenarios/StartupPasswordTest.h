#pragma once
// The program in a folder of its own with the machine's password key put
// aside: each test starts without a password and leaves the key as it was.
// The user's side of the prompt and of the setting dialog.
#include <functional>
#include <optional>
#include <string>

#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "SavedKeyTree.h"
#include "UiDriver.h"
#include "app/LoginForm.h"
#include "app/LoginOptionsForm.h"
#include "app/MainForm.h"
#include "app/PasswordVerifier.h"
#include "core/RegistryKeys.h"
#include "platform/Registry.h"
#include "ui/Menus.h"

namespace uitest {

// How the user ends the prompt.
enum class PromptEnd { Enter, OkButton, Esc, AltF4 };

class StartupPasswordTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    (void)platform::CurrentRegistryStore().DeleteKey(platform::RegistryRoot::LocalMachine,
                                                     core::kProgramKey);
  }

  static platform::TRegistry MachineRegistry() {
    platform::TRegistry registry;
    registry.SetRootKey(platform::RegistryRoot::LocalMachine);
    return registry;
  }
  static void Store(const std::string& value) {
    platform::TRegistry registry = MachineRegistry();
    ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
    registry.WriteString(app::kPasswordValue, value);
  }
  // A verifier of few iterations: the stored form allows it, and the prompt's
  // check stays quick.
  static void StorePassword(const std::string& password) {
    Store(app::MakePasswordVerifier(password, 1000));
  }
  // The stored value; nothing when there is none.
  static std::optional<std::string> Stored() {
    platform::TRegistry registry = MachineRegistry();
    if (!registry.OpenKeyReadOnly(core::kProgramKey) ||
        !registry.ValueExists(app::kPasswordValue)) {
      return std::nullopt;
    }
    return registry.ReadString(app::kPasswordValue);
  }
  static bool MachineKeyExists() { return MachineRegistry().OpenKeyReadOnly(core::kProgramKey); }

  // The main window's start; shown unless the prompt ended it.
  app::TMainForm& Start() {
    form_ = new app::TMainForm(ui::Application);
    if (!ui::Application->Terminated()) {
      form_->Show();
      User().Pump();
    }
    return *form_;
  }

  // The prompt comes next: `typed` goes into its field, then `end` ends it.
  void AnswerPrompt(const std::string& typed, PromptEnd end) {
    User().AnswerNextModal([this, typed, end](ui::TForm& form) {
      auto* login = dynamic_cast<app::TLoginForm*>(&form);
      ASSERT_NE(login, nullptr) << "the next window is no password prompt";
      EXPECT_EQ(login->Caption(), testsupport::Caption("login"));
      EXPECT_EQ(User().FocusedControl(), login->edPassword);
      if (!typed.empty()) User().Type(*login->edPassword, typed);
      EndPrompt(*login, end);
    });
  }
  void EndPrompt(app::TLoginForm& login, PromptEnd end) {
    switch (end) {
      case PromptEnd::Enter:
        User().PressKey(login, ui::vkReturn);
        break;
      case PromptEnd::OkButton:
        User().Click(*login.bbOk);
        break;
      case PromptEnd::Esc:
        User().PressKey(login, ui::vkEscape);
        break;
      case PromptEnd::AltF4:
        User().PressKey(login, ui::vkF4, ui::ssAlt);
        break;
    }
  }

  // The setting dialog comes next, and `user` ends it.
  void AnswerSettings(std::function<void(app::TLoginOptionsForm&)> user) {
    User().AnswerNextModal([user = std::move(user)](ui::TForm& form) {
      auto* options = dynamic_cast<app::TLoginOptionsForm*>(&form);
      ASSERT_NE(options, nullptr) << "the next window is no setting dialog";
      user(*options);
    });
  }

  // "Свойства" → "Пароль на запуск программы", as the user chooses it.
  void OpenLoginSettings() {
    ui::TMenuItem* properties = form_->MainMenu1->Items()->Items(0);
    for (int i = 0; i < properties->Count(); ++i) {
      if (properties->Items(i)->Action() == form_->LoginSettingsAction) {
        User().ChooseMenuItem(*properties->Items(i));
        return;
      }
    }
    ADD_FAILURE() << "no menu item for the password settings";
  }

  // Declared after the program's own key, so it comes back first.
  testsupport::SavedKeyTree savedMachineKey_{platform::RegistryRoot::LocalMachine,
                                             core::kProgramKey};
};

}  // namespace uitest
