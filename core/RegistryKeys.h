#pragma once
// Where the program keeps its settings below HKEY_CURRENT_USER. The key per
// screen resolution for window rectangles is the windows' own
// (forms/WindowState.h).

namespace core {

inline constexpr const char* kProgramKey = "Software\\Dravex\\Lumbrel";

}  // namespace core
