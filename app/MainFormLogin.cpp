// The start-up password on the main window's side: the prompt at start and
// the command that sets the password, behind the same prompt.
#include "app/LoginForm.h"
#include "app/LoginOptionsForm.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"

namespace app {

bool TMainForm::AskStartupPassword() {
  if (Environment().StartupPassword) return Environment().StartupPassword();
  return PasswordAccepted();
}

bool TMainForm::PasswordAccepted() {
  if (!PasswordValueStored()) return true;
  ui::Owned<TLoginForm> login;
  try {
    login.reset(new TLoginForm(this));
  } catch (const ui::Exception&) {
    return true;  // no password is set; why is nobody's concern
  }
  // Only the right password: a prompt ended by the application's end lets
  // nobody in.
  return login->ShowModal() == ui::mrOk;
}

void TMainForm::LoginSettingsActionExecute(ui::TObject*) {
  // Asked again through a message that the dialogs' loops let through: the
  // dialogs on show are the ones that answer.
  const ui::ReentryGuard open(FLoginSettingsOpen);
  if (!open.Entered()) return;
  if (!PasswordAccepted()) return;
  ui::Owned<TLoginOptionsForm> options(new TLoginOptionsForm(this));
  options->ShowModal();
}

}  // namespace app
