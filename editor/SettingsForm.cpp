#include "editor/SettingsForm.h"

#include <algorithm>
#include <string>

#include "core/RegistryKeys.h"
#include "forms/WindowState.h"
#include "frames/FrameCatalogue.h"
#include "platform/Registry.h"

namespace editor {
namespace {

constexpr int kToolButtonWidth = 23;
constexpr int kToolButtonHeight = 20;
constexpr int kButtonWidth = 75;
// Either side of the splitter keeps its tool column and, on the right, the
// scroll arrows of the content tabs.
constexpr int kSplitterMinSize = 100;

template <class Control>
Control* Make(ui::TComponent* owner, ui::TWinControl* parent, const char* name) {
  auto* control = new Control(owner);
  control->SetName(name);
  control->SetParent(parent);
  return control;
}

void AddColumn(ui::TListView& view, const std::string& caption, int width) {
  ui::TListColumn* column = view.Columns().Add();
  column->SetCaption(caption);
  column->SetWidth(width);
}

void SetReportStyle(ui::TListView& view) {
  view.SetViewStyle(ui::vsReport);
  view.SetRowSelect(true);
  view.SetGridLines(true);
  view.SetHideSelection(false);
}
}  // namespace

TSettingsForm::TSettingsForm(ui::TComponent* owner, const std::string& fileName) : TForm(owner) {
  CreateControls();
  SetCaption(ui::Application->Title() + " : Редактор настроек");
  FFileName = fileName;
  edIniFile->SetText(fileName);
  MainPanelResize(MainPanel);
  pFileResize(pFile);
  pDllFrameResize(pDllFrame);
  FFrameList = std::make_unique<core::TFrameList>();
  RestoreWindowState();
  // The tree shows only once a file is open; until then the path is what
  // the user works on.
  SetActiveControl(edIniFile);
}

TSettingsForm::~TSettingsForm() {
  // FormDestroy has released the document; this only covers a form that
  // never got that far.
  if (FIni) {
    FIni->SetModified(false);
    FIni.reset();
  }
}

void TSettingsForm::CreateControls() {
  SetName("SettingsForm");
  SetBorderIcons(ui::biSystemMenu);
  SetPosition(ui::poScreenCenter);
  SetCaption("Базы данных");
  SetBounds(0, 0, 533, 417);
  OnDestroy = [this](ui::TObject* sender) { FormDestroy(sender); };
  OnClose = [this](ui::TObject* sender, ui::TCloseAction& action) { FormClose(sender, action); };

  // The tool buttons' pictures; made first, the buttons refer to it.
  ImageList1 = new ui::TImageList(this);
  ImageList1->SetName("ImageList1");
  forms::AddProgramImages(*ImageList1);

  CreateButtonBar();

  PageControl1 = Make<ui::TPageControl>(this, this, "PageControl1");
  PageControl1->SetAlign(ui::alClient);
  TabSheet1 = new ui::TTabSheet(this);
  TabSheet1->SetName("TabSheet1");
  TabSheet1->SetPageControl(PageControl1);
  TabSheet1->SetCaption("Все фреймы");

  CreateFilePanel();
  Splitter1 = Make<ui::TSplitter>(this, TabSheet1, "Splitter1");
  Splitter1->SetAlign(ui::alLeft);
  Splitter1->SetWidth(3);
  Splitter1->SetMinSize(kSplitterMinSize);
  CreateFramePanel();

  ActionList1 = new ui::TActionList(this);
  ActionList1->SetName("ActionList1");
  CloseAction = ActionList1->Add("CloseAction");
  CloseAction->SetCaption("Закрыть");
  CloseAction->SetShortCut(ui::ShortCut(ui::vkEscape, {}));
  CloseAction->OnExecute = [this](ui::TObject* sender) { CloseActionExecute(sender); };

  ApplicationEvents1 = new ui::TApplicationEvents(this);
  ApplicationEvents1->SetName("ApplicationEvents1");
  ApplicationEvents1->OnIdle = [this](ui::TObject* sender, bool& done) {
    ApplicationEvents1Idle(sender, done);
  };

  OpenDialog = new ui::TOpenDialog(this);
  OpenDialog->SetName("OpenDialog");
  OpenDialog->SetFilter("Ini-файлы|*.ini");
}

void TSettingsForm::CreateButtonBar() {
  pButtons = Make<ui::TPanel>(this, this, "pButtons");
  pButtons->SetAlign(ui::alBottom);
  pButtons->SetHeight(ui::metrics::kButtonHeight + 10);
  const int top = 5;
  const int right = pButtons->Width();
  bbOk = Make<ui::TBitBtn>(this, pButtons, "bbOk");
  bbOk->SetKind(ui::bkOK);
  bbOk->SetBounds(right - 3 * (kButtonWidth + 6), top, kButtonWidth, ui::metrics::kButtonHeight);
  bbOk->OnClick = [this](ui::TObject* sender) { bbOkClick(sender); };
  BitBtn2 = Make<ui::TBitBtn>(this, pButtons, "BitBtn2");
  BitBtn2->SetKind(ui::bkCancel);
  BitBtn2->SetCaption("Отмена");
  BitBtn2->SetBounds(right - 2 * (kButtonWidth + 6), top, kButtonWidth, ui::metrics::kButtonHeight);
  bbHelp = Make<ui::TBitBtn>(this, pButtons, "bbHelp");
  bbHelp->SetKind(ui::bkHelp);
  bbHelp->SetCaption("Помощь");
  bbHelp->SetEnabled(false);
  bbHelp->SetBounds(right - (kButtonWidth + 6), top, kButtonWidth, ui::metrics::kButtonHeight);
  for (ui::TBitBtn* button : {bbOk, BitBtn2, bbHelp}) button->SetAnchors(ui::akTop | ui::akRight);
}

ui::TPanel* TSettingsForm::AddToolColumn(ui::TWinControl* parent) {
  auto* column = new ui::TPanel(this);
  column->SetParent(parent);
  column->SetAlign(ui::alLeft);
  column->SetWidth(kToolButtonWidth + 4);
  return column;
}

ui::TSpeedButton* TSettingsForm::AddToolButton(ui::TPanel* column, forms::ProgramImage image,
                                               const std::string& hint,
                                               void (TSettingsForm::*handler)(ui::TObject*)) {
  auto* button = new ui::TSpeedButton(this);
  button->SetParent(column);
  button->SetFlat(true);
  button->SetImages(ImageList1);
  button->SetImageIndex(image);
  const int index = column->ControlCount() - 1;
  button->SetBounds(2, 1 + index * kToolButtonHeight, kToolButtonWidth, kToolButtonHeight);
  // A picture alone does not say what the button does: the hint does.
  button->SetHint(hint);
  button->SetShowHint(true);
  button->OnClick = [this, handler](ui::TObject* sender) { (this->*handler)(sender); };
  return button;
}

void TSettingsForm::CreateFilePanel() {
  MainPanel = Make<ui::TPanel>(this, TabSheet1, "MainPanel");
  MainPanel->SetAlign(ui::alLeft);
  MainPanel->SetWidth(185);

  OpenBox = Make<ui::TGroupBox>(this, MainPanel, "OpenBox");
  OpenBox->SetAlign(ui::alTop);
  OpenBox->SetCaption(" Файл настроек ");
  pFile = Make<ui::TPanel>(this, OpenBox, "pFile");
  pFile->SetTop(ui::metrics::kLabelHeight + 3);
  edIniFile = Make<ui::TEdit>(this, pFile, "edIniFile");
  sbOpenNextIni = Make<ui::TSpeedButton>(this, pFile, "sbOpenNextIni");
  sbOpenNextIni->SetImages(ImageList1);
  sbOpenNextIni->SetImageIndex(forms::piOpenFolder);
  sbOpenNextIni->SetHint("Выбрать файл настроек");
  sbOpenNextIni->SetShowHint(true);
  sbOpenNextIni->SetBounds(0, 0, kToolButtonWidth, ui::metrics::kEditHeight);
  sbOpenNextIni->OnClick = [this](ui::TObject* sender) { sbOpenNextIniClick(sender); };
  bbOpen = Make<ui::TButton>(this, OpenBox, "bbOpen");
  bbOpen->SetCaption("Открыть");
  bbOpen->OnClick = [this](ui::TObject* sender) { bbOpenClick(sender); };

  pLeft = Make<ui::TGroupBox>(this, MainPanel, "pLeft");
  pLeft->SetAlign(ui::alClient);
  pLeft->SetCaption(" Дополнительные файлы ");
  ui::TPanel* tools = AddToolColumn(pLeft);
  sbAddFile = AddToolButton(tools, forms::piAdd, "Добавить", &TSettingsForm::sbAddFileClick);
  sbDeleteFile =
      AddToolButton(tools, forms::piDelete, "Удалить", &TSettingsForm::sbDeleteFileClick);
  sbUpFile =
      AddToolButton(tools, forms::piMoveUp, "Передвинуть вверх", &TSettingsForm::sbUpFileClick);
  sbDownFile =
      AddToolButton(tools, forms::piMoveDown, "Передвинуть вниз", &TSettingsForm::sbDownFileClick);
  lstAddFiles = Make<ui::TListBox>(this, pLeft, "lstAddFiles");
  lstAddFiles->SetAlign(ui::alClient);

  MainPanel->OnResize = [this](ui::TObject* sender) { MainPanelResize(sender); };
  pFile->OnResize = [this](ui::TObject* sender) { pFileResize(sender); };
}

void TSettingsForm::CreateFramePanel() {
  pRight = Make<ui::TPanel>(this, TabSheet1, "pRight");
  pRight->SetAlign(ui::alClient);
  pRight->SetVisible(false);

  cbxFrames = Make<ui::TGroupBox>(this, pRight, "cbxFrames");
  cbxFrames->SetAlign(ui::alTop);
  cbxFrames->SetHeight(137);
  cbxFrames->SetCaption(" Фреймы  ");
  ui::TPanel* tools = AddToolColumn(cbxFrames);
  sbAddFrame = AddToolButton(tools, forms::piAdd, "Добавить", &TSettingsForm::sbAddFrameClick);
  sbDeleteFrame =
      AddToolButton(tools, forms::piDelete, "Удалить", &TSettingsForm::sbDeleteFrameClick);
  sbFrameUp =
      AddToolButton(tools, forms::piMoveUp, "Передвинуть вверх", &TSettingsForm::sbFrameUpClick);
  sbFrameDown =
      AddToolButton(tools, forms::piMoveDown, "Передвинуть вниз", &TSettingsForm::sbFrameDownClick);
  sbFrameLeft = AddToolButton(tools, forms::piMoveLeft, "Вынести из родительского фрейма",
                              &TSettingsForm::sbFrameLeftClick);
  sbFrameRight = AddToolButton(tools, forms::piMoveRight, "Вложить в предыдущий фрейм",
                               &TSettingsForm::sbFrameRightClick);
  tvFrames = Make<ui::TTreeView>(this, cbxFrames, "tvFrames");
  tvFrames->SetAlign(ui::alClient);
  tvFrames->SetHideSelection(false);
  tvFrames->SetIndent(19);
  tvFrames->SetReadOnly(false);
  tvFrames->OnChange = [this](ui::TObject* sender, ui::TTreeNode* node) {
    tvFramesChange(sender, node);
  };
  tvFrames->OnEdited = [this](ui::TObject* sender, ui::TTreeNode* node, std::string& text) {
    tvFramesEdited(sender, node, text);
  };

  Splitter2 = Make<ui::TSplitter>(this, pRight, "Splitter2");
  Splitter2->SetAlign(ui::alTop);
  Splitter2->SetHeight(3);

  cbxFrame = Make<ui::TGroupBox>(this, pRight, "cbxFrame");
  cbxFrame->SetAlign(ui::alClient);
  cbxFrame->SetCaption(" Содержание фрейма ");
  cbxFrame->SetVisible(false);
  CreateContentPages();
}

void TSettingsForm::CreateContentPages() {
  pcTypeFrame = Make<ui::TPageControl>(this, cbxFrame, "pcTypeFrame");
  pcTypeFrame->SetAlign(ui::alClient);
  const auto addSheet = [this](const char* name, const char* caption) {
    auto* sheet = new ui::TTabSheet(this);
    sheet->SetName(name);
    sheet->SetPageControl(pcTypeFrame);
    sheet->SetCaption(caption);
    return sheet;
  };
  tsExternal = addSheet("tsExternal", "Определенный пользователем");
  tsInternal = addSheet("tsInternal", "Внутренний");
  tsDLL = addSheet("tsDLL", "Из DLL");
  pcTypeFrame->OnChange = [this](ui::TObject* sender) { pcTypeFrameChange(sender); };

  ui::TPanel* tools = AddToolColumn(tsExternal);
  sbItemAdd = AddToolButton(tools, forms::piAdd, "Добавить", &TSettingsForm::sbItemAddClick);
  sbItemDelete =
      AddToolButton(tools, forms::piDelete, "Удалить", &TSettingsForm::sbItemDeleteClick);
  sbItemEdit =
      AddToolButton(tools, forms::piEdit, "Редактировать", &TSettingsForm::lstExtItemsDblClick);
  sbItemUp =
      AddToolButton(tools, forms::piMoveUp, "Передвинуть вверх", &TSettingsForm::sbItemUpClick);
  sbItemDown =
      AddToolButton(tools, forms::piMoveDown, "Передвинуть вниз", &TSettingsForm::sbItemDownClick);
  lstExtItems = Make<ui::TListView>(this, tsExternal, "lstExtItems");
  lstExtItems->SetAlign(ui::alClient);
  SetReportStyle(*lstExtItems);
  lstExtItems->SetHint("Двойной клик - редактирование");
  lstExtItems->SetShowHint(true);
  AddColumn(*lstExtItems, "Заголовок", 200);
  AddColumn(*lstExtItems, "тип", 80);
  lstExtItems->OnDblClick = [this](ui::TObject* sender) { lstExtItemsDblClick(sender); };

  lstInternalFrame = Make<ui::TListView>(this, tsInternal, "lstInternalFrame");
  lstInternalFrame->SetAlign(ui::alClient);
  SetReportStyle(*lstInternalFrame);
  lstInternalFrame->SetSortType(ui::stText);
  AddColumn(*lstInternalFrame, "Название", 110);
  AddColumn(*lstInternalFrame, "Примечание", 200);
  for (const frames::CatalogueFrame& row : frames::BuiltInFrames()) {
    ui::TListItem* item = lstInternalFrame->Items().Add();
    item->SetCaption(row.name);
    item->SubItems().Add(row.note);
  }
  lstInternalFrame->OnChange = [this](ui::TObject* sender, ui::TListItem* item,
                                      ui::TItemChange change) {
    lstInternalFrameChange(sender, item, change);
  };

  pDllFrame = Make<ui::TPanel>(this, tsDLL, "pDllFrame");
  pDllFrame->SetAlign(ui::alClient);
  Label1 = Make<ui::TLabel>(this, pDllFrame, "Label1");
  Label1->SetCaption("Имя библиотеки :");
  Label1->SetTop(8);
  edDllName = Make<ui::TEdit>(this, pDllFrame, "edDllName");
  edDllName->SetTop(8 + ui::metrics::kLabelHeight + 3);
  edDllName->OnChange = [this](ui::TObject* sender) { edDllNameChange(sender); };
  pDllFrame->OnResize = [this](ui::TObject* sender) { pDllFrameResize(sender); };
}

// ---- Layout

void TSettingsForm::MainPanelResize(ui::TObject*) {
  for (int i = 0; i < OpenBox->ControlCount(); ++i) {
    ui::TControl* control = OpenBox->Controls(i);
    control->SetLeft(4);
    control->SetWidth(OpenBox->Width() - 8);
  }
}

void TSettingsForm::pDllFrameResize(ui::TObject*) {
  for (int i = 0; i < pDllFrame->ControlCount(); ++i) {
    ui::TControl* control = pDllFrame->Controls(i);
    control->SetLeft(4);
    control->SetWidth(pDllFrame->Width() - 8);
  }
}

void TSettingsForm::pFileResize(ui::TObject*) {
  const int buttonWidth = sbOpenNextIni->Width();
  edIniFile->SetBounds(2, 2, pFile->Width() - buttonWidth - 6, edIniFile->Height());
  sbOpenNextIni->SetBounds(pFile->Width() - buttonWidth - 2, 2, buttonWidth,
                           sbOpenNextIni->Height());
  pFile->SetHeight(std::max(edIniFile->Height(), sbOpenNextIni->Height()) + 4);
  bbOpen->SetTop(pFile->Top() + pFile->Height() + 2);
  OpenBox->SetHeight(bbOpen->Top() + bbOpen->Height() + 4);
}

std::string TSettingsForm::Numbered(const char* key, int n) { return key + std::to_string(n); }

// ---- Idle rules

void TSettingsForm::ApplicationEvents1Idle(ui::TObject*, bool&) {
  const bool node = tvFrames->Selected() != nullptr;
  const int file = lstAddFiles->ItemIndex();
  const int files = lstAddFiles->Items().Count();
  const int item = lstExtItems->ItemIndex();
  const int items = lstExtItems->Items().Count();
  pLeft->SetVisible(FOpened);
  pRight->SetVisible(FOpened);
  bbOpen->SetEnabled(!edIniFile->Text().empty());
  sbDeleteFile->SetEnabled(file >= 0);
  sbUpFile->SetEnabled(file > 0);
  sbDownFile->SetEnabled(file >= 0 && file < files - 1);
  for (ui::TSpeedButton* button :
       {sbFrameUp, sbFrameDown, sbFrameLeft, sbFrameRight, sbDeleteFrame}) {
    button->SetEnabled(node);
  }
  cbxFrame->SetVisible(node);
  sbItemUp->SetEnabled(item > 0);
  sbItemDown->SetEnabled(item >= 0 && item < items - 1);
  sbItemDelete->SetEnabled(item >= 0);
  sbItemEdit->SetEnabled(item >= 0);
  bbOk->SetEnabled(FOpened && FIni && FIni->Modified());
}

// ---- Window state

namespace {

// Below the resolution key, with the width of the panel left of the splitter.
forms::WindowPlace SettingsPlace(TSettingsForm& form) {
  return {.subkey = "OptionsForm", .splitter = form.MainPanel};
}

}  // namespace

// A value of another type than the program writes reads as absent: a
// misplaced window is no reason to refuse the editor.
void TSettingsForm::RestoreWindowState() {
  platform::TRegistry registry;
  if (registry.OpenKeyReadOnly(core::kProgramKey)) {
    FFullExpand = forms::ReadStateOption(registry, "FullExpand");
    FSelected = forms::ReadStateInteger(registry, "Selected").value_or(0);
    registry.CloseKey();
  }
  forms::RestoreWindowPlace(*this, SettingsPlace(*this));
}

void TSettingsForm::SaveWindowState() { forms::SaveWindowPlace(*this, SettingsPlace(*this)); }

}  // namespace editor
