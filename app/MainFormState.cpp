// The main window's state in the registry: its rectangle and tree width per
// screen resolution, the selected node, and the interface options that
// decide what of it comes back at start.
#include "app/InterfaceOptions.h"
#include "app/MainForm.h"
#include "core/RegistryKeys.h"
#include "forms/WindowState.h"
#include "platform/Registry.h"

namespace app {
namespace {

// The main window keeps its rectangle directly below the resolution key;
// the system places it until one is stored there.
forms::WindowPlace MainWindowPlace(TMainForm& form) {
  return {.subkey = "", .splitter = form.tvList, .systemPlacesUnstored = true};
}

}  // namespace

void TMainForm::SaveWindowState() {
  forms::SaveWindowPlace(*this, MainWindowPlace(*this));
  platform::TRegistry registry;
  // A key the user may not write keeps what it holds, as the rectangle does.
  if (!registry.OpenKey(core::kProgramKey, true)) return;
  // The index counts every node in tree order, collapsed ones included.
  ui::TTreeNode* selected = tvList->Selected();
  registry.WriteInteger("Selected", selected ? selected->AbsoluteIndex() : 0);
}

// A value of another type than the program writes reads as absent, as in
// the dialogs: one damaged value must not stop every later start, and the
// state saved at close replaces it.
void TMainForm::RestoreWindowState() {
  // Read only: a first start creates nothing, and a key the user may only
  // read still gives what it holds.
  platform::TRegistry registry;
  (void)registry.OpenKeyReadOnly(core::kProgramKey);
  const bool saveSel = forms::ReadStateOption(registry, "SaveSelectedFrame");
  const int selected = forms::ReadStateInteger(registry, "Selected").value_or(0);
  FFullExpand = forms::ReadStateOption(registry, "FullExpand");
  registry.CloseKey();
  if (FFullExpand) tvList->FullExpand();
  forms::RestoreWindowPlace(*this, MainWindowPlace(*this));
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
  (void)registry.OpenKeyReadOnly(core::kProgramKey);
  FFullExpand = forms::ReadStateOption(registry, "FullExpand");
}

}  // namespace app
