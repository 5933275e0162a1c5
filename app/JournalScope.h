#pragma once
// What the journal leaves out: the program's own settings and files are not
// the system's, so the window state, the password and the databases are
// neither recorded nor, from an older file, read or exported.
#include <string>

#include "platform/ChangeSink.h"

namespace app {

// `iniFolder` with its closing delimiter.
bool ProgramOwnChange(const platform::Change& change, const std::string& iniFolder);

}  // namespace app
