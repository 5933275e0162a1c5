// The main window's state in the registry: its rectangle and tree width per
// screen resolution, the selected node, and the interface options that
// decide what of it comes back at start.
#include <cstdint>

#include "app/InterfaceOptions.h"
#include "app/MainForm.h"
#include "app/RegistryKeys.h"
#include "platform/Registry.h"

namespace app {
namespace {

// An option is off until the user has turned it on. A value of another type
// than the program writes is an error, as for every value of the state.
bool ReadOption(const platform::TRegistry& registry, const char* name) {
  return registry.ValueExists(name) && registry.ReadBool(name);
}

int ReadOr(const platform::TRegistry& registry, const char* name, int fallback) {
  return registry.ValueExists(name) ? registry.ReadInteger(name) : fallback;
}

}  // namespace

void TMainForm::SaveWindowState() {
  platform::TRegistry registry;
  registry.OpenKey(ResolutionKey(), true);
  registry.WriteInteger("Left", Left());
  registry.WriteInteger("Top", Top());
  registry.WriteInteger("Width", Width());
  registry.WriteInteger("Height", Height());
  registry.WriteInteger("Splitter", tvList->Width());
  registry.CloseKey();

  registry.OpenKey(kProgramKey, true);
  // The index counts every node in tree order, collapsed ones included.
  ui::TTreeNode* selected = tvList->Selected();
  registry.WriteInteger("Selected", selected ? selected->AbsoluteIndex() : 0);
}

void TMainForm::RestoreWindowState() {
  platform::TRegistry registry;
  registry.OpenKey(kProgramKey, true);
  const bool savePos = ReadOption(registry, "SaveWindowPosition");
  const bool saveSel = ReadOption(registry, "SaveSelectedFrame");
  // A damaged index only costs the selection.
  int selected = 0;
  try {
    selected = ReadOr(registry, "Selected", 0);
  } catch (const platform::Exception&) {
    selected = 0;
  }
  FFullExpand = ReadOption(registry, "FullExpand");
  if (FFullExpand) tvList->FullExpand();

  registry.OpenKey(ResolutionKey(), true);
  const bool placeSaved = registry.ValueExists("Left") && registry.ValueExists("Top");
  const int left = ReadOr(registry, "Left", Left());
  const int top = ReadOr(registry, "Top", Top());
  const int width = ReadOr(registry, "Width", Width());
  const int height = ReadOr(registry, "Height", Height());
  const int splitter = ReadOr(registry, "Splitter", tvList->Width());
  registry.CloseKey();

  if (savePos) {
    // A rectangle saved under another monitor layout may lie off every
    // screen now; the window comes back on the nearest one, as large as it was.
    const ui::TRect bounds = ui::Screen->KeepOnScreen({left, top, left + width, top + height});
    // The saved place, not the system's, once the window shows; with none
    // saved for this resolution the system still places it.
    if (placeSaved) SetPosition(ui::poDesigned);
    SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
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
  FFullExpand = ReadOption(registry, "FullExpand");
}

}  // namespace app
