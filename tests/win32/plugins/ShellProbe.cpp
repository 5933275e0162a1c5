// Started by the shell tests: writes how it was shown and its command line,
// UTF-8, into a file named after itself plus ".txt", then ends.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/Text.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;

  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring report = std::wstring(self, length) + L".txt";
  const std::wstring partial = report + L".part";
  const std::string content =
      "show=" + std::to_string(show) + "\n" + text::Narrow(GetCommandLineW());
  if (FILE* file = _wfopen(partial.c_str(), L"wb")) {
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
    MoveFileExW(partial.c_str(), report.c_str(), MOVEFILE_REPLACE_EXISTING);  // whole or not at all
  }
  return 0;
}
