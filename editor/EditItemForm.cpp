#include "editor/EditItemForm.h"

#include <array>

#include "core/ChangeEffects.h"
#include "forms/StorableTextCheck.h"
#include "forms/WindowState.h"
#include "platform/Text.h"

namespace editor {
namespace {

constexpr int kDesignClientWidth = 420;
// The header's row of when a change takes effect adds to the design's height.
constexpr int kEffectRowHeight = 27;
constexpr int kHeaderHeight = 89 + kEffectRowHeight;
constexpr int kDesignClientHeight = 398 + kEffectRowHeight;
constexpr int kButtonBarHeight = 33;
constexpr int kButtonWidth = 75;
// A label and the control under it, as the check box page stacks them.
constexpr int kRowPitch = 46;
constexpr int kLabelToControl = 15;

// The item types in the order of the radio group and of the notebook's pages.
const std::vector<std::string>& ItemTypes() {
  static const std::vector<std::string> types = {"Separator", "CheckBox", "CheckBoxDll", "EditText",
                                                 "Text"};
  return types;
}

// The first choice writes no key: the place's rule then says it.
constexpr int kEffectLabelWidth = 100;
constexpr core::EffectWhen kEffects[] = {core::EffectWhen::Now, core::EffectWhen::Notify,
                                         core::EffectWhen::Explorer, core::EffectWhen::Logon,
                                         core::EffectWhen::Restart};
std::vector<std::string> EffectChoices() {
  std::vector<std::string> choices = {"по месту"};
  for (core::EffectWhen when : kEffects) choices.emplace_back(core::EffectText(when));
  return choices;
}

// The item types whose changes go to a place of their own.
bool HasPlace(const std::string& type) { return type == "CheckBox" || type == "EditText"; }

}  // namespace

TEditItemForm::TEditItemForm(ui::TComponent* owner, const std::string& id,
                             database::TDIniFile& document)
    : TForm(owner), FIni(&document) {
  CreateControls();
  LoadItem(id);
  SetCaption(ui::Application->Title() + " : редактирование элемента");
  RestoreWindowState();
  MainPanelResize(MainPanel);
}

void TEditItemForm::CreateControls() {
  SetName("EditItemForm");
  SetCaption("EditItemForm");
  SetBorderStyle(ui::bsDialog);
  SetBorderIcons(ui::biSystemMenu);
  SetPosition(ui::poScreenCenter);
  SetClientWidth(kDesignClientWidth);
  SetClientHeight(kDesignClientHeight);
  OnDestroy = [this](ui::TObject* sender) { FormDestroy(sender); };

  rgType = ui::Place<ui::TRadioGroup>(this, this, "rgType", 0, 0, kDesignClientWidth, 81);
  rgType->SetAlign(ui::alTop);
  rgType->SetCaption(" Тип элемента управления ");
  rgType->SetColumns(2);
  rgType->SetItems(ItemTypes());
  rgType->OnClick = [this](ui::TObject* sender) { rgTypeClick(sender); };

  CreateButtons();

  MainPanel = ui::Place<ui::TPanel>(this, this, "MainPanel", 0, 81, kDesignClientWidth,
                                    kDesignClientHeight - 81 - kButtonBarHeight);
  MainPanel->SetAlign(ui::alClient);
  CreateHeader();

  nbProperty = ui::Place<ui::TNotebook>(this, MainPanel, "nbProperty", 0, kHeaderHeight,
                                        kDesignClientWidth, MainPanel->Height() - kHeaderHeight);
  nbProperty->SetAlign(ui::alClient);
  nbProperty->SetPages(ItemTypes());
  CreateCheckBoxPage(nbProperty->Page("CheckBox"));
  CreateCheckBoxDllPage(nbProperty->Page("CheckBoxDll"));
  CreateEditTextPage(nbProperty->Page("EditText"));
  CreateTextPage(nbProperty->Page("Text"));

  ActionList1 = new ui::TActionList(this);
  ActionList1->SetName("ActionList1");
  CancelAction = ActionList1->Add("CancelAction");
  CancelAction->SetCaption("Cancel");
  CancelAction->SetShortCut(ui::vkEscape);
  CancelAction->OnExecute = [this](ui::TObject* sender) { CancelActionExecute(sender); };
  BitBtn2->OnClick = [this](ui::TObject*) { CancelAction->Execute(); };

  ApplicationEvents1 = new ui::TApplicationEvents(this);
  ApplicationEvents1->SetName("ApplicationEvents1");
  ApplicationEvents1->OnIdle = [this](ui::TObject* sender, bool& done) {
    ApplicationEvents1Idle(sender, done);
  };

  // Hidden notebook pages take their size only when they show, so every
  // container that the layout arranges asks for it when its size changes.
  const auto resize = [this](ui::TObject* sender) { MainPanelResize(sender); };
  MainPanel->OnResize = resize;
  gbHeader->OnResize = resize;
  pCheckBox->OnResize = resize;
  pText->OnResize = resize;
  gbCheckBoxDllName->OnResize = resize;
}

void TEditItemForm::CreateHeader() {
  gbHeader = ui::Place<ui::TGroupBox>(this, MainPanel, "gbHeader", 0, 0, kDesignClientWidth,
                                      kHeaderHeight);
  gbHeader->SetAlign(ui::alTop);
  gbHeader->SetCaption(" Заголовок ");
  edHeader = ui::Place<ui::TEdit>(this, gbHeader, "edHeader", 4, 17, 412, ui::metrics::kEditHeight);
  Label1 = ui::Place<ui::TLabel>(this, gbHeader, "Label1", 4, 42, 412, ui::metrics::kLabelHeight);
  Label1->SetCaption("Подсказка :");
  edHint = ui::Place<ui::TEdit>(this, gbHeader, "edHint", 4, 57, 412, ui::metrics::kEditHeight);
  // One row, the label beside its list, which the header's layout widens whole.
  pEffect = ui::Place<ui::TPanel>(this, gbHeader, "pEffect", 4, 84, 412, ui::metrics::kEditHeight);
  lbEffect = ui::Place<ui::TLabel>(this, pEffect, "lbEffect", 0, 4, kEffectLabelWidth,
                                   ui::metrics::kLabelHeight);
  lbEffect->SetAutoSize(false);
  lbEffect->SetCaption("Вступает в силу :");
  cmbEffect = ui::Place<ui::TComboBox>(this, pEffect, "cmbEffect", kEffectLabelWidth, 0,
                                       412 - kEffectLabelWidth, ui::metrics::kEditHeight);
  cmbEffect->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
  cmbEffect->SetStyle(ui::csDropDownList);
  cmbEffect->Items().Assign(EffectChoices());
  cmbEffect->SetItemIndex(0);
  cmbEffect->SetHint(
      "Когда изменение этого элемента вступает в силу;\n"
      "«по месту» — как принято для его раздела реестра");
  cmbEffect->SetShowHint(true);
}

void TEditItemForm::CreateCheckBoxPage(ui::TPage* page) {
  pCheckBox = ui::Place<ui::TPanel>(this, page, "pCheckBox", 0, 0, kDesignClientWidth, 190);
  pCheckBox->SetAlign(ui::alClient);
  pCheckBox->SetBevelOuter(ui::bvLowered);
  pCheckLeft = ui::Place<ui::TPanel>(this, pCheckBox, "pCheckLeft", 1, 1, 204, 188);
  pCheckLeft->SetAlign(ui::alLeft);
  Panel1 = ui::Place<ui::TPanel>(this, pCheckBox, "Panel1", 205, 1, 3, 188);
  Panel1->SetAlign(ui::alLeft);
  Panel1->SetBevelOuter(ui::bvLowered);
  pCheckRight = ui::Place<ui::TPanel>(this, pCheckBox, "pCheckRight", 208, 1, 211, 188);
  pCheckRight->SetAlign(ui::alClient);

  // One column of labelled controls: a label and, under it, its control.
  const auto label = [this](ui::TPanel* column, const std::string& name, int row,
                            const std::string& caption) {
    auto* control = ui::Place<ui::TLabel>(this, column, name, 4, 6 + row * kRowPitch,
                                          column->Width() - 8, ui::metrics::kLabelHeight);
    control->SetCaption(caption);
    return control;
  };
  const auto edit = [this](ui::TPanel* column, const std::string& name, int row) {
    return ui::Place<ui::TEdit>(this, column, name, 4, 6 + row * kRowPitch + kLabelToControl,
                                column->Width() - 8, ui::metrics::kEditHeight);
  };
  const auto list = [this](ui::TPanel* column, const std::string& name, int row,
                           const std::vector<std::string>& items) {
    auto* control =
        ui::Place<ui::TComboBox>(this, column, name, 4, 6 + row * kRowPitch + kLabelToControl,
                                 column->Width() - 8, ui::metrics::kEditHeight);
    control->SetStyle(ui::csDropDownList);
    control->Items().Assign(items);
    return control;
  };

  Label4 = label(pCheckLeft, "Label4", 0, "Ключ реестра :");
  edCheckKeyName = edit(pCheckLeft, "edCheckKeyName", 0);
  Label6 = label(pCheckLeft, "Label6", 1, "Тип переменной");
  cmbCheckValueType =
      list(pCheckLeft, "cmbCheckValueType", 1, {"DWORD", "String", "CaseString", "BinData"});
  Label8 = label(pCheckLeft, "Label8", 2, "Значение во включеном состоянии");
  edCheckValueOn = edit(pCheckLeft, "edCheckValueOn", 2);
  Label10 = label(pCheckLeft, "Label10", 3, "Определять состояние :");
  cmbCheckGetStatus = list(pCheckLeft, "cmbCheckGetStatus", 3,
                           {"По выключеному состоянию", "По включенному состоянию"});

  Label5 = label(pCheckRight, "Label5", 0, "Имя переменной :");
  edCheckValueName = edit(pCheckRight, "edCheckValueName", 0);
  Label7 = label(pCheckRight, "Label7", 1, "Если нет в реестре:");
  cmbCheckValueNotExists =
      list(pCheckRight, "cmbCheckValueNotExists", 1, {"Выключено", "Включено"});
  Label9 = label(pCheckRight, "Label9", 2, "Значение в выключеном состоянии");
  edCheckValueOff = edit(pCheckRight, "edCheckValueOff", 2);
  Label11 = label(pCheckRight, "Label11", 3, "Удалять переменную");
  cmbCheckDeleteValue = list(pCheckRight, "cmbCheckDeleteValue", 3, {"нет", "да"});
}

void TEditItemForm::CreateEditTextPage(ui::TPage* page) {
  pText = ui::Place<ui::TPanel>(this, page, "pText", 0, 0, kDesignClientWidth, 190);
  pText->SetAlign(ui::alClient);
  const int width = kDesignClientWidth - 8;
  Label2 = ui::Place<ui::TLabel>(this, pText, "Label2", 4, 6, width, ui::metrics::kLabelHeight);
  Label2->SetCaption("Ключ реестра :");
  edTextKey =
      ui::Place<ui::TEdit>(this, pText, "edTextKey", 4, 21, width, ui::metrics::kEditHeight);
  edTextKey->SetHint(
      "Например:\nHKEY_CURRENT_USER\\Software\nвводить надо без всяких пробелов и завершающего "
      "слэша");
  edTextKey->SetShowHint(true);
  Label3 = ui::Place<ui::TLabel>(this, pText, "Label3", 4, 50, width, ui::metrics::kLabelHeight);
  Label3->SetCaption("Имя переменной :");
  edTextValue =
      ui::Place<ui::TEdit>(this, pText, "edTextValue", 4, 65, width, ui::metrics::kEditHeight);
  cbDeleteTextValue = ui::Place<ui::TCheckBox>(this, pText, "cbDeleteTextValue", 4, 96, width,
                                               ui::metrics::kCheckBoxHeight);
  cbDeleteTextValue->SetCaption("Удалять переменную, если текст пустой");
  cbEditFileNameText = ui::Place<ui::TCheckBox>(this, pText, "cbEditFileNameText", 4, 117, width,
                                                ui::metrics::kCheckBoxHeight);
  cbEditFileNameText->SetCaption("Редактируется имя файла");
  cbEditFileNameText->OnClick = [this](ui::TObject* sender) { cbEditFileNameTextClick(sender); };
  cbEditDwordText = ui::Place<ui::TCheckBox>(this, pText, "cbEditDwordText", 4, 138, width,
                                             ui::metrics::kCheckBoxHeight);
  cbEditDwordText->SetCaption("Тип переменной - DWORD");
  cbEditDwordText->OnClick = [this](ui::TObject* sender) { cbEditDwordTextClick(sender); };
}

void TEditItemForm::CreateTextPage(ui::TPage* page) {
  cbBoldText =
      ui::Place<ui::TCheckBox>(this, page, "cbBoldText", 8, 8, 300, ui::metrics::kCheckBoxHeight);
  cbBoldText->SetCaption("Жирный");
  cbHyperLinkText = ui::Place<ui::TCheckBox>(this, page, "cbHyperLinkText", 8, 29, 300,
                                             ui::metrics::kCheckBoxHeight);
  cbHyperLinkText->SetCaption("Гиперссылка Internet");
  // Indented under the link box: it only means something for a link.
  cbMailText =
      ui::Place<ui::TCheckBox>(this, page, "cbMailText", 24, 50, 284, ui::metrics::kCheckBoxHeight);
  cbMailText->SetCaption("Адрес E-mail");
}

void TEditItemForm::CreateCheckBoxDllPage(ui::TPage* page) {
  gbCheckBoxDllName =
      ui::Place<ui::TGroupBox>(this, page, "gbCheckBoxDllName", 0, 0, kDesignClientWidth, 49);
  gbCheckBoxDllName->SetAlign(ui::alTop);
  gbCheckBoxDllName->SetCaption(" Имя DLL");
  edCheckBoxDllName = ui::Place<ui::TEdit>(this, gbCheckBoxDllName, "edCheckBoxDllName", 4, 18,
                                           kDesignClientWidth - 8, ui::metrics::kEditHeight);
}

void TEditItemForm::CreateButtons() {
  pButtons =
      ui::Place<ui::TPanel>(this, this, "pButtons", 0, kDesignClientHeight - kButtonBarHeight,
                            kDesignClientWidth, kButtonBarHeight);
  pButtons->SetAlign(ui::alBottom);
  // OK, Cancel and Help from left to right, the bar's right edge after them.
  const auto button = [this](const std::string& name, int slot, ui::TBitBtnKind kind) {
    const int left = kDesignClientWidth - 8 - (3 - slot) * kButtonWidth - (2 - slot) * 6;
    auto* control = ui::Place<ui::TBitBtn>(this, pButtons, name, left, 4, kButtonWidth,
                                           ui::metrics::kButtonHeight);
    control->SetKind(kind);
    control->SetAnchors(ui::akTop | ui::akRight);
    return control;
  };
  bbOk = button("bbOk", 0, ui::bkOK);
  bbOk->OnClick = [this](ui::TObject* sender) { bbOkClick(sender); };
  BitBtn2 = button("BitBtn2", 1, ui::bkCancel);
  bbHelp = button("bbHelp", 2, ui::bkHelp);
  bbHelp->SetEnabled(false);
}

void TEditItemForm::LoadItem(const std::string& id) {
  FSection = id;
  const std::string type = text::LowerAscii(FIni->ReadString(FSection, "Type", ""));
  int selected = -1;
  for (int i = 0; i < static_cast<int>(ItemTypes().size()); ++i) {
    if (text::SameTextAscii(ItemTypes()[static_cast<std::size_t>(i)], type)) selected = i;
  }
  rgType->SetItemIndex(selected);
  rgTypeClick(rgType);
  if (selected < 0) return;

  edHeader->SetText(FIni->ReadString(FSection, "Title", ""));
  edHint->SetText(FIni->ReadString(FSection, "Hint", ""));
  // A word this version does not know is the place's rule, as it is for the main window.
  if (const auto when = core::ParseEffectKey(FIni->ReadString(FSection, "Effect", ""))) {
    cmbEffect->SetItemIndex(static_cast<int>(*when) + 1);
  }
  if (type == "text") {
    cbBoldText->SetChecked(FIni->ReadBool(FSection, "Bold", false));
    cbMailText->SetChecked(FIni->ReadBool(FSection, "Mail", false));
    cbHyperLinkText->SetChecked(FIni->ReadBool(FSection, "HyperLink", false));
  } else if (type == "checkboxdll") {
    edCheckBoxDllName->SetText(FIni->ReadString(FSection, "DLL", ""));
  } else if (type == "edittext") {
    edTextKey->SetText(FIni->ReadString(FSection, "KeyName", ""));
    edTextValue->SetText(FIni->ReadString(FSection, "KeyValue", ""));
    cbDeleteTextValue->SetChecked(FIni->ReadBool(FSection, "DeleteValue", false));
    // Their click handlers run: with both set, the DWORD box wins.
    cbEditFileNameText->SetChecked(FIni->ReadBool(FSection, "PathName", false));
    cbEditDwordText->SetChecked(FIni->ReadBool(FSection, "DWORD", false));
  } else if (type == "checkbox") {
    edCheckKeyName->SetText(FIni->ReadString(FSection, "KeyName", ""));
    edCheckValueName->SetText(FIni->ReadString(FSection, "KeyValue", ""));
    const std::string valueType = FIni->ReadString(FSection, "ValueType", "");
    int valueTypeIndex = -1;
    for (int i = 0; i < cmbCheckValueType->Items().Count(); ++i) {
      if (text::SameTextAscii(cmbCheckValueType->Items()[i], valueType)) valueTypeIndex = i;
    }
    cmbCheckValueType->SetItemIndex(valueTypeIndex);
    // A number that is no position of its box leaves the box without selection.
    const auto select = [this](ui::TComboBox* box, const char* key) {
      const int position = FIni->ReadInteger(FSection, key, 0);
      box->SetItemIndex(position >= 0 && position < box->Items().Count() ? position : -1);
    };
    select(cmbCheckValueNotExists, "IfNoValue");
    edCheckValueOn->SetText(FIni->ReadString(FSection, "ValueOn", ""));
    edCheckValueOff->SetText(FIni->ReadString(FSection, "ValueOff", ""));
    select(cmbCheckGetStatus, "DefineStatus");
    select(cmbCheckDeleteValue, "DeleteValue");
  }
}

std::string TEditItemForm::SelectedType() const {
  const int index = rgType->ItemIndex();
  return index < 0 ? std::string() : rgType->Items()[static_cast<std::size_t>(index)];
}

void TEditItemForm::rgTypeClick(ui::TObject*) {
  const std::string type = SelectedType();
  if (!type.empty()) nbProperty->SetActivePage(type);
}

void TEditItemForm::cbEditFileNameTextClick(ui::TObject*) {
  if (cbEditFileNameText->Checked()) cbEditDwordText->SetChecked(false);
}

void TEditItemForm::cbEditDwordTextClick(ui::TObject*) {
  if (cbEditDwordText->Checked()) cbEditFileNameText->SetChecked(false);
}

bool TEditItemForm::CanConfirm() const {
  const std::string type = SelectedType();
  if (type.empty()) return false;
  if (type == "Separator") return true;
  if (edHeader->Text().empty()) return false;
  if (type != "CheckBox") return true;
  return !edCheckKeyName->Text().empty() && cmbCheckValueType->ItemIndex() >= 0 &&
         cmbCheckValueNotExists->ItemIndex() >= 0 && cmbCheckGetStatus->ItemIndex() >= 0 &&
         cmbCheckDeleteValue->ItemIndex() >= 0;
}

void TEditItemForm::ApplicationEvents1Idle(ui::TObject*, bool&) {
  const std::string type = SelectedType();
  nbProperty->SetVisible(!type.empty());
  gbHeader->SetVisible(!type.empty() && type != "Separator");
  pEffect->SetVisible(HasPlace(type));
  bbOk->SetEnabled(CanConfirm());
  cbMailText->SetVisible(cbHyperLinkText->Checked());
}

std::vector<std::string> TEditItemForm::TypedTexts(const std::string& type) const {
  if (type == "Separator") return {};
  std::vector<std::string> texts = {edHeader->Text(), edHint->Text()};
  const auto add = [&texts](std::initializer_list<const ui::TEdit*> edits) {
    for (const ui::TEdit* edit : edits) texts.push_back(edit->Text());
  };
  if (type == "EditText") add({edTextKey, edTextValue});
  if (type == "CheckBoxDll") add({edCheckBoxDllName});
  if (type == "CheckBox") add({edCheckKeyName, edCheckValueName, edCheckValueOn, edCheckValueOff});
  return texts;
}

void TEditItemForm::bbOkClick(ui::TObject*) {
  // Enter or a click can come before the idle hook has disabled the button:
  // an item that could not be confirmed is not written half-defined.
  if (!CanConfirm()) {
    SetModalResult(ui::mrNone);
    return;
  }
  const std::string type = SelectedType();
  if (!forms::AcceptStorableText(TypedTexts(type))) {
    SetModalResult(ui::mrNone);
    return;
  }
  FIni->EraseSection(FSection);
  FIni->WriteString(FSection, "Type", type);
  if (type == "Separator") return;
  FIni->WriteString(FSection, "Title", edHeader->Text());
  FIni->WriteString(FSection, "Hint", edHint->Text());
  if (type == "Text") {
    FIni->WriteBool(FSection, "Bold", cbBoldText->Checked());
    FIni->WriteBool(FSection, "Mail", cbMailText->Checked());
    FIni->WriteBool(FSection, "HyperLink", cbHyperLinkText->Checked());
  } else if (type == "EditText") {
    FIni->WriteString(FSection, "KeyName", edTextKey->Text());
    FIni->WriteString(FSection, "KeyValue", edTextValue->Text());
    FIni->WriteBool(FSection, "DeleteValue", cbDeleteTextValue->Checked());
    FIni->WriteBool(FSection, "PathName", cbEditFileNameText->Checked());
    FIni->WriteBool(FSection, "DWORD", cbEditDwordText->Checked());
  } else if (type == "CheckBoxDll") {
    FIni->WriteString(FSection, "DLL", edCheckBoxDllName->Text());
  } else if (type == "CheckBox") {
    FIni->WriteString(FSection, "KeyName", edCheckKeyName->Text());
    FIni->WriteString(FSection, "KeyValue", edCheckValueName->Text());
    FIni->WriteString(FSection, "ValueType", cmbCheckValueType->Text());
    FIni->WriteInteger(FSection, "IfNoValue", cmbCheckValueNotExists->ItemIndex());
    FIni->WriteString(FSection, "ValueOn", edCheckValueOn->Text());
    FIni->WriteString(FSection, "ValueOff", edCheckValueOff->Text());
    FIni->WriteInteger(FSection, "DefineStatus", cmbCheckGetStatus->ItemIndex());
    FIni->WriteInteger(FSection, "DeleteValue", cmbCheckDeleteValue->ItemIndex());
  }
  if (HasPlace(type) && cmbEffect->ItemIndex() > 0) {
    const auto when = kEffects[static_cast<std::size_t>(cmbEffect->ItemIndex() - 1)];
    FIni->WriteString(FSection, "Effect", std::string(core::EffectKeyText(when)));
  }
}

void TEditItemForm::CancelActionExecute(ui::TObject*) { SetModalResult(ui::mrCancel); }

void TEditItemForm::MainPanelResize(ui::TObject*) {
  ArrangeControls(*gbHeader);
  ArrangeControls(*pText);
  ArrangeControls(*gbCheckBoxDllName);
  pCheckLeft->SetWidth(pCheckBox->Width() / 2 - 6);
  ArrangeControls(*pCheckLeft);
  ArrangeControls(*pCheckRight);
}

void TEditItemForm::ArrangeControls(ui::TWinControl& container) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    ui::TControl* control = container.Controls(i);
    control->SetBounds(4, control->Top(), container.Width() - 8, control->Height());
  }
}

namespace {

// Below the resolution key; no splitter.
forms::WindowPlace EditItemPlace() { return {.subkey = "EditItemForm"}; }

}  // namespace

// A window-state value that is absent or not an integer leaves the form's own
// value: a misplaced dialog is no reason to refuse editing the item.
void TEditItemForm::RestoreWindowState() { forms::RestoreWindowPlace(*this, EditItemPlace()); }

void TEditItemForm::SaveWindowState() { forms::SaveWindowPlace(*this, EditItemPlace()); }

void TEditItemForm::FormDestroy(ui::TObject*) { SaveWindowState(); }

}  // namespace editor
