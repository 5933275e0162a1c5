#pragma once
// Names the program is known by, to the user and to other processes.

namespace app {

inline constexpr const char* kApplicationTitle = "Lumbrel 3.06";
inline constexpr const char* kSemaphoreName = "Dravex Lumbrel : Semaphore";

}  // namespace app
