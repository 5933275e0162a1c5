#include "core/WindowState.h"

namespace app {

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

}  // namespace app
