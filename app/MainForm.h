#pragma once
// The main window: the frame tree on the left, the frame on show on the
// right, the status strip with the clock and the system commands below.
#include <memory>
#include <string>

#include "core/FrameList.h"
#include "core/Journal.h"
#include "core/SettingsIndex.h"
#include "database/DIniFile.h"
#include "ui/ActnList.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Guards.h"
#include "ui/ImgList.h"
#include "ui/Menus.h"
#include "ui/SpeedButton.h"
#include "ui/Splitter.h"
#include "ui/StdCtrls.h"
#include "ui/TreeView.h"

namespace app {

class TEffectNotice;
class TSettingsSearchForm;

class TMainForm : public ui::TForm {
 public:
  explicit TMainForm(ui::TComponent* owner);
  ~TMainForm() override;

  ui::TTreeView* tvList;
  ui::TSplitter* Splitter1;
  ui::TPanel* MainPanel;
  ui::TPanel* Panel1;
  ui::TPanel* pTime;
  ui::TPanel* Panel3;
  ui::TPanel* Panel4;
  ui::TPanel* Panel7;
  ui::TTimer* Timer1;
  ui::TImageList* ImageList1;
  ui::TActionList* ActionList1;
  ui::TMainMenu* MainMenu1;

  ui::TAction* OptionsAction;
  ui::TAction* InterfaceOptionsAction;
  ui::TAction* LoginSettingsAction;
  ui::TAction* ExitAction;
  ui::TAction* AboutAction;
  ui::TAction* HelpAction;
  ui::TAction* RestartAction;
  ui::TAction* ReLogOnAction;
  ui::TAction* QuickRestartAction;
  ui::TAction* StartRegistryAction;
  ui::TAction* StartControlPanelAction;
  ui::TAction* JournalAction;
  ui::TAction* UndoLastAction;
  ui::TAction* FindSettingAction;
  // The status strip's notice that the journal is not being written.
  ui::TPanel* pJournal;
  // The row above the strip that says what this session's changes wait for.
  TEffectNotice* EffectNotice = nullptr;

  void tvListChange(ui::TObject* sender, ui::TTreeNode* node);
  void Timer1Timer(ui::TObject* sender);
  void MainPanelResize(ui::TObject* sender);
  void AboutActionExecute(ui::TObject* sender);
  void InterfaceOptionsActionExecute(ui::TObject* sender);
  // Opens the database editor on the main database, then reloads the tree.
  void OptionsActionExecute(ui::TObject* sender);
  void ExitActionExecute(ui::TObject* sender);
  // The start-up password prompt, when one is set, then its setting dialog.
  void LoginSettingsActionExecute(ui::TObject* sender);
  // The status strip's requests to the system.
  void RestartActionExecute(ui::TObject* sender);
  void ReLogOnActionExecute(ui::TObject* sender);
  void QuickRestartActionExecute(ui::TObject* sender);
  void StartRegistryActionExecute(ui::TObject* sender);
  void StartControlPanelActionExecute(ui::TObject* sender);
  // The window of the change journal; Ctrl+J.
  void JournalActionExecute(ui::TObject* sender);
  // Undoes the last change of this session; Ctrl+Z.
  void UndoLastActionExecute(ui::TObject* sender);
  // The window "Поиск настроек"; Ctrl+F.
  void FindSettingActionExecute(ui::TObject* sender);
  // Selects the node of a found setting's frame, shows the frame and
  // focuses the setting's control once it stands.
  void GoToSetting(const core::SettingRow& row);
  // Null until Ctrl+F first opens it.
  TSettingsSearchForm* SearchForm() const { return FSearchForm; }
  void FormClose(ui::TObject* sender, ui::TCloseAction& action);
  void FormDestroy(ui::TObject* sender);
  void FormEndSession(ui::TObject* sender);

  // Adds the frames of one settings database file and of the additional
  // files it lists to the end of the tree.
  void LoadDatabase(const std::string& path);

  // The rectangle, tree width and selected node, per screen resolution;
  // also called before the database editor opens.
  void SaveWindowState();
  // What the interface options ask for: the rectangle, the selected node,
  // the expanded tree.
  void RestoreWindowState();
  // False when the start ended before the state came back: closing then
  // leaves the stored state alone.
  bool WindowStateRestored() const { return FWindowStateRestored; }
  bool FullExpandOption() const { return FFullExpand; }

