#include "app/MainForm.h"

#include <utility>

#include "app/AppInfo.h"
#include "app/EffectHints.h"
#include "app/EffectNotice.h"
#include "app/ProgramEnvironment.h"
#include "app/SettingsSearchForm.h"
#include "core/FrameTreeLoader.h"
#include "database/DatabaseInstaller.h"
#include "external/ItemStack.h"
#include "external/PluginFrame.h"
#include "forms/ProgramImages.h"
#include "frames/AboutFrame.h"
#include "frames/MakeFrame.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/PhaseMarks.h"

namespace app {
namespace {

constexpr int kDesignClientWidth = 498;
constexpr int kDesignClientHeight = 356;
constexpr int kHintHidePause = 10000;
constexpr int kStripHeight = 29;
constexpr int kSpacerWidth = 4;

// The installer's two questions, as message boxes of the main window.
class InstallerDialogs : public database::TDatabaseDialogs {
 public:
  bool AskYesNo(const std::string& text, const std::string& caption) override {
    return ui::Application->MessageBox(text, caption, ui::mb::kYesNo) == ui::idYes;
  }
  void ShowMessage(const std::string& text) override { ui::ShowMessage(text); }
};

}  // namespace

TMainForm::TMainForm(ui::TComponent* owner) : TForm(owner) {
  CreateControls();
  platform::phases::Mark("controls created");
  if (!AskStartupPassword()) {
    ui::Application->Terminate();
    return;
  }
  FCurrentIni.reset();
  ui::Application->SetHintHidePause(kHintHidePause);
  FCurrentFrame = nullptr;
  SetCaption(CaptionTitle());
  ui::Application->OnException = [this](const std::exception_ptr& error) {
    return OfferAdministratorRights(error);
  };
  FFrameList = std::make_unique<core::TFrameList>();
  const std::string& exeDir = Environment().ExeDir;
  FIniFileName = exeDir + "ini" + platform::kPathDelimiter + "Lumbrel.ini";
  CheckDatabase();
  platform::phases::Mark("database checked");
  StartJournal();
  FFrameList->Clear();
  LoadDatabase(FIniFileName);
  RestoreWindowState();
  platform::phases::Mark("window state restored");
  ShowStartFrame();
  Timer1Timer(Timer1);
}

TMainForm::~TMainForm() { ui::Application->OnException = nullptr; }

void TMainForm::CreateControls() {
  SetName("MainForm");
  SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
  SetPosition(ui::poDefaultPosOnly);
  SetKeyPreview(true);
  SetClientWidth(kDesignClientWidth);
  SetClientHeight(kDesignClientHeight);
  OnClose = [this](ui::TObject* sender, ui::TCloseAction& action) { FormClose(sender, action); };
  OnDestroy = [this](ui::TObject* sender) { FormDestroy(sender); };
  OnEndSession = [this](ui::TObject* sender) { FormEndSession(sender); };

  ImageList1 = new ui::TImageList(this);
  ImageList1->SetName("ImageList1");
  forms::AddProgramImages(*ImageList1);
  CreateActions();
  CreateMenu();
  CreateStatusStrip();

  // Each control is set up before it joins the form, so that its window
  // is made once, in its place and with its options, and never changed.
  tvList = new ui::TTreeView(this);
  tvList->SetName("tvList");
  tvList->SetAlign(ui::alLeft);
  tvList->SetWidth(181);
  tvList->SetHideSelection(false);
  tvList->SetIndent(19);
  tvList->SetReadOnly(true);
  tvList->SetRowSelect(true);
  tvList->OnChange = [this](ui::TObject* sender, ui::TTreeNode* node) {
    tvListChange(sender, node);
  };
  tvList->SetParent(this);

  Splitter1 = new ui::TSplitter(this);
  Splitter1->SetName("Splitter1");
  Splitter1->SetAlign(ui::alLeft);
  Splitter1->SetWidth(3);
  Splitter1->SetBeveled(true);
  Splitter1->SetParent(this);

  MainPanel = new ui::TPanel(this);
  MainPanel->SetName("MainPanel");
  MainPanel->SetAlign(ui::alClient);
  MainPanel->OnResize = [this](ui::TObject* sender) { MainPanelResize(sender); };
  MainPanel->SetParent(this);

  Timer1 = new ui::TTimer(this);
  Timer1->SetName("Timer1");
  Timer1->SetInterval(1000);
  Timer1->OnTimer = [this](ui::TObject* sender) { Timer1Timer(sender); };
}

ui::TAction* TMainForm::AddAction(const std::string& name, const std::string& caption,
                                  const std::string& hint, ui::TShortCut shortCut, int imageIndex,
                                  void (TMainForm::*handler)(ui::TObject*)) {
  ui::TAction* action = ActionList1->Add(name);
  action->SetCaption(caption);
  action->SetHint(hint);
  action->SetShortCut(shortCut);
  action->SetImageIndex(imageIndex);
  if (handler) {
    action->OnExecute = [this, handler](ui::TObject* sender) { (this->*handler)(sender); };
  }
  return action;
}

void TMainForm::CreateActions() {
  ActionList1 = new ui::TActionList(this);
  ActionList1->SetName("ActionList1");
  ActionList1->SetImages(ImageList1);
  const auto key = [](ui::TKey k) { return ui::ShortCut(k, {}); };
  OptionsAction = AddAction("OptionsAction", "Настройки", "Настройки", key(ui::vkF4),
                            forms::piOptions, &TMainForm::OptionsActionExecute);
  InterfaceOptionsAction = AddAction(
      "InterfaceOptionsAction", "Настройки интерфейса", "Настройки интерфейса", key(ui::vkF5),
      forms::piInterfaceOptions, &TMainForm::InterfaceOptionsActionExecute);
  LoginSettingsAction =
      AddAction("LoginSettingsAction", "Пароль на запуск программы", "Пароль на запуск программы",
                0, forms::piPassword, &TMainForm::LoginSettingsActionExecute);
  ExitAction = AddAction("ExitAction", "Выход", "Выход", key(ui::vkEscape), forms::piExit,
                         &TMainForm::ExitActionExecute);
  AboutAction = AddAction("AboutAction", "О программе", "О программе", 0, forms::piAbout,
                          &TMainForm::AboutActionExecute);
  // Help is offered but does nothing: there is no help file.
  HelpAction = AddAction("HelpAction", "Помощь", "Помощь", key(ui::vkF1), forms::piHelp, nullptr);
  RestartAction = AddAction("RestartAction", "", "Перезапустить компьютер", 0, forms::piRestart,
                            &TMainForm::RestartActionExecute);
  ReLogOnAction = AddAction("ReLogOnAction", "", "Войти в систему под другим именем", 0,
                            forms::piLogOnAgain, &TMainForm::ReLogOnActionExecute);
  QuickRestartAction = AddAction("QuickRestartAction", "", "Быстрая перезагрузка (только для МД9х)",
                                 0, forms::piQuickRestart, &TMainForm::QuickRestartActionExecute);
  StartRegistryAction = AddAction("StartRegistryAction", "", "Regedit", 0, forms::piRegistryEditor,
                                  &TMainForm::StartRegistryActionExecute);
  StartControlPanelAction =
      AddAction("StartControlPanelAction", "", "Панель управления", 0, forms::piControlPanel,
                &TMainForm::StartControlPanelActionExecute);
  JournalAction =
      AddAction("JournalAction", "Журнал изменений", "Что программа изменила и как вернуть прежнее",
                ui::ShortCut('J', ui::ssCtrl), -1, &TMainForm::JournalActionExecute);
  UndoLastAction = AddAction("UndoLastAction", "Отменить изменение",
                             "Вернуть то, что было до последнего изменения за этот сеанс",
                             ui::ShortCut('Z', ui::ssCtrl), -1, &TMainForm::UndoLastActionExecute);
  FindSettingAction =
      AddAction("FindSettingAction", "Найти настройку…",
                "Найти настройку по названию, подсказке или месту в реестре",
                ui::ShortCut('F', ui::ssCtrl), -1, &TMainForm::FindSettingActionExecute);
}

void TMainForm::CreateMenu() {
  MainMenu1 = new ui::TMainMenu(this);
  MainMenu1->SetName("MainMenu1");
  MainMenu1->SetImages(ImageList1);
  const auto addMenu = [this](const std::string& caption,
                              std::initializer_list<ui::TAction*> actions) {
    auto* menu = new ui::TMenuItem(MainMenu1);
    menu->SetCaption(caption);
    MainMenu1->Items()->Add(menu);
    for (ui::TAction* action : actions) {
      auto* item = new ui::TMenuItem(MainMenu1);
      if (action) {
        item->SetAction(action);
      } else {
        item->SetCaption("-");
      }
      menu->Add(item);
    }
  };
  addMenu("Свойства", {OptionsAction, InterfaceOptionsAction, LoginSettingsAction, nullptr,
                       FindSettingAction, JournalAction, UndoLastAction, nullptr, ExitAction});
  addMenu("Помощь", {AboutAction, nullptr, HelpAction});
  SetMenu(MainMenu1);
}

void TMainForm::CreateStatusStrip() {
  // The strip is put together apart from the form and joins it whole: its
  // windows are made once, in their places.
  Panel1 = new ui::TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetAlign(ui::alBottom);
  Panel1->SetHeight(kStripHeight);
  Panel1->SetBevelOuter(ui::bvLowered);

  // Right-aligned children stand from right to left in child order.
  pTime = AddStripPanel(97);
  pTime->SetName("pTime");
  pTime->SetBevelOuter(ui::bvLowered);
  pTime->Font().SetBold(true);
  pTime->SetShowHint(true);
  AddStripPanel(kSpacerWidth);
  Panel3 = AddStripPanel(76);
  Panel3->SetName("Panel3");
  AddSpeedButton(Panel3, 0, ExitAction);
  AddStripPanel(kSpacerWidth);
  Panel4 = AddStripPanel(76);
  Panel4->SetName("Panel4");
  AddSpeedButton(Panel4, 2, ReLogOnAction);
  AddSpeedButton(Panel4, 26, QuickRestartAction);
  AddSpeedButton(Panel4, 50, RestartAction);
  AddStripPanel(kSpacerWidth);
  Panel7 = AddStripPanel(52);
  Panel7->SetName("Panel7");
  AddSpeedButton(Panel7, 2, StartControlPanelAction);
  AddSpeedButton(Panel7, 26, StartRegistryAction);
  // Shown only when the journal cannot be written.
  pJournal = new ui::TPanel(this);
  pJournal->SetName("pJournal");
  pJournal->SetParent(Panel1);
  pJournal->SetAlign(ui::alClient);
  pJournal->SetVisible(false);
  Panel1->SetParent(this);
  EffectNotice = new TEffectNotice(
      this, [this] { ReLogOnAction->Execute(); }, [this] { RestartAction->Execute(); });
}

ui::TPanel* TMainForm::AddStripPanel(int width) {
  auto* panel = new ui::TPanel(this);
  panel->SetAlign(ui::alRight);
  panel->SetWidth(width);
  panel->SetParent(Panel1);
  return panel;
}

void TMainForm::AddSpeedButton(ui::TPanel* panel, int left, ui::TAction* action) {
  auto* button = new ui::TSpeedButton(this);
  button->SetParent(panel);
  button->SetFlat(true);
  button->SetAction(action);
  button->SetShowHint(true);
  // The exit button fills its panel and shows its caption beside the picture.
  if (action == ExitAction) {
    button->SetBounds(1, 2, panel->Width() - 2, 23);
  } else {
    button->SetBounds(left, 2, 23, 22);
  }
}

void TMainForm::CheckDatabase() {
  const std::string factory = Environment().FactoryDatabase();
  database::TDatabaseSetup setup{Environment().ExeDir, FIniFileName, ui::Application->Title(),
                                 factory};
  InstallerDialogs dialogs;
  database::CheckDatabase(setup, dialogs);
}

void TMainForm::Timer1Timer(ui::TObject*) {
  pTime->SetCaption(platform::CurrentTimeText());
  pTime->SetHint(platform::CurrentDateText());
  // The journal is read once the window is up, off its thread, so that
  // neither the start nor the first click waits for it.
  if (FJournal && Visible()) FJournal->ReadInBackground();
}

void TMainForm::ExitActionExecute(ui::TObject*) { Close(); }

void TMainForm::FormClose(ui::TObject*, ui::TCloseAction&) { DiscardFrame(); }

void TMainForm::FormDestroy(ui::TObject*) {
  // A start that ended early never showed the stored state: keep it.
  if (FWindowStateRestored) SaveWindowState();
  FLoading = true;
  tvList->Items().Clear();
  // A window closed without FormClose still says goodbye to the frame's
  // libraries, and the frame goes before the database it reads.
  DiscardFrame();
  FFrameList.reset();
  FCurrentIni.reset();
}

// Log off and restart end the process right after this, without a close:
// what closing keeps is kept now. The frame and its libraries stay, as a
// dialog of theirs may be running below; the system frees them.
void TMainForm::FormEndSession(ui::TObject*) {
  if (FWindowStateRestored) SaveWindowState();
  if (FJournal) FJournal->Flush();
  // Should the process outlive the session's end, it ends as after a close.
  ui::Application->Terminate();
}

void TMainForm::ReleaseCurrentIni() {
  // The main window never changes its document, so releasing it writes nothing.
  database::Release(FCurrentIni);
}

std::string TMainForm::PluginFolder() const {
  return Environment().ExeDir + "dll" + platform::kPathDelimiter;
}

void TMainForm::FreePlugins() {
  if (auto* plugin = dynamic_cast<external::TPluginFrame*>(FCurrentFrame)) plugin->FreeLibrary();
}

void TMainForm::DiscardFrame() { ui::FreeAndNil(FCurrentFrame); }

void TMainForm::ShowFrame(ui::TFrame* frame) {
  FCurrentFrame = frame;
  if (frame) frames::ShowFrame(*MainPanel, *frame, [this] { MainPanelResize(MainPanel); });
}

void TMainForm::MainPanelResize(ui::TObject*) {
  if (!FCurrentFrame) return;
  // The panel's width, less the scroll bar of a frame that shows one.
  external::FitItemsToWidth(
      *FCurrentFrame, MainPanel->Width() - (FCurrentFrame->Width() - FCurrentFrame->ClientWidth()));
}

void TMainForm::AboutActionExecute(ui::TObject*) {
  tvList->SetSelected(nullptr);
  RequestFrame(FrameRequest::About);
}

void TMainForm::ShowAboutFrame() {
  DiscardFrame();
  ReleaseCurrentIni();
  FFrameTitle = AboutAction->Caption();
  ShowFrame(new frames::TAboutFrame(MainPanel));
}

// Nodes go into the tree view; each remembers its record in ImageIndex.
class TMainForm::TreeSink : public core::TFrameTreeSink {
 public:
  explicit TreeSink(ui::TTreeView& tree) : tree_(tree) {}
  void AddRootNode(const std::string& title, size_t recordIndex) override {
    Remember(tree_.Items().Add(nullptr, title), recordIndex);
  }
  void AddChildNode(size_t parentIndex, const std::string& title, size_t recordIndex) override {
    Remember(tree_.Items().AddChild(nodes_.at(parentIndex), title), recordIndex);
  }
  void ShowMessage(const std::string& text) override { ui::ShowMessage(text); }

