#pragma once
// Where the program keeps its settings below HKEY_CURRENT_USER: its own key,
// and a key per screen resolution for window rectangles.
#include <string>

#include "ui/Forms.h"

namespace core {

inline constexpr const char* kProgramKey = "Software\\Dravex\\Lumbrel";

// The program's key + "\<width> x <height>" of the screen, in pixels.
inline std::string ResolutionKey() {
  return std::string(kProgramKey) + "\\" + std::to_string(ui::Screen->Width()) + " x " +
         std::to_string(ui::Screen->Height());
}

}  // namespace core
