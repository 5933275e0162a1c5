// The libraries of single commands (the shell's "open", the file dialog)
// stay out of the start: the real Lumbrel.exe shows its main window without
// them. Each loads at the first call of one of its functions, which the
// shell and dialog tests of this executable make: it links them alike.
#include <windows.h>
#include <gtest/gtest.h>
#include <psapi.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "ProgramTitle.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "TestSupport.h"
#include "platform/Text.h"

namespace {

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return text;
}

std::vector<std::wstring> ModulesOf(DWORD processId) {
  std::vector<std::wstring> names;
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  if (!process) return names;
  std::vector<HMODULE> modules(512);
  DWORD needed = 0;
  if (EnumProcessModules(process, modules.data(),
                         static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &needed)) {
    modules.resize(std::min<size_t>(modules.size(), needed / sizeof(HMODULE)));
    for (HMODULE module : modules) {
      wchar_t name[MAX_PATH];
      if (GetModuleBaseNameW(process, module, name, MAX_PATH)) names.push_back(Lower(name));
    }
  }
  CloseHandle(process);
  return names;
}

TEST(StartLibraries, TheMainWindowShowsWithoutTheShellAndTheCommonDialogs) {
  uitest::SavedProgramKey savedKey;
  testsupport::TempFolder folder;
  const std::wstring program = text::Widen(folder.Path()) + L"Lumbrel.exe";
  ASSERT_TRUE(CopyFileW((testsupport::ExecutableFolder() + L"Lumbrel.exe").c_str(), program.c_str(),
                        FALSE));
  testsupport::ChildProcess lumbrel(program);
  ASSERT_TRUE(lumbrel.Started());
  HWND mainWindow = testsupport::WaitForWindow(lumbrel.Id(), testsupport::WideMainTitle(), 20000);
  ASSERT_NE(mainWindow, nullptr);

  const std::vector<std::wstring> modules = ModulesOf(lumbrel.Id());
  // The list itself is read: the program's own module and the window
  // system's are in it.
  EXPECT_NE(std::find(modules.begin(), modules.end(), L"lumbrel.exe"), modules.end());
  EXPECT_NE(std::find(modules.begin(), modules.end(), L"user32.dll"), modules.end());
  for (const wchar_t* deferred : {L"shell32.dll", L"comdlg32.dll"}) {
    EXPECT_EQ(std::find(modules.begin(), modules.end(), deferred), modules.end()) << deferred;
  }

  PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(lumbrel.WaitForExit(10000), 0);
}

}  // namespace
