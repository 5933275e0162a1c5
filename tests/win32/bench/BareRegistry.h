#pragma once
// The registry calls of a floor, with no layer between: what the program's
// own reading is timed against.
#include <windows.h>

#include <string>
#include <vector>

namespace bench {

// The names of a key's sub-keys, in the registry's order.
inline std::vector<std::wstring> BareSubKeyNames(HKEY key) {
  std::vector<std::wstring> names;
  wchar_t name[256];  // the registry's limit for a key name
  for (DWORD index = 0;; ++index) {
    DWORD length = 256;
    if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name, length);
  }
  return names;
}

}  // namespace bench
