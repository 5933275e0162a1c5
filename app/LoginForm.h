#pragma once
// The start-up password prompt: asked before the main window reads anything,
// and before the password's own setting dialog.
#include <string>

#include "ui/ActnList.h"
#include "ui/Buttons.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace app {

// Below HKEY_LOCAL_MACHINE, in the program's key: machine-wide, so only a
// user who may write there can change it.
inline constexpr const char* kPasswordValue = "PasswordString";
inline constexpr const char* kNoRightsMessage =
    "У вас нет прав администратора, пароль изменен не будет";

// Whether a password value stands in the program's machine-wide key; asked
// before the prompt is built, since a start without a password is the usual.
bool PasswordValueStored();

class TLoginForm : public ui::TForm {
 public:
  // Fails with ui::Exception when no password is set: no key, no value, or a
  // value that is not a string. Callers take any failure for "no password".
  explicit TLoginForm(ui::TComponent* owner);

  ui::TEdit* edPassword;
  ui::TBitBtn* bbOk;
  ui::TActionList* ActionList1;
  ui::TAction* CloseAction;

  // The modal result is mrOk for the right password, mrAbort for a wrong one.
  void bbOkClick(ui::TObject* sender);
  void FormClose(ui::TObject* sender, ui::TCloseAction& action);
  void CloseActionExecute(ui::TObject* sender);

 private:
  std::string FPasswordString;
};

}  // namespace app
