#pragma once
// The modal one-line text prompt: a label with the question above an edit,
// OK and Cancel. OK stays disabled while the edit is empty.
#include <string>

#include "ui/ActnList.h"
#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace forms {

class TGetTextForm : public ui::TForm {
 public:
  TGetTextForm(ui::TComponent* owner, const std::string& prompt);

  void SetInitialText(const std::string& text);
  // On by default: OK refuses a text that a settings database (Windows-1251)
  // cannot hold. Off for a text that goes to the registry, which holds any.
  void SetStorableOnly(bool storableOnly) { storableOnly_ = storableOnly; }
  // The text exactly as typed, blanks included.
  std::string GetEnteredText() const;

  ui::TPanel* Panel1;
  ui::TPanel* pMain;
  ui::TLabel* lbTitle;
  ui::TEdit* edText;
  ui::TBitBtn* bbOk;
  ui::TBitBtn* bbCancel;
  ui::TActionList* ActionList1;
  ui::TAction* CancelAction;
  ui::TApplicationEvents* ApplicationEvents1;

  void ApplicationEvents1Idle(ui::TObject* sender, bool& done);
  void bbOkClick(ui::TObject* sender);
  void CancelActionExecute(ui::TObject* sender);
  void pMainResize(ui::TObject* sender);

 private:
  void FitPrompt();
  bool storableOnly_ = true;
};

}  // namespace forms
