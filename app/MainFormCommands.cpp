// The system commands of the status strip: each hands one request to the
// system at once. Nothing is asked first and nothing is told afterwards; a
// refused request leaves the program as it was, and a granted log-off or
// restart ends the session, which the main window takes as its close.
#include "app/MainForm.h"
#include "platform/Shell.h"

namespace app {

void TMainForm::RestartActionExecute(ui::TObject*) { (void)platform::CurrentShell().Restart(); }

void TMainForm::ReLogOnActionExecute(ui::TObject*) { (void)platform::CurrentShell().LogOff(); }

// The restart of Windows alone, which only the 9x family knows.
void TMainForm::QuickRestartActionExecute(ui::TObject*) {
  (void)platform::CurrentShell().StartCommandLine("RUNDLL.EXE user.exe,ExitWindowsExec",
                                                  platform::ShowMode::Normal);
}

void TMainForm::StartRegistryActionExecute(ui::TObject*) {
  (void)platform::CurrentShell().Open("Regedit", platform::ShowMode::Normal, ParentFormHandle());
}

void TMainForm::StartControlPanelActionExecute(ui::TObject*) {
  (void)platform::CurrentShell().Open("Control", platform::ShowMode::Normal, ParentFormHandle());
}

}  // namespace app
