#include "forms/WindowState.h"

#include "core/RegistryKeys.h"

namespace forms {

std::string ResolutionKey() {
  return std::string(core::kProgramKey) + "\\" + std::to_string(ui::Screen->Width()) + " x " +
         std::to_string(ui::Screen->Height());
}

std::optional<int> ReadStateInteger(const platform::TRegistry& registry, const char* name) {
  if (!registry.ValueExists(name)) return std::nullopt;
  try {
    return registry.ReadInteger(name);
  } catch (const platform::RegistryError&) {
    return std::nullopt;
  }
}

bool ReadStateOption(const platform::TRegistry& registry, const char* name) {
  return ReadStateInteger(registry, name).value_or(0) != 0;
}

namespace {

// A rectangle of the open key, in screen pixels.
struct StoredWindowRect {
  ui::TRect bounds;
  // Left and Top were stored, not taken from the form.
  bool placed = false;
};

StoredWindowRect ReadWindowRect(const platform::TRegistry& registry, const ui::TForm& form) {
  const ui::TRect own = form.ScreenBounds();
  const std::optional<int> left = ReadStateInteger(registry, "Left");
  const std::optional<int> top = ReadStateInteger(registry, "Top");
  const int x = left.value_or(own.Left);
  const int y = top.value_or(own.Top);
  const int width = ReadStateInteger(registry, "Width").value_or(own.Width());
  const int height = ReadStateInteger(registry, "Height").value_or(own.Height());
  return {{x, y, x + width, y + height}, left && top};
}

void WriteWindowRect(platform::TRegistry& registry, const ui::TForm& form) {
  const ui::TRect bounds = form.ScreenBounds();
  registry.WriteInteger("Left", bounds.Left);
  registry.WriteInteger("Top", bounds.Top);
  registry.WriteInteger("Width", bounds.Width());
  registry.WriteInteger("Height", bounds.Height());
}

void PlaceWindow(ui::TForm& form, const ui::TRect& bounds) {
  form.SetScreenBounds(ui::Screen->KeepOnScreen(bounds, form.TitleBarHeight()));
}

std::string PlaceKey(const WindowPlace& place) {
  return place.subkey.empty() ? ResolutionKey() : ResolutionKey() + "\\" + place.subkey;
}

}  // namespace

// A value of another type than the program writes reads as absent: a
// misplaced window is no reason to refuse the window, and closing it writes
// the value anew.
void RestoreWindowPlace(ui::TForm& form, const WindowPlace& place) {
  platform::TRegistry registry;
  bool savePosition = false;
  // Reading creates nothing: the keys appear when the state is first saved.
  if (registry.OpenKeyReadOnly(core::kProgramKey)) {
    savePosition = ReadStateOption(registry, "SaveWindowPosition");
    registry.CloseKey();
  }
  // Without the key every value is the form's own.
  (void)registry.OpenKeyReadOnly(PlaceKey(place));
  const StoredWindowRect rect = ReadWindowRect(registry, form);
  const std::optional<int> splitter = ReadStateInteger(registry, "Splitter");
  registry.CloseKey();
  if (!savePosition) return;
  // With none saved for this resolution the system may still place it.
  if (rect.placed || !place.systemPlacesUnstored) form.SetPosition(ui::poDesigned);
  PlaceWindow(form, rect.bounds);
  if (place.splitter) place.splitter->SetWidth(splitter.value_or(place.splitter->Width()));
}

void SaveWindowPlace(const ui::TForm& form, const WindowPlace& place) {
  platform::TRegistry registry;
  if (!registry.OpenKey(PlaceKey(place), true)) return;
  WriteWindowRect(registry, form);
  if (place.splitter) registry.WriteInteger("Splitter", place.splitter->Width());
}

}  // namespace forms
