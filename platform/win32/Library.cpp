#include <windows.h>

#include "platform/Library.h"

#include <string>

#include "platform/Text.h"
#include "platform/win32/SystemLibrary.h"

namespace platform {
namespace {

// SetDefaultDllDirectories and the LOAD_LIBRARY_SEARCH_* flags arrived with
// Windows 8 and, on Windows 7, with update KB2533623; without the update the
// flags make LoadLibraryExW fail, so both are chosen by whether it is there.
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

SetDefaultDllDirectoriesFunction FindSetDefaultDllDirectories() {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (!kernel) return nullptr;
  return reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
}

// "C:\..." or "\\server\...": what the loader's flags below are defined for.
bool IsFullPath(std::wstring_view path) {
  return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
         path.starts_with(L"\\\\");
}

constexpr DWORD kSafeDirectories = LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_USER_DIRS;

}  // namespace

void* SystemExport(const wchar_t* file, const char* name) {
  // By its full path: only the system's own copy will do.
  std::wstring path(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(path.data(), MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  path.resize(length);
  path += L'\\';
  path += file;
  HMODULE module = GetModuleHandleW(path.c_str());
  if (!module) module = LoadLibraryW(path.c_str());
  if (!module) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(module, name));
}

bool SetSafeDllSearchOrder() {
  if (const auto setDefault = FindSetDefaultDllDirectories()) {
    if (setDefault(kSafeDirectories)) return true;
  }
  SetDllDirectoryW(L"");
  return false;
}

void* LibraryView::Export(const char* name) const {
  if (!module_) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name));
}

Library Library::Load(std::string_view fullPath) {
  const std::wstring path = text::Widen(fullPath);
  if (!IsFullPath(path)) return Library();
  // A plug-in's own dependencies come from its folder. LOAD_WITH_ALTERED_SEARCH_PATH
  // says so on every Windows, but it searches the current folder, may not be
  // combined with the search flags, and how it meets SetDefaultDllDirectories
  // is not documented. Where the flags exist, the plug-in's folder plus the
  // process's safe directories say exactly what we want. Not
  // LOAD_LIBRARY_SEARCH_DEFAULT_DIRS: that brings back the program's folder.
  const DWORD flags = FindSetDefaultDllDirectories()
                          ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | kSafeDirectories
                          : LOAD_WITH_ALTERED_SEARCH_PATH;
  // No system dialog for a plug-in that lacks a dependency: the caller reports it.
  DWORD oldMode = 0;
  const bool quiet = SetThreadErrorMode(GetThreadErrorMode() | SEM_FAILCRITICALERRORS, &oldMode);
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, flags);
  if (quiet) SetThreadErrorMode(oldMode, nullptr);
  return Library(module);
}

void Library::Release() {
  if (module_) FreeLibrary(static_cast<HMODULE>(module_));
  module_ = nullptr;
}

}  // namespace platform
