#include "app/LoginOptionsForm.h"

#include <optional>
#include <string>

#include "app/LoginForm.h"
#include "app/PasswordVerifier.h"
#include "core/RegistryKeys.h"
#include "platform/SystemPlaces.h"

namespace app {
namespace {

constexpr int kDesignClientWidth = 309;
constexpr int kDesignClientHeight = 95;
constexpr int kMargin = 8;

// The stored value as the prompt reads it; nothing when the prompt would ask
// for nothing.
std::optional<std::string> StoredPassword(const platform::TRegistry& registry) {
  if (!registry.ValueExists(kPasswordValue)) return std::nullopt;
  try {
    return registry.ReadString(kPasswordValue);
  } catch (const platform::RegistryError&) {
    return std::nullopt;  // not a string: no password is set
  }
}

}  // namespace

TLoginOptionsForm::TLoginOptionsForm(ui::TComponent* owner) : TForm(owner) {
  SetName("LoginOptionsForm");
  SetBorderStyle(ui::bsDialog);
  SetBorderIcons(ui::biSystemMenu);
  SetPosition(ui::poDesktopCenter);
  SetClientWidth(kDesignClientWidth);
  SetClientHeight(kDesignClientHeight);
  SetCaption(ui::Application->Title() + " : пароль на вход");
  const int width = kDesignClientWidth - 2 * kMargin;

  cbUsePassword = new ui::TCheckBox(this);
  cbUsePassword->SetName("cbUsePassword");
  cbUsePassword->SetParent(this);
  cbUsePassword->SetCaption("Проверка пароля на входе");
  cbUsePassword->SetBounds(kMargin, kMargin, width, ui::metrics::kCheckBoxHeight);

  PopupMenu1 = new ui::TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  miShowSymbols = new ui::TMenuItem(this);
  miShowSymbols->SetName("miShowSymbols");
  miShowSymbols->SetCaption("Показать символы");
  miShowSymbols->SetShortCut(ui::ShortCut(ui::vkF4, {}));
  miShowSymbols->OnClick = [this](ui::TObject* sender) { miShowSymbolsClick(sender); };
  PopupMenu1->Items()->Add(miShowSymbols);

  // Starts empty: OK with the field empty keeps a password that is set.
  edPasswordString = new ui::TEdit(this);
  edPasswordString->SetName("edPasswordString");
  edPasswordString->SetParent(this);
  edPasswordString->SetBounds(kMargin, 33, width, ui::metrics::kEditHeight);
  edPasswordString->SetPasswordChar('*');
  edPasswordString->SetPopupMenu(PopupMenu1);
  edPasswordString->SetHint("Новый пароль; F4 показывает символы");
  edPasswordString->SetShowHint(true);

  bbOk = new ui::TBitBtn(this);
  bbOk->SetName("bbOk");
  bbOk->SetParent(this);
  bbOk->SetKind(ui::bkOK);
  bbOk->SetBounds(kDesignClientWidth - kMargin - 75, kDesignClientHeight - kMargin - 25, 75, 25);
  bbOk->OnClick = [this](ui::TObject* sender) { bbOkClick(sender); };

  // Esc leaves as the system menu's Close does: nothing is written.
  ActionList1 = new ui::TActionList(this);
  ActionList1->SetName("ActionList1");
  CancelAction = ActionList1->Add("CancelAction");
  CancelAction->SetShortCut(ui::ShortCut(ui::vkEscape, {}));
  CancelAction->OnExecute = [this](ui::TObject* sender) { CancelActionExecute(sender); };

  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  cbUsePassword->SetChecked(registry.OpenKeyReadOnly(core::kProgramKey) &&
                            registry.ValueExists(kPasswordValue));
  SetActiveControl(edPasswordString);
}

void TLoginOptionsForm::miShowSymbolsClick(ui::TObject*) {
  miShowSymbols->SetChecked(!miShowSymbols->Checked());
  edPasswordString->SetPasswordChar(miShowSymbols->Checked() ? '\0' : '*');
}

void TLoginOptionsForm::bbOkClick(ui::TObject*) {
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  if (!registry.OpenKey(core::kProgramKey, true) || !SavePassword(registry)) {
    ui::ShowMessage(kNoRightsMessage);
  }
}

bool TLoginOptionsForm::SavePassword(platform::TRegistry& registry) {
  if (!cbUsePassword->Checked()) {
    // A value that was not there is no refusal.
    return registry.DeleteValue(kPasswordValue) || !registry.ValueExists(kPasswordValue);
  }
  std::string password = edPasswordString->Text();
  if (password.empty()) {
    if (const std::optional<std::string> stored = StoredPassword(registry)) {
      if (IsPasswordVerifier(*stored)) return true;
      // The same password, stored in the clear by an earlier version: from
      // now on only its verifier is kept.
      password = *stored;
    }
  }
  try {
    registry.WriteString(kPasswordValue, MakePasswordVerifier(password));
  } catch (const platform::RegistryError&) {
    return false;
  }
  return true;
}

void TLoginOptionsForm::CancelActionExecute(ui::TObject*) { Close(); }

}  // namespace app