  const std::string& IniFileName() const { return FIniFileName; }
  ui::TFrame* CurrentFrame() const { return FCurrentFrame; }
  const core::TFrameList& FrameList() const { return *FFrameList; }
  const database::TDIniFile* CurrentIni() const { return FCurrentIni.get(); }
  // Null when the journal could not be started.
  core::TJournal* Journal() const { return FJournal.get(); }

 private:
  class TreeSink;

  // The application title, and "(администратор)" when the program has the rights.
  std::string CaptionTitle() const;
  // Selects the frame the command line named, by its title.
  void ShowStartFrame();
  // A change the machine's keys refused for lack of rights: offers to start
  // again with them; true when the user was told.
  bool OfferAdministratorRights(const std::exception_ptr& error);
  void RestartElevated();

  void CreateControls();
  void CreateActions();
  void CreateMenu();
  void CreateStatusStrip();
  ui::TAction* AddAction(const std::string& name, const std::string& caption,
                         const std::string& hint, ui::TShortCut shortCut, int imageIndex,
                         void (TMainForm::*handler)(ui::TObject*));
  ui::TPanel* AddStripPanel(int width);
  void AddSpeedButton(ui::TPanel* panel, int left, ui::TAction* action);

  // The plug-in folder, with its delimiter.
  std::string PluginFolder() const;

  // What the frame area is to show next.
  enum class FrameRequest { None, SelectedNode, About };
  // Builds the frame asked for, unless a change runs: the request then waits
  // for it, and only the last one waiting is built.
  void RequestFrame(FrameRequest request);
  // Runs the waiting changes one at a time, the options command first; a
  // change that arrives from the messages one of them lets through waits.
  void RunPendingChanges();
  bool ChangeWaiting() const;
  void ShowSelectedFrame();
  void ShowAboutFrame();
  void RunDatabaseEditor();
  // Frees the frame on show, and with it its records and libraries.
  void DiscardFrame();

  // The place of the start-up password prompt: false ends the start.
  bool AskStartupPassword();
  // The prompt, when a password is set: true for the right password or none.
  bool PasswordAccepted();
  void CheckDatabase();
  // Calls FreeResourceFunc of the library of the frame on show, then
  // releases it; the frame stays until it is replaced.
  void FreePlugins();
  // Takes a frame of frames::MakeFrame as the one on show and shows it; null shows none.
  void ShowFrame(ui::TFrame* frame);
  void ReleaseCurrentIni();

  // The journal beside the database, recording from here on.
  void StartJournal();
  core::JournalContext JournalContextNow() const;
  // The frame on show reads again what it shows, after an undo.
  void ReloadFrame();

  std::string FIniFileName;
  std::unique_ptr<core::TFrameList> FFrameList;
  ui::TFrame* FCurrentFrame = nullptr;
  std::unique_ptr<database::TDIniFile> FCurrentIni;
  bool FLoading = false;
  ui::ReentryFlag FChangingFrame;
  FrameRequest FPendingFrame = FrameRequest::None;
  bool FOptionsPending = false;
  bool FFullExpand = false;
  bool FWindowStateRestored = false;
  ui::ReentryFlag FLoginSettingsOpen;
  std::unique_ptr<core::TJournal> FJournal;
  std::unique_ptr<platform::ScopedChangeSink> FJournalSink;
  // The title of the frame on show, for the journal.
  std::string FFrameTitle;
  // An undo runs: its questions let another Ctrl+Z through.
  ui::ReentryFlag FUndoing;

  // The search's rows, from the tree's records and what plug-ins described.
  core::SettingsIndex BuildSettingsIndex() const;
  // Changes with every load of the tree and every plug-in's description.
  unsigned SettingsGeneration() const;
  // The control of a setting in the frame on show; null when it has none.
  ui::TControl* SettingControl(const core::SettingRow& row) const;
  // Once the frame of FFrameList[index] stands: the search's list follows
  // what a plug-in described, and the setting it asked for gets the focus
  // and its mark.
  void FocusPendingSetting(size_t index);
  void ShowSearchStatus(const std::string& text);
  TSettingsSearchForm* FSearchForm = nullptr;
  unsigned FDatabaseGeneration = 0;
  std::optional<core::SettingRow> FPendingSetting;
};

}  // namespace app
