#pragma once
// Functions of the system libraries that only single commands need (the
// shell's "open" and COM for it, the file dialog): loaded at their first
// call, not with the program, so that the first window shows without them.
#include <windows.h>

namespace platform {

// The export `name` of the library `file` of the system folder, which is
// loaded then and kept for the process; null when either is missing.
void* SystemExport(const wchar_t* file, const char* name);

template <typename Function>
Function SystemFunction(const wchar_t* file, const char* name) {
  return reinterpret_cast<Function>(SystemExport(file, name));
}

}  // namespace platform
