// The start-up password through the real prompt and setting dialog: asked
// before the main window reads anything, set, kept, changed and removed from
// the main menu, behind the same prompt.
#include <optional>
#include <string>

#include "ProgramTitle.h"
#include "StartupPasswordTest.h"
#include "UiDriver.h"
#include "app/LoginForm.h"
#include "app/LoginOptionsForm.h"
#include "app/PasswordVerifier.h"
#include "core/RegistryKeys.h"
#include "platform/Files.h"
#include "platform/Registry.h"

namespace uitest {
namespace {

// What the machine key holds before the start.
enum class Stored { NoKey, KeyWithoutValue, NotAString, Verifier, ClearText, Raw };

struct StartCase {
  const char* name;
  Stored stored;
  // The password (Verifier, ClearText) or the value itself (Raw).
  std::string value;
  // Nothing: no prompt may show.
  std::optional<std::string> typed;
  PromptEnd end;
  bool starts;
};

const StartCase kStartCases[] = {
    {"NoKey", Stored::NoKey, "", std::nullopt, PromptEnd::Enter, true},
    {"KeyWithoutValue", Stored::KeyWithoutValue, "", std::nullopt, PromptEnd::Enter, true},
    {"ValueNotAString", Stored::NotAString, "", std::nullopt, PromptEnd::Enter, true},
    {"RightWithEnter", Stored::Verifier, "Пароль1", "Пароль1", PromptEnd::Enter, true},
    {"RightWithOkButton", Stored::Verifier, "Пароль1", "Пароль1", PromptEnd::OkButton, true},
    {"RightWithEsc", Stored::Verifier, "Пароль1", "Пароль1", PromptEnd::Esc, true},
    {"RightWithAltF4", Stored::Verifier, "Пароль1", "Пароль1", PromptEnd::AltF4, true},
    {"Wrong", Stored::Verifier, "Пароль1", "Пароль2", PromptEnd::OkButton, false},
    {"OtherLetterCase", Stored::Verifier, "Пароль1", "пароль1", PromptEnd::Enter, false},
    {"UntouchedWithAltF4", Stored::Verifier, "Пароль1", "", PromptEnd::AltF4, false},
    {"UntouchedWithEnter", Stored::Verifier, "Пароль1", "", PromptEnd::Enter, false},
    {"EmptyPasswordUntouchedWithAltF4", Stored::Verifier, "", "", PromptEnd::AltF4, true},
    {"EmptyPasswordWithEnter", Stored::Verifier, "", "", PromptEnd::Enter, true},
    {"OldClearTextRight", Stored::ClearText, "Secret", "Secret", PromptEnd::Enter, true},
    {"OldClearTextOtherCase", Stored::ClearText, "Secret", "SECRET", PromptEnd::Enter, false},
    {"MalformedVerifierTypedAsItStands", Stored::Raw, "$pbkdf2-sha256$1000$",
     "$pbkdf2-sha256$1000$", PromptEnd::Enter, false},
};

class PasswordAtStart : public StartupPasswordTest, public testing::WithParamInterface<StartCase> {
 protected:
  void StoreCase(const StartCase& c) {
    switch (c.stored) {
      case Stored::NoKey:
        break;
      case Stored::KeyWithoutValue:
        ASSERT_TRUE(MachineRegistry().OpenKey(core::kProgramKey, true));
        break;
      case Stored::NotAString: {
        platform::TRegistry registry = MachineRegistry();
        ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
        registry.WriteInteger(app::kPasswordValue, 1);
        break;
      }
      case Stored::Verifier:
        StorePassword(c.value);
        break;
      case Stored::ClearText:
      case Stored::Raw:
        Store(c.value);
        break;
    }
  }
};

TEST_P(PasswordAtStart, ThePromptComesFirstAndAWrongAnswerEndsTheProgramBeforeAnyDatabase) {
  const StartCase& c = GetParam();
  StoreCase(c);
  if (c.typed) {
    // Before the prompt nothing of the start has run.
    User().AnswerNextModal([&](ui::TForm& form) {
      auto* login = dynamic_cast<app::TLoginForm*>(&form);
      ASSERT_NE(login, nullptr);
      EXPECT_EQ(login->Caption(), testsupport::Caption("login"));
      EXPECT_FALSE(login->Owner() && static_cast<ui::TForm*>(login->Owner())->Visible());
      EXPECT_FALSE(platform::DirectoryExists(IniFolder()));
      if (!c.typed->empty()) User().Type(*login->edPassword, *c.typed);
      EndPrompt(*login, c.end);
    });
  }
  Start();

  EXPECT_EQ(ui::Application->Terminated(), !c.starts);
  EXPECT_EQ(platform::DirectoryExists(IniFolder()), c.starts) << "the database was read";
  EXPECT_EQ(form_->Visible(), c.starts);
  if (c.starts) {
    EXPECT_EQ(form_->tvList->Items().Count(), 21);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PasswordAtStart, testing::ValuesIn(kStartCases),
                         [](const testing::TestParamInfo<StartCase>& info) {
                           return std::string(info.param.name);
                         });

class PasswordSettings : public StartupPasswordTest {
 protected:
  // Started with the right password.
  void StartPast(const std::string& password) {
    AnswerPrompt(password, PromptEnd::Enter);
    Start();
  }
};

TEST_F(PasswordSettings, WithNoPasswordTheDialogOpensAtOnceUncheckedAndEscWritesNothing) {
  Start();
  AnswerSettings([&](app::TLoginOptionsForm& options) {
    EXPECT_EQ(options.Caption(), testsupport::Caption("пароль на вход"));
    EXPECT_EQ(options.ClientWidth(), 309);
    EXPECT_EQ(options.ClientHeight(), 95);
    EXPECT_EQ(options.cbUsePassword->Caption(), "Проверка пароля на входе");
    EXPECT_FALSE(options.cbUsePassword->Checked());
    EXPECT_EQ(User().FocusedControl(), options.edPasswordString);
    EXPECT_EQ(options.edPasswordString->Text(), "");
    EXPECT_EQ(options.edPasswordString->PasswordChar(), '*');
    User().Click(*options.cbUsePassword);
    User().Type(*options.edPasswordString, "новый");
    User().PressKey(options, ui::vkEscape);
  });
  OpenLoginSettings();
  EXPECT_FALSE(MachineKeyExists()) << "a dialog left without OK writes nothing";
}

TEST_F(PasswordSettings, AnEmptyPasswordSetIsAskedAtTheNextStartAndEnterOnTheEmptyFieldLetsIn) {
  Start();
  AnswerSettings([&](app::TLoginOptionsForm& options) {
    User().Click(*options.cbUsePassword);
    User().PressKey(options, ui::vkReturn);
  });
  OpenLoginSettings();
  const std::optional<std::string> stored = Stored();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->rfind("$pbkdf2-sha256$600000$", 0), 0u) << *stored;
  EXPECT_TRUE(app::PasswordMatches("", *stored));

  form_->Free();
  form_ = nullptr;
  AnswerPrompt("", PromptEnd::Enter);
  Start();
  EXPECT_FALSE(ui::Application->Terminated());
  EXPECT_TRUE(form_->Visible());
}

TEST_F(PasswordSettings, UncheckingRemovesTheValueAndTheNextStartAsksNothing) {
  StorePassword("старый");
  StartPast("старый");
  AnswerPrompt("старый", PromptEnd::Enter);
  AnswerSettings([&](app::TLoginOptionsForm& options) {
    EXPECT_TRUE(options.cbUsePassword->Checked());
    EXPECT_EQ(options.edPasswordString->Text(), "") << "the stored value is never shown";
    User().Click(*options.cbUsePassword);
    User().Click(*options.bbOk);
  });
  OpenLoginSettings();
  EXPECT_EQ(Stored(), std::nullopt);

  form_->Free();
  form_ = nullptr;
  Start();  // an unscripted prompt would fail the test
  EXPECT_TRUE(form_->Visible());
}

TEST_F(PasswordSettings, OkOnTheUntouchedDialogKeepsThePasswordAsItIsStored) {
  StorePassword("старый");
  const std::optional<std::string> before = Stored();
  StartPast("старый");
  AnswerPrompt("старый", PromptEnd::OkButton);
  AnswerSettings([&](app::TLoginOptionsForm& options) { User().Click(*options.bbOk); });
  OpenLoginSettings();
  EXPECT_EQ(Stored(), before);
}

TEST_F(PasswordSettings, AClearTextOfAnEarlierVersionIsAcceptedAndSavedAsAVerifier) {
  struct Case {
    const char* typed;
    const char* password;  // what the saved verifier accepts
  };
  Start();
  for (const Case& c : {Case{"", "Старый"}, Case{"Новый", "Новый"}}) {
    SCOPED_TRACE(c.typed);
    Store("Старый");
    AnswerPrompt("Старый", PromptEnd::Enter);
    AnswerSettings([&](app::TLoginOptionsForm& options) {
      EXPECT_TRUE(options.cbUsePassword->Checked());
      User().Type(*options.edPasswordString, c.typed);
      User().Click(*options.bbOk);
    });
    OpenLoginSettings();
    const std::optional<std::string> stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(app::IsPasswordVerifier(*stored)) << *stored;
    EXPECT_TRUE(app::PasswordMatches(c.password, *stored));
    EXPECT_FALSE(app::PasswordMatches("старый", *stored));
  }
}

TEST_F(PasswordSettings, AWrongPasswordBeforeTheDialogOpensNothingAndChangesNothing) {
  StorePassword("старый");
  const std::optional<std::string> before = Stored();
  StartPast("старый");
  for (const PromptEnd end : {PromptEnd::Enter, PromptEnd::AltF4, PromptEnd::Esc}) {
    AnswerPrompt("Старый", end);
    OpenLoginSettings();  // an unscripted setting dialog would fail the test
  }
  EXPECT_EQ(Stored(), before);
  EXPECT_FALSE(ui::Application->Terminated()) << "only the start ends at a wrong password";
  EXPECT_TRUE(form_->Visible());
}

TEST_F(PasswordSettings, F4AndTheContextMenuToggleThePasswordCharactersInTheDialogAlone) {
  Start();
  AnswerSettings([&](app::TLoginOptionsForm& options) {
    User().Type(*options.edPasswordString, "абв");
    const auto shown = [&] {
      EXPECT_EQ(options.miShowSymbols->Checked(), options.edPasswordString->PasswordChar() == '\0');
      return options.miShowSymbols->Checked();
    };
    EXPECT_FALSE(shown());
    User().PressKey(options, ui::vkF4);
    EXPECT_TRUE(shown());
    User().AnswerNextPopup(0);
    User().RightClick(*options.edPasswordString);
    EXPECT_FALSE(shown());
    User().AnswerNextPopup(0);
    User().PressKey(options, ui::vkF10, ui::ssShift);
    EXPECT_TRUE(shown());
    User().AnswerNextPopup(-1);
    User().PressKey(options, ui::vkApps);
    EXPECT_TRUE(shown()) << "a dismissed menu changes nothing";
    // From anywhere in the dialog, not only from the field.
    options.cbUsePassword->SetFocus();
    User().Pump();
    User().PressKey(options, ui::vkF4);
    EXPECT_FALSE(shown());
    EXPECT_EQ(options.edPasswordString->Text(), "абв");
    User().CloseByUser(options);
  });
  // F4 of the main window opens the database editor: an unscripted window.
  OpenLoginSettings();
  EXPECT_FALSE(MachineKeyExists());
}

TEST_F(PasswordSettings, TheCommandAskedAgainWhileItsDialogsAreUpOpensNothingMore) {
  StorePassword("старый");
  StartPast("старый");
  User().AnswerNextModal([&](ui::TForm& prompt) {
    EXPECT_TRUE(form_->LoginSettingsAction->Execute());
    User().Type(*dynamic_cast<app::TLoginForm&>(prompt).edPassword, "старый");
    User().PressKey(prompt, ui::vkReturn);
  });
  AnswerSettings([&](app::TLoginOptionsForm& options) {
    EXPECT_TRUE(form_->LoginSettingsAction->Execute());
    User().CloseByUser(options);
  });
  OpenLoginSettings();  // a second prompt or dialog would be unscripted
  AnswerPrompt("старый", PromptEnd::Enter);
  AnswerSettings([&](app::TLoginOptionsForm& options) { User().CloseByUser(options); });
  OpenLoginSettings();
}

}  // namespace
}  // namespace uitest
