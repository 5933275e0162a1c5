#pragma once
// The interface options: what the main window restores at start. The three
// boxes are written when the dialog is destroyed, however it was closed.
#include "ui/ActnList.h"
#include "ui/Buttons.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace app {

class TInterfaceOptions : public ui::TForm {
 public:
  explicit TInterfaceOptions(ui::TComponent* owner);

  ui::TCheckBox* cbSavePos;
  ui::TCheckBox* cbSaveSelFrame;
  ui::TCheckBox* cbFullExpand;
  ui::TBitBtn* bbOk;
  ui::TActionList* ActionList1;
  ui::TAction* CancelAction;

  void FormResize(ui::TObject* sender);
  void FormDestroy(ui::TObject* sender);
  void CancelActionExecute(ui::TObject* sender);

 private:
  ui::TCheckBox* AddCheckBox(const char* name, const char* caption, int tag);
  void StackByTag();
};

}  // namespace app