 private:
  void Remember(ui::TTreeNode* node, size_t recordIndex) {
    node->SetImageIndex(static_cast<int>(recordIndex));
    if (nodes_.size() <= recordIndex) nodes_.resize(recordIndex + 1);
    nodes_[recordIndex] = node;
  }
  ui::TTreeView& tree_;
  std::vector<ui::TTreeNode*> nodes_;
};

void TMainForm::LoadDatabase(const std::string& path) {
  // A missing file ends the load with an error; the tree must not stay deaf.
  const ui::FlagScope loading(FLoading);
  ++FDatabaseGeneration;
  TreeSink sink(*tvList);
  tvList->Items().BeginUpdate();
  try {
    core::LoadDatabase(path, Environment().ExeDir, *FFrameList, sink);
  } catch (...) {
    tvList->Items().EndUpdate();
    throw;
  }
  platform::phases::Mark("database read");
  tvList->Items().EndUpdate();
  platform::phases::Mark("tree built");
  if (FSearchForm) FSearchForm->Refresh();
}

void TMainForm::tvListChange(ui::TObject*, ui::TTreeNode*) {
  if (!tvList->Selected() || FLoading) return;
  RequestFrame(FrameRequest::SelectedNode);
}

void TMainForm::RequestFrame(FrameRequest request) {
  FPendingFrame = request;
  RunPendingChanges();
}

bool TMainForm::ChangeWaiting() const {
  return FOptionsPending || FPendingFrame != FrameRequest::None;
}

void TMainForm::RunPendingChanges() {
  // Building a frame lets the messages through, and with them key repeats
  // and commands; a nested build would leave its frame behind, unowned.
  const ui::ReentryGuard changing(FChangingFrame);
  if (!changing.Entered()) return;
  try {
    while (ChangeWaiting()) {
      if (std::exchange(FOptionsPending, false)) {
        RunDatabaseEditor();
        continue;
      }
      switch (std::exchange(FPendingFrame, FrameRequest::None)) {
        case FrameRequest::SelectedNode:
          ShowSelectedFrame();
          break;
        case FrameRequest::About:
          ShowAboutFrame();
          break;
        case FrameRequest::None:
          break;
      }
    }
  } catch (...) {
    // What was asked for meanwhile goes with the failed change.
    FPendingFrame = FrameRequest::None;
    FOptionsPending = false;
    throw;
  }
}

void TMainForm::ShowSelectedFrame() {
  ui::TTreeNode* selected = tvList->Selected();
  if (!selected || FLoading) return;
  const size_t index = static_cast<size_t>(selected->ImageIndex());
  platform::phases::Mark("frame change");
  // The library goes at once; its frame stays on show until the new one comes.
  FreePlugins();
  ui::Application->ProcessMessages();
  // A newer selection came meanwhile: only that one is built.
  if (ChangeWaiting()) return;
  DiscardFrame();
  platform::phases::Mark("frame destroyed");
  const core::TFrameHeader& record = (*FFrameList)[index];
  const std::string section = record.Section;
  ui::Application->ProcessMessages();
  if (ChangeWaiting()) return;
  if (FCurrentIni && FCurrentIni->FileName() != record.FileName) ReleaseCurrentIni();
  if (!FCurrentIni) FCurrentIni = std::make_unique<database::TDIniFile>(record.FileName);
  FFrameTitle = FCurrentIni->ReadString(section, "Title", "");
  SetCaption(CaptionTitle() + " : " + FFrameTitle);
  ui::TFrame* frame =
      frames::MakeFrame(*MainPanel, {section, *FCurrentIni, record.DllPath, PluginFolder()});
  if (frame) AppendFrameEffectHints(*frame, section, *FCurrentIni);
  ShowFrame(frame);
  platform::phases::Mark("frame shown");
  ui::Application->ProcessMessages();
  platform::phases::Mark("frame painted");
  FocusPendingSetting(index);
}

}  // namespace app
