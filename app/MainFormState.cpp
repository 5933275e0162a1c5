// The main window's state in the registry: its rectangle and tree width per
// screen resolution, the selected node, and the interface options that
// decide what of it comes back at start.
#include "app/InterfaceOptions.h"
#include "app/MainForm.h"
#include "core/RegistryKeys.h"
#include "core/WindowState.h"
#include "platform/Registry.h"

namespace app {

void TMainForm::SaveWindowState() {
  platform::TRegistry registry;
  registry.OpenKey(ResolutionKey(), true);
  WriteWindowRect(registry, *this);
  registry.WriteInteger("Splitter", tvList->Width());
  registry.CloseKey();

  registry.OpenKey(kProgramKey, true);
  // The index counts every node in tree order, collapsed ones included.
  ui::TTreeNode* selected = tvList->Selected();
  registry.WriteInteger("Selected", selected ? selected->AbsoluteIndex() : 0);
}

// A value of another type than the program writes reads as absent, as in
// the dialogs: one damaged value must not stop every later start, and the
// state saved at close replaces it.
void TMainForm::RestoreWindowState() {
  platform::TRegistry registry;
  registry.OpenKey(kProgramKey, true);
  const bool savePos = ReadStateOption(registry, "SaveWindowPosition");
  const bool saveSel = ReadStateOption(registry, "SaveSelectedFrame");
  const int selected = ReadStateInteger(registry, "Selected").value_or(0);
  FFullExpand = ReadStateOption(registry, "FullExpand");
  if (FFullExpand) tvList->FullExpand();

  registry.OpenKey(ResolutionKey(), true);
  const StoredWindowRect rect = ReadWindowRect(registry, *this);
  const int splitter = ReadStateInteger(registry, "Splitter").value_or(tvList->Width());
  registry.CloseKey();

  if (savePos) {
    // The saved place, not the system's, once the window shows; with none
    // saved for this resolution the system still places it.
    if (rect.placed) SetPosition(ui::poDesigned);
    PlaceWindow(*this, rect.bounds);
    tvList->SetWidth(splitter);
  }
  FWindowStateRestored = true;
  if (saveSel && selected >= 0 && selected < tvList->Items().Count()) {
    tvList->SetSelected(tvList->Items().Item(selected));
  }
}

void TMainForm::InterfaceOptionsActionExecute(ui::TObject*) {
  {
    // Destroying the dialog writes the options, however it was closed.
    ui::Owned<TInterfaceOptions> dialog(new TInterfaceOptions(this));
    dialog->ShowModal();
  }
  // The options act at the next start; FullExpand also when the database
  // editor closes, so only the mirror changes now.
  platform::TRegistry registry;
  registry.OpenKey(kProgramKey, true);
  FFullExpand = ReadStateOption(registry, "FullExpand");
}

}  // namespace app
