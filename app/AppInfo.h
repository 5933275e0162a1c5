#pragma once
// Names the program is known by, to the user and to other processes.

#include "LumbrelVersion.h"

namespace app {

inline constexpr const char* kApplicationTitle = "Lumbrel " LUMBREL_VERSION;
inline constexpr const char* kSemaphoreName = "Dravex Lumbrel : Semaphore";
// The change journal, in the "ini" folder beside the program.
inline constexpr const char* kJournalFileName = "journal.log";

}  // namespace app
