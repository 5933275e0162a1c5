#pragma once
// The modal dialog in which the user defines one item of an external frame:
// its type and every key of its section. It reads the section when built and,
// on OK, replaces the whole section in the database editor's open document;
// it never writes the file and never touches the frame's item list.
#include <string>
#include <vector>

#include "database/DIniFile.h"
#include "ui/ActnList.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Pages.h"
#include "ui/RadioGroup.h"
#include "ui/StdCtrls.h"

namespace editor {

class TEditItemForm : public ui::TForm {
 public:
  // `id` names the item's section, which need not exist yet; `document` stays
  // the caller's and must outlive the dialog.
  TEditItemForm(ui::TComponent* owner, const std::string& id, database::TDIniFile& document);

  // The id the dialog was opened on.
  const std::string& Section() const { return FSection; }

  ui::TRadioGroup* rgType;
  ui::TPanel* MainPanel;
  ui::TGroupBox* gbHeader;
  ui::TEdit* edHeader;
  ui::TLabel* Label1;
  ui::TEdit* edHint;
  // When a change through the item takes effect (its Effect= key); the
  // first choice, "по месту", leaves it to the place.
  ui::TPanel* pEffect;
  ui::TLabel* lbEffect;
  ui::TComboBox* cmbEffect;
  ui::TNotebook* nbProperty;

  ui::TPanel* pCheckBox;
  ui::TPanel* pCheckLeft;
  ui::TPanel* Panel1;
  ui::TPanel* pCheckRight;
  ui::TLabel* Label4;
  ui::TEdit* edCheckKeyName;
  ui::TLabel* Label6;
  ui::TComboBox* cmbCheckValueType;
  ui::TLabel* Label8;
  ui::TEdit* edCheckValueOn;
  ui::TLabel* Label10;
  ui::TComboBox* cmbCheckGetStatus;
  ui::TLabel* Label5;
  ui::TEdit* edCheckValueName;
  ui::TLabel* Label7;
  ui::TComboBox* cmbCheckValueNotExists;
  ui::TLabel* Label9;
  ui::TEdit* edCheckValueOff;
  ui::TLabel* Label11;
  ui::TComboBox* cmbCheckDeleteValue;

  ui::TPanel* pText;
  ui::TLabel* Label2;
  ui::TEdit* edTextKey;
  ui::TLabel* Label3;
  ui::TEdit* edTextValue;
  ui::TCheckBox* cbDeleteTextValue;
  ui::TCheckBox* cbEditFileNameText;
  ui::TCheckBox* cbEditDwordText;

  ui::TCheckBox* cbBoldText;
  ui::TCheckBox* cbHyperLinkText;
  ui::TCheckBox* cbMailText;

  ui::TGroupBox* gbCheckBoxDllName;
  ui::TEdit* edCheckBoxDllName;

  ui::TPanel* pButtons;
  ui::TBitBtn* bbHelp;
  ui::TBitBtn* BitBtn2;
  ui::TBitBtn* bbOk;
  ui::TActionList* ActionList1;
  ui::TAction* CancelAction;
  ui::TApplicationEvents* ApplicationEvents1;

  void FormDestroy(ui::TObject* sender);
  void rgTypeClick(ui::TObject* sender);
  void MainPanelResize(ui::TObject* sender);
  void cbEditFileNameTextClick(ui::TObject* sender);
  void cbEditDwordTextClick(ui::TObject* sender);
  void bbOkClick(ui::TObject* sender);
  void CancelActionExecute(ui::TObject* sender);
  void ApplicationEvents1Idle(ui::TObject* sender, bool& done);

 private:
  void CreateControls();
  void CreateHeader();
  void CreateCheckBoxPage(ui::TPage* page);
  void CreateEditTextPage(ui::TPage* page);
  void CreateTextPage(ui::TPage* page);
  void CreateCheckBoxDllPage(ui::TPage* page);
  void CreateButtons();

  void LoadItem(const std::string& id);
  void ArrangeControls(ui::TWinControl& container);
  void RestoreWindowState();
  void SaveWindowState();
  // The text of the checked type, empty when none is.
  std::string SelectedType() const;
  // What the idle hook enables OK for.
  bool CanConfirm() const;
  // The texts the user typed that OK writes for `type`.
  std::vector<std::string> TypedTexts(const std::string& type) const;

  database::TDIniFile* FIni;
  std::string FSection;
};

}  // namespace editor
