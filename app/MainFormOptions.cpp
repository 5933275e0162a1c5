// The options command of the main window: the database editor on the main
// database, and the tree reloaded from what it wrote.
#include <string>

#include "app/MainForm.h"
#include "editor/SettingsForm.h"

namespace app {

void TMainForm::OptionsActionExecute(ui::TObject*) {
  for (int i = 0; i < ui::Screen->FormCount(); ++i) {
    if (dynamic_cast<editor::TSettingsForm*>(ui::Screen->Forms(i))) return;
  }
  // The editor takes the tree away: a frame being built is finished first.
  FOptionsPending = true;
  RunPendingChanges();
}

void TMainForm::RunDatabaseEditor() {
  SaveWindowState();
  Hide();
  const std::string selectedTitle = tvList->Selected() ? tvList->Selected()->Text() : "";
  {
    const ui::FlagScope loading(FLoading);
    tvList->Items().Clear();
  }
  DiscardFrame();
  FFrameList->Clear();
  ReleaseCurrentIni();
  // Whatever was asked for belonged to the tree that is gone.
  FPendingFrame = FrameRequest::None;
  // No frame is on show: the caption names none, also when the reload fails.
  SetCaption(CaptionTitle());
  try {
    {
      ui::Owned<editor::TSettingsForm> settings(new editor::TSettingsForm(this, FIniFileName));
      settings->ShowModal();
    }
    LoadDatabase(FIniFileName);
  } catch (...) {
    // The program must not go on without a window: the error is reported
    // over the main window, with whatever tree could be loaded.
    Show();
    throw;
  }
  for (ui::TTreeNode* node = tvList->Items().GetFirstNode(); node; node = node->GetNext()) {
    if (node->Text() == selectedTitle) tvList->SetSelected(node);
  }
  Show();
  if (FFullExpand) tvList->FullExpand();
}

}  // namespace app
