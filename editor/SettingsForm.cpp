#include "editor/SettingsForm.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>
#include <utility>

#include "core/RegistryKeys.h"
#include "core/WindowState.h"
#include "database/DatabaseLists.h"
#include "editor/GetTextForm.h"
#include "editor/StorableText.h"
#include "frames/FrameCatalogue.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace editor {
namespace {

constexpr int kToolButtonWidth = 23;
constexpr int kToolButtonHeight = 20;
constexpr int kButtonWidth = 75;
// Either side of the splitter keeps its tool column and, on the right, the
// scroll arrows of the content tabs.
constexpr int kSplitterMinSize = 100;

std::string Numbered(const char* key, int n) { return key + std::to_string(n); }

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

// Every line that a write-back puts into the file, headers included.
std::vector<std::string> DocumentLines(const database::TDIniFile& document) {
  std::vector<std::string> lines = document.LeadingLines();
  const database::TDSectionList& sections = document.Sections();
  for (size_t i = 0; i < sections.Count(); ++i) {
    lines.push_back(sections[i].Name);
    lines.insert(lines.end(), sections[i].Lines.begin(), sections[i].Lines.end());
  }
  return lines;
}

}  // namespace

TSettingsForm::TSettingsForm(ui::TComponent* owner, const std::string& fileName)
    : TForm(owner) {
  CreateControls();
  SetCaption(ui::Application->Title() + " : Редактор настроек");
  FFileName = fileName;
  edIniFile->SetText(fileName);
  MainPanelResize(MainPanel);
  pFileResize(pFile);
  pDllFrameResize(pDllFrame);
  FFrameList = std::make_unique<app::TFrameList>();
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
  Font().SetName("MS Sans Serif");
  Font().SetSize(8);
  SetCaption("Базы данных");
  SetBounds(0, 0, 533, 417);
  OnDestroy = [this](ui::TObject* sender) { FormDestroy(sender); };
  OnClose = [this](ui::TObject* sender, ui::TCloseAction& action) { FormClose(sender, action); };

  // The tool buttons' pictures; made first, the buttons refer to it.
  ImageList1 = new ui::TImageList(this);
  ImageList1->SetName("ImageList1");
  app::AddProgramImages(*ImageList1);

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
  BitBtn2->SetBounds(right - 2 * (kButtonWidth + 6), top, kButtonWidth,
                     ui::metrics::kButtonHeight);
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

ui::TSpeedButton* TSettingsForm::AddToolButton(ui::TPanel* column, app::ProgramImage image,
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
  sbOpenNextIni->SetImageIndex(app::piOpenFolder);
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
  sbAddFile = AddToolButton(tools, app::piAdd, "Добавить", &TSettingsForm::sbAddFileClick);
  sbDeleteFile = AddToolButton(tools, app::piDelete, "Удалить", &TSettingsForm::sbDeleteFileClick);
  sbUpFile =
      AddToolButton(tools, app::piMoveUp, "Передвинуть вверх", &TSettingsForm::sbUpFileClick);
  sbDownFile =
      AddToolButton(tools, app::piMoveDown, "Передвинуть вниз", &TSettingsForm::sbDownFileClick);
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
  sbAddFrame = AddToolButton(tools, app::piAdd, "Добавить", &TSettingsForm::sbAddFrameClick);
  sbDeleteFrame =
      AddToolButton(tools, app::piDelete, "Удалить", &TSettingsForm::sbDeleteFrameClick);
  sbFrameUp =
      AddToolButton(tools, app::piMoveUp, "Передвинуть вверх", &TSettingsForm::sbFrameUpClick);
  sbFrameDown =
      AddToolButton(tools, app::piMoveDown, "Передвинуть вниз", &TSettingsForm::sbFrameDownClick);
  sbFrameLeft = AddToolButton(tools, app::piMoveLeft, "Вынести из родительского фрейма",
                              &TSettingsForm::sbFrameLeftClick);
  sbFrameRight = AddToolButton(tools, app::piMoveRight, "Вложить в предыдущий фрейм",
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
  sbItemAdd = AddToolButton(tools, app::piAdd, "Добавить", &TSettingsForm::sbItemAddClick);
  sbItemDelete = AddToolButton(tools, app::piDelete, "Удалить", &TSettingsForm::sbItemDeleteClick);
  sbItemEdit =
      AddToolButton(tools, app::piEdit, "Редактировать", &TSettingsForm::lstExtItemsDblClick);
  sbItemUp =
      AddToolButton(tools, app::piMoveUp, "Передвинуть вверх", &TSettingsForm::sbItemUpClick);
  sbItemDown =
      AddToolButton(tools, app::piMoveDown, "Передвинуть вниз", &TSettingsForm::sbItemDownClick);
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
  for (const frames::BuiltInFrame& row : frames::BuiltInFrames()) {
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

// ---- Opening and closing

void TSettingsForm::sbOpenNextIniClick(ui::TObject*) {
  OpenDialog->SetFileName(edIniFile->Text());
  if (OpenDialog->Execute()) edIniFile->SetText(OpenDialog->FileName());
}

void TSettingsForm::bbOpenClick(ui::TObject*) {
  const std::string openFileName = FFileName;
  FFileName = edIniFile->Text();
  if (!CloseDatabase(true)) {
    // The open document stays, with the name it was opened under.
    FFileName = openFileName;
    return;
  }
  // The stale tree of a file that failed to open stays hidden and untouched.
  if (!FOpened) return;
  if (FFullExpand) tvFrames->FullExpand();
  if (FSelected >= 0 && FSelected < tvFrames->Items().Count()) {
    tvFrames->SetSelected(tvFrames->Items()[FSelected]);
  }
  // The idle rules show the tree now, so that it takes the focus.
  bool done = true;
  ApplicationEvents1Idle(ApplicationEvents1, done);
  if (tvFrames->CanFocus()) tvFrames->SetFocus();
}

bool TSettingsForm::AskSaveChanges() {
  const int answer = ui::Application->MessageBox("Сохранить сделанные изменения?",
                                                 ui::Application->Title(), ui::mb::kYesNo);
  if (answer != ui::idYes) {
    FIni->SetModified(false);
    return true;
  }
  return AcceptStorableText(DocumentLines(*FIni));
}

bool TSettingsForm::CloseDatabase(bool reopen) {
  if (FOpened && FIni && FIni->Modified() && !AskSaveChanges()) {
    // A reopen is called off; a dialog already going writes nothing.
    if (reopen) return false;
    FIni->SetModified(false);
  }
  if (FIni) {
    // Cleared first: a document that cannot be written back is gone as well.
    FOpened = false;
    database::Release(FIni);
  }
  FOpened = false;
  if (!reopen) return true;
  if (platform::FileExists(FFileName)) {
    FIni = std::make_unique<database::TDIniFile>(FFileName);
    FOpened = true;
    FillView();
  } else {
    ui::ShowMessage("Не найден файл :\n" + FFileName);
  }
  return true;
}

void TSettingsForm::bbOkClick(ui::TObject*) {
  // The file came in as Windows-1251, so whatever it cannot hold now was
  // typed here: titles, library and file names.
  if (FIni && FIni->Modified() && !AcceptStorableText(DocumentLines(*FIni))) {
    SetModalResult(ui::mrNone);
    return;
  }
  if (FIni) {
    FOpened = false;
    database::Release(FIni);
  }
  FOpened = false;
}

void TSettingsForm::CloseActionExecute(ui::TObject*) { Close(); }

// The question about the changes comes when the dialog goes, except for
// changes the file cannot store: asked now, the dialog can stay open for the
// user to replace that text.
void TSettingsForm::FormClose(ui::TObject*, ui::TCloseAction& action) {
  if (!FOpened || !FIni || !FIni->Modified() || IsStorableText(DocumentLines(*FIni))) return;
  if (!AskSaveChanges()) action = ui::caNone;
}

void TSettingsForm::FormDestroy(ui::TObject*) {
  try {
    CloseDatabase(false);
  } catch (...) {
    ui::Application->HandleException(std::current_exception());
  }
  FFrameList.reset();
  try {
    SaveWindowState();
  } catch (...) {
    ui::Application->HandleException(std::current_exception());
  }
}

std::string TSettingsForm::NewSectionId() const {
  if (!FOpened || !FIni) throw ui::Exception("Файл не открыт!");
  std::vector<std::string> sections;
  FIni->ReadSections(sections);
  for (unsigned number = 0;; ++number) {
    char id[16];
    std::snprintf(id, sizeof id, "%04X", number);
    const bool taken = std::any_of(sections.begin(), sections.end(), [&](const std::string& s) {
      return text::SameTextAscii(s, id);
    });
    if (!taken) return id;
  }
}

// ---- The tree

const std::string& TSettingsForm::NodeSection(const ui::TTreeNode* node) const {
  return (*FFrameList)[static_cast<size_t>(node->ImageIndex())].Section;
}

std::string TSettingsForm::SelectedSection() const {
  ui::TTreeNode* node = tvFrames->Selected();
  return node ? NodeSection(node) : std::string();
}

void TSettingsForm::FillView() {
  lstAddFiles->Items().Clear();
  bool cut = false;
  const int files = database::ReadListCount(*FIni, "Main", "Files", cut);
  for (int n = 0; n < files; ++n) {
    lstAddFiles->Items().Add(FIni->ReadString("Main", Numbered("File", n), ""));
  }
  tvFrames->Items().Clear();
  FFrameList->Clear();
  FillTree(cut);
}

ui::TTreeNode* TSettingsForm::AddFrameNode(ui::TTreeNode* parent, const std::string& section) {
  auto record = std::make_unique<app::TFrameHeader>();
  record->FileName = FFileName;
  record->Section = section;
  const size_t index = FFrameList->Add(std::move(record));
  const std::string title = FIni->ReadString(section, "Title", "");
  ui::TTreeNode* node = parent ? tvFrames->Items().AddChild(parent, title)
                               : tvFrames->Items().Add(nullptr, title);
  node->SetImageIndex(static_cast<int>(index));
  return node;
}

// Depth first without recursion, so that a long chain of frames cannot run
// out of stack; a frame among its own ancestors would repeat its branch
// without end and is skipped, and a damaged database stops at the list limit.
void TSettingsForm::FillTree(bool cut) {
  struct Level {
    ui::TTreeNode* node;
    std::string section;
    int count;
    int next = 0;
  };
  size_t nodes = 0;
  std::vector<std::string> skipped;
  bool stopped = false;
  // Asked right before a node or a skipped reference is added.
  const auto room = [&](size_t used) {
    if (used < static_cast<size_t>(database::kListLimit)) return true;
    cut = stopped = true;
    return false;
  };
  std::vector<Level> levels;
  // The sections of the open levels, for a quick look-up in a deep branch.
  std::unordered_set<std::string, database::FoldedHash, database::FoldedEqual> ancestors;
  const auto add = [&](ui::TTreeNode* parent, const std::string& section) {
    ++nodes;
    ui::TTreeNode* node = AddFrameNode(parent, section);
    levels.push_back(Level{node, section, database::ReadListCount(*FIni, section, "Frames", cut)});
    ancestors.insert(section);
  };
  tvFrames->Items().BeginUpdate();
  const int frames = database::ReadListCount(*FIni, "Main", "Frames", cut);
  for (int n = 0; n < frames && !stopped && room(nodes); ++n) {
    levels.clear();
    ancestors.clear();
    add(nullptr, FIni->ReadString("Main", Numbered("Frame", n), ""));
    while (!levels.empty() && !stopped) {
      Level& level = levels.back();
      if (level.next >= level.count) {
        ancestors.erase(level.section);
        levels.pop_back();
        continue;
      }
      const std::string section =
          FIni->ReadString(level.section, Numbered("Frame", level.next++), "");
      if (ancestors.count(section)) {
        if (room(skipped.size())) {
          skipped.push_back("Файл " + FFileName + ", раздел [" + level.section +
                            "]: ссылка на раздел [" + section +
                            "], который уже есть выше в этой ветви дерева");
        }
        continue;
      }
      if (room(nodes)) add(level.node, section);
    }
  }
  tvFrames->Items().EndUpdate();
  const std::string message = database::FrameTreeReport(cut, skipped);
  if (!message.empty()) ui::ShowMessage(message);
}

void TSettingsForm::WriteFrameLists() {
  int n = 0;
  for (ui::TTreeNode* node = tvFrames->Items().GetFirstNode(); node;
       node = node->GetNextSibling(), ++n) {
    WriteNodeFrameList(node);
    FIni->WriteString("Main", Numbered("Frame", n), NodeSection(node));
  }
  FIni->WriteInteger("Main", "Frames", n);
}

void TSettingsForm::WriteNodeFrameList(ui::TTreeNode* node) {
  const std::string& section = NodeSection(node);
  FIni->WriteInteger(section, "Frames", node->Count());
  for (int n = 0; n < node->Count(); ++n) {
    ui::TTreeNode* child = node->Item(n);
    FIni->WriteString(section, Numbered("Frame", n), NodeSection(child));
    WriteNodeFrameList(child);
  }
}

void TSettingsForm::sbAddFrameClick(ui::TObject*) {
  ui::Owned<TGetTextForm> prompt(new TGetTextForm(this, "Введите имя нового фрейма"));
  if (prompt->ShowModal() != ui::mrOk) return;
  const std::string title = prompt->GetEnteredText();
  prompt.reset();
  const std::string id = NewSectionId();
  FIni->WriteString(id, "Title", title);
  auto record = std::make_unique<app::TFrameHeader>();
  record->FileName = FFileName;
  record->Section = id;
  const size_t index = FFrameList->Add(std::move(record));
  ui::TTreeNode* selected = tvFrames->Selected();
  ui::TTreeNode* node = selected ? tvFrames->Items().AddChild(selected, title)
                                 : tvFrames->Items().Add(nullptr, title);
  node->SetImageIndex(static_cast<int>(index));
  tvFrames->SetSelected(node);
  WriteFrameLists();
}

void TSettingsForm::sbDeleteFrameClick(ui::TObject*) {
  ui::TTreeNode* node = tvFrames->Selected();
  if (!node || !FIni) return;
  DeleteFrameNode(node);
  WriteFrameLists();
}

void TSettingsForm::DeleteFrameNode(ui::TTreeNode* node) {
  while (node->HasChildren()) DeleteFrameNode(node->GetLastChild());
  const std::string section = NodeSection(node);
  FIni->EraseSection(section);
  node->Delete();
  WriteFrameLists();
}

void TSettingsForm::sbFrameUpClick(ui::TObject*) {
  ui::TTreeNode* node = tvFrames->Selected();
  if (!node || !FIni) return;
  if (ui::TTreeNode* previous = node->GetPrevSibling()) node->MoveTo(previous, ui::naInsert);
  WriteFrameLists();
}

void TSettingsForm::sbFrameDownClick(ui::TObject*) {
  ui::TTreeNode* node = tvFrames->Selected();
  if (!node || !FIni) return;
  ui::TTreeNode* next = node->GetNextSibling();
  if (!next) return;
  if (ui::TTreeNode* afterNext = next->GetNextSibling()) {
    node->MoveTo(afterNext, ui::naInsert);
  } else {
    node->MoveTo(next, ui::naAdd);
  }
  WriteFrameLists();
}

void TSettingsForm::sbFrameRightClick(ui::TObject*) {
  ui::TTreeNode* node = tvFrames->Selected();
  if (!node || !FIni) return;
  if (ui::TTreeNode* previous = node->GetPrevSibling()) node->MoveTo(previous, ui::naAddChild);
  WriteFrameLists();
}

void TSettingsForm::sbFrameLeftClick(ui::TObject*) {
  ui::TTreeNode* node = tvFrames->Selected();
  if (!node || !FIni) return;
  ui::TTreeNode* parent = node->Parent();
  if (!parent) return;
  node->MoveTo(parent, ui::naAdd);
  WriteFrameLists();
}

void TSettingsForm::tvFramesEdited(ui::TObject*, ui::TTreeNode* node, std::string& text) {
  if (!node || !FIni) return;
  FIni->WriteString(NodeSection(node), "Title", text);
}

// ---- Frame content

void TSettingsForm::tvFramesChange(ui::TObject*, ui::TTreeNode*) { ShowFrameContent(); }

void TSettingsForm::ShowFrameContent() {
  if (!tvFrames->Selected() || !FIni) return;
  const std::string section = SelectedSection();
  const std::string type = text::UpperAscii(FIni->ReadString(section, "Type", "Internal"));
  FShowing = true;
  if (type == "INTERNAL") {
    lstInternalFrame->SetSelected(nullptr);
    pcTypeFrame->SetActivePage(tsInternal);
    const std::string name = FIni->ReadString(section, "NameFrame", "");
    for (int i = 0; i < lstInternalFrame->Items().Count(); ++i) {
      ui::TListItem* row = lstInternalFrame->Items()[i];
      if (row->Caption() == name) {
        lstInternalFrame->SetSelected(row);
        break;
      }
    }
  } else if (type == "EXTERNAL") {
    pcTypeFrame->SetActivePage(tsExternal);
    FillItemList(section);
  } else if (type == "DLL") {
    pcTypeFrame->SetActivePage(tsDLL);
    edDllName->SetText(FIni->ReadString(section, "DLL", ""));
  }
  FShowing = false;
}

void TSettingsForm::pcTypeFrameChange(ui::TObject*) {
  if (FShowing || !FIni || !tvFrames->Selected()) return;
  ui::TTabSheet* page = pcTypeFrame->ActivePage();
  const char* type = page == tsExternal ? "External" : page == tsDLL ? "DLL" : "Internal";
  FIni->WriteString(SelectedSection(), "Type", type);
  ShowFrameContent();
}

void TSettingsForm::lstInternalFrameChange(ui::TObject*, ui::TListItem* item, ui::TItemChange) {
  if (FShowing || !FIni || !tvFrames->Selected()) return;
  // The row that loses the selection reports too; only the chosen one counts.
  if (!item || !item->Selected()) return;
  const std::string section = SelectedSection();
  FIni->WriteString(section, "NameFrame", item->Caption());
  FIni->WriteString(section, "Type", "Internal");
}

void TSettingsForm::edDllNameChange(ui::TObject*) {
  if (FShowing || !FIni || !tvFrames->Selected()) return;
  FIni->WriteString(SelectedSection(), "DLL", edDllName->Text());
}

// ---- Items of an external frame

void TSettingsForm::FillItemList(const std::string& frame) {
  lstExtItems->Items().Clear();
  const int items = database::ReadListCount(*FIni, frame, "Items");
  for (int n = 0; n < items; ++n) {
    const std::string item = FIni->ReadString(frame, Numbered("Item", n), "");
    ui::TListItem* row = lstExtItems->Items().Add();
    row->SetCaption(FIni->ReadString(item, "Title", ""));
    row->SubItems().Add(FIni->ReadString(item, "Type", ""));
  }
}

void TSettingsForm::sbItemAddClick(ui::TObject*) {
  if (!tvFrames->Selected()) return;
  const std::string frame = SelectedSection();
  const std::string id = NewSectionId();
  if (!EditItem(this, id, *FIni)) return;
  const int n = database::ReadListCount(*FIni, frame, "Items");
  FIni->WriteString(frame, Numbered("Item", n), id);
  FIni->WriteInteger(frame, "Items", n + 1);
  FillItemList(frame);
  lstExtItems->SetItemIndex(n);
}

void TSettingsForm::lstExtItemsDblClick(ui::TObject*) {
  const int n = lstExtItems->ItemIndex();
  if (n < 0 || !FIni || !tvFrames->Selected()) return;
  const std::string frame = SelectedSection();
  const std::string id = FIni->ReadString(frame, Numbered("Item", n), "");
  if (!EditItem(this, id, *FIni)) return;
  FillItemList(frame);
  lstExtItems->SetItemIndex(n);
}

void TSettingsForm::sbItemDeleteClick(ui::TObject*) {
  const int r = lstExtItems->ItemIndex();
  if (r < 0 || !FIni || !tvFrames->Selected()) return;
  const std::string frame = SelectedSection();
  const int c = lstExtItems->Items().Count();
  FIni->EraseSection(FIni->ReadString(frame, Numbered("Item", r), ""));
  for (int n = r; n <= c - 2; ++n) {
    FIni->WriteString(frame, Numbered("Item", n),
                      FIni->ReadString(frame, Numbered("Item", n + 1), ""));
  }
  FIni->WriteInteger(frame, "Items", c - 1);
  FIni->DeleteKey(frame, Numbered("Item", c - 1));
  lstExtItems->Items().Delete(r);
}

void TSettingsForm::SwapItems(int first, int second) {
  ui::TListItem* a = lstExtItems->Items()[first];
  ui::TListItem* b = lstExtItems->Items()[second];
  const std::string caption = a->Caption();
  const std::string type = a->SubItems().Count() > 0 ? a->SubItems()[0] : std::string();
  a->SetCaption(b->Caption());
  a->SubItems().Assign(b->SubItems().Vector());
  b->SetCaption(caption);
  b->SubItems().Assign({type});
  lstExtItems->SetItemIndex(second);
  const std::string frame = SelectedSection();
  const std::string firstId = FIni->ReadString(frame, Numbered("Item", first), "");
  const std::string secondId = FIni->ReadString(frame, Numbered("Item", second), "");
  FIni->WriteString(frame, Numbered("Item", first), secondId);
  FIni->WriteString(frame, Numbered("Item", second), firstId);
}

void TSettingsForm::sbItemUpClick(ui::TObject*) {
  const int r = lstExtItems->ItemIndex();
  if (r <= 0 || !FIni || !tvFrames->Selected()) return;
  SwapItems(r, r - 1);
}

void TSettingsForm::sbItemDownClick(ui::TObject*) {
  const int r = lstExtItems->ItemIndex();
  if (r < 0 || r >= lstExtItems->Items().Count() - 1 || !FIni || !tvFrames->Selected()) return;
  SwapItems(r, r + 1);
}

// ---- The additional files

void TSettingsForm::WriteFileList() {
  FIni->WriteInteger("Main", "Files", lstAddFiles->Items().Count());
  for (int n = 0; n < lstAddFiles->Items().Count(); ++n) {
    FIni->WriteString("Main", Numbered("File", n), lstAddFiles->Items()[n]);
  }
}

void TSettingsForm::sbAddFileClick(ui::TObject*) {
  if (!FIni) return;
  ui::Owned<TGetTextForm> prompt(new TGetTextForm(this, "Введите имя файла"));
  if (prompt->ShowModal() != ui::mrOk) return;
  lstAddFiles->Items().Add(prompt->GetEnteredText());
  WriteFileList();
}

void TSettingsForm::sbDeleteFileClick(ui::TObject*) {
  const int row = lstAddFiles->ItemIndex();
  if (row < 0 || !FIni) return;
  lstAddFiles->Items().Delete(row);
  WriteFileList();
}

void TSettingsForm::sbUpFileClick(ui::TObject*) {
  const int row = lstAddFiles->ItemIndex();
  if (row <= 0 || !FIni) return;
  lstAddFiles->Items().Exchange(row, row - 1);
  lstAddFiles->SetItemIndex(row - 1);
  WriteFileList();
}

void TSettingsForm::sbDownFileClick(ui::TObject*) {
  const int row = lstAddFiles->ItemIndex();
  if (row < 0 || row >= lstAddFiles->Items().Count() - 1 || !FIni) return;
  lstAddFiles->Items().Exchange(row, row + 1);
  lstAddFiles->SetItemIndex(row + 1);
  WriteFileList();
}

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

// A value of another type than the program writes reads as absent: a
// misplaced window is no reason to refuse the editor.
void TSettingsForm::RestoreWindowState() {
  platform::TRegistry registry;
  if (registry.OpenKey(app::kProgramKey, true)) {
    FFullExpand = app::ReadStateOption(registry, "FullExpand");
    FSelected = app::ReadStateInteger(registry, "Selected").value_or(0);
    registry.CloseKey();
  }
  app::RestoreWindowPlace(*this, {"OptionsForm", MainPanel});
}

void TSettingsForm::SaveWindowState() { app::SaveWindowPlace(*this, {"OptionsForm", MainPanel}); }

}  // namespace editor
