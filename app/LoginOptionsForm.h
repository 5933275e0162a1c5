#pragma once
// The start-up password's setting dialog: set, change or remove it. It
// writes at OK only; the stored password is never shown.
#include "platform/Registry.h"
#include "ui/ActnList.h"
#include "ui/Buttons.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

namespace app {

class TLoginOptionsForm : public ui::TForm {
 public:
  explicit TLoginOptionsForm(ui::TComponent* owner);

  ui::TCheckBox* cbUsePassword;
  ui::TEdit* edPasswordString;
  ui::TPopupMenu* PopupMenu1;
  ui::TMenuItem* miShowSymbols;
  ui::TBitBtn* bbOk;
  ui::TActionList* ActionList1;
  ui::TAction* CancelAction;

  // F4 or the context menu: the typed characters shown as they are, or as "*".
  void miShowSymbolsClick(ui::TObject* sender);
  void bbOkClick(ui::TObject* sender);
  void CancelActionExecute(ui::TObject* sender);

 private:
  // False when the registry refused the change.
  bool SavePassword(platform::TRegistry& registry);
};

}  // namespace app
