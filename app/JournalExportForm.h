#pragma once
// The journal's export dialog: in which form the chosen changes go to other
// machines (a registry file, a Group Policy folder, an Ansible playbook, a
// WinGet configuration) and whether as they are now or as they were.
#include <cstddef>

#include "core/JournalExport.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace app {

class TJournalExportForm : public ui::TForm {
 public:
  // `changes`: how many records the user chose, for the dialog's line.
  TJournalExportForm(ui::TComponent* owner, std::size_t changes);

  ui::TLabel* lChosen;
  ui::TRadioButton* rbReg;
  ui::TRadioButton* rbPol;
  ui::TRadioButton* rbAnsible;
  ui::TRadioButton* rbWinGet;
  ui::TCheckBox* cbRevert;
  ui::TButton* bSave;
  ui::TButton* bCancel;

  core::ExportFormat Format() const;
  void SetFormat(core::ExportFormat format);
  bool Revert() const { return cbRevert->Checked(); }
  void SetRevert(bool revert) { cbRevert->SetChecked(revert); }
};

}  // namespace app
