#pragma once
// The window state that the main window and the dialogs keep in the
// registry: the options, and an outer rectangle per window and resolution.
#include <optional>

#include "platform/Registry.h"
#include "ui/Forms.h"

namespace app {

// A value of the window state, or nothing when it is absent or stored with
// another type than the program writes: a damaged value costs only itself,
// and the state saved next replaces it.
std::optional<int> ReadStateInteger(const platform::TRegistry& registry, const char* name);
// An interface option: on when stored as a non-zero integer.
bool ReadStateOption(const platform::TRegistry& registry, const char* name);

// A rectangle of the open key, in screen pixels.
struct StoredWindowRect {
  ui::TRect bounds;
  // Left and Top were stored, not taken from the form.
  bool placed = false;
};
// Left, Top, Width and Height of the open key; each one missing is the form's own.
StoredWindowRect ReadWindowRect(const platform::TRegistry& registry, const ui::TForm& form);
void WriteWindowRect(platform::TRegistry& registry, const ui::TForm& form);
// Gives the form a stored rectangle. Saved under another monitor layout it
// may show too little of the window now: the window then moves until its
// title bar lies on a monitor's work area.
void PlaceWindow(ui::TForm& form, const ui::TRect& bounds);

}  // namespace app
