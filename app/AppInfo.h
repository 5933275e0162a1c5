#pragma once
// Names the program is known by, to the user and to other processes.

#include "LumbrelVersion.h"

namespace app {

inline constexpr const char* kApplicationTitle = "Lumbrel " LUMBREL_VERSION;
inline constexpr const char* kSemaphoreName = "Dravex Lumbrel : Semaphore";

}  // namespace app
