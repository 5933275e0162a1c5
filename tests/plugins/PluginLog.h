#pragma once
// What the test plug-ins share: each writes every call it receives, one line
// each, into a file named after itself plus ".log", and reads what it should
// answer from a file named after itself plus ".txt". The tests read and
// write those files; the texts are the bytes the record carries (Windows-1251).
// The portable ones are built as shared objects for the native tests too.
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdio>
#include <string>

#ifdef _WIN32
#define LUMBREL_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#define LUMBREL_PLUGIN_STDCALL __stdcall
#else
#define LUMBREL_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#define LUMBREL_PLUGIN_STDCALL
#endif

namespace plugin {

#ifdef _WIN32
inline HMODULE& Self() {
  static HMODULE self = nullptr;
  return self;
}

// The extension and the mode are ASCII.
inline FILE* OpenSibling(const std::string& extension, const std::string& mode) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(Self(), path, MAX_PATH);
  const std::wstring name =
      std::wstring(path, length) + std::wstring(extension.begin(), extension.end());
  return _wfopen(name.c_str(), std::wstring(mode.begin(), mode.end()).c_str());
}
#else
// The shared object's own path, found through one of its own functions.
inline FILE* OpenSibling(const std::string& extension, const std::string& mode) {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&OpenSibling), &info) || !info.dli_fname) return nullptr;
  return std::fopen((std::string(info.dli_fname) + extension).c_str(), mode.c_str());
}
#endif

inline void Log(const std::string& line) {
  if (FILE* file = OpenSibling(".log", "ab")) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
  }
}

inline std::string ReadConfig() {
  std::string content;
  if (FILE* file = OpenSibling(".txt", "rb")) {
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, read);
    std::fclose(file);
  }
  return content;
}

}  // namespace plugin

#ifdef _WIN32
#define LUMBREL_PLUGIN_DLLMAIN                                               \
  extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) { \
    if (reason == DLL_PROCESS_ATTACH) plugin::Self() = instance;             \
    return TRUE;                                                             \
  }
#else
#define LUMBREL_PLUGIN_DLLMAIN
#endif
