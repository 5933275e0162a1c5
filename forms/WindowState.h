#pragma once
// The window state that the main window and the dialogs keep in the
// registry: the options, and an outer rectangle per window and resolution.
#include <optional>
#include <string>

#include "platform/Registry.h"
#include "ui/Forms.h"

namespace forms {

// The program's key + "\<width> x <height>" of the screen, in pixels: where
// the windows keep their rectangles for this resolution.
std::string ResolutionKey();

// A value of the window state, or nothing when it is absent or stored with
// another type than the program writes: a damaged value costs only itself,
// and the state saved next replaces it.
std::optional<int> ReadStateInteger(const platform::TRegistry& registry, const char* name);
// An interface option: on when stored as a non-zero integer.
bool ReadStateOption(const platform::TRegistry& registry, const char* name);

// Where and how a window keeps its rectangle. The main window and each dialog
// differ only in these.
struct WindowPlace {
  // The key below the resolution key; empty: the resolution key itself.
  std::string subkey;
  // The control whose width the window's splitter sets, kept as "Splitter";
  // null when the window has none.
  ui::TControl* splitter = nullptr;
  // Without a stored Left and Top the system places the window (the main
  // window). Off: the stored or the form's own rectangle wins over centring.
  bool systemPlacesUnstored = false;
};
// With the SaveWindowPosition option on, gives the form its rectangle and
// the splitter its width stored for this resolution; each value missing is
// the form's own. Saved under another monitor layout the rectangle may show
// too little of the window now: the window then moves until its title bar
// lies on a monitor's work area.
void RestoreWindowPlace(ui::TForm& form, const WindowPlace& place);
void SaveWindowPlace(const ui::TForm& form, const WindowPlace& place);

}  // namespace forms
