#pragma once
// What the test plug-ins share: each writes every call it receives, one line
// each, into a file named after itself plus ".log", and reads what it should
// answer from a file named after itself plus ".txt". The tests read and
// write those files; the texts are the bytes the record carries (Windows-1251).
#include <windows.h>

#include <cstdio>
#include <string>

namespace plugin {

inline HMODULE& Self() {
  static HMODULE self = nullptr;
  return self;
}

inline std::wstring SiblingFile(const wchar_t* extension) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(Self(), path, MAX_PATH);
  return std::wstring(path, length) + extension;
}

inline void Log(const std::string& line) {
  if (FILE* file = _wfopen(SiblingFile(L".log").c_str(), L"ab")) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
  }
}

inline std::string ReadConfig() {
  std::string content;
  if (FILE* file = _wfopen(SiblingFile(L".txt").c_str(), L"rb")) {
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, read);
    std::fclose(file);
  }
  return content;
}

}  // namespace plugin

#define LUMBREL_PLUGIN_DLLMAIN                                               \
  extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) { \
    if (reason == DLL_PROCESS_ATTACH) plugin::Self() = instance;             \
    return TRUE;                                                             \
  }
