#include <windows.h>

#include "platform/Shell.h"

#include <objbase.h>
#include <shellapi.h>

#include <string>

#include "platform/Text.h"
#include "platform/win32/Handles.h"
#include "platform/win32/SystemLibrary.h"

namespace platform {
namespace {

int ShowCommand(ShowMode mode) { return mode == ShowMode::Maximized ? SW_SHOWMAXIMIZED : SW_SHOW; }

// The shell and COM load with the first "open", not with the program.
using CoInitializeExFunction = HRESULT(WINAPI*)(void*, DWORD);
using CoUninitializeFunction = void(WINAPI*)();
using ShellExecuteExFunction = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);

// Shell extensions that an "open" may run expect COM on the calling thread.
class ComForShell {
 public:
  ComForShell() {
    static const auto initialize =
        SystemFunction<CoInitializeExFunction>(L"ole32.dll", "CoInitializeEx");
    initialised_ = initialize && SUCCEEDED(initialize(
                                     nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  }
  ~ComForShell() {
    static const auto uninitialize =
        SystemFunction<CoUninitializeFunction>(L"ole32.dll", "CoUninitialize");
    if (initialised_ && uninitialize) uninitialize();
  }
  ComForShell(const ComForShell&) = delete;
  ComForShell& operator=(const ComForShell&) = delete;

 private:
  bool initialised_ = false;
};

// A restart needs the shutdown privilege, which the token holds but leaves
// disabled; without it the request would be refused.
bool EnableShutdownPrivilege() {
  KernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                        token.Receive())) {
    return false;
  }
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  return LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) &&
         AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr) &&
         GetLastError() == ERROR_SUCCESS;  // not ERROR_NOT_ALL_ASSIGNED
}

class Win32Shell : public Shell {
 public:
  bool Open(std::string_view target, ShowMode mode, OwnerWindow owner) override {
    const std::wstring file = text::Widen(target);
    const ComForShell com;
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    // The caller decides what a failure tells the user; the shell's own error
    // boxes would also block a test on a virtual display.
    request.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    request.hwnd = static_cast<HWND>(owner);
    request.lpVerb = L"open";
    request.lpFile = file.c_str();
    request.nShow = ShowCommand(mode);
    static const auto execute =
        SystemFunction<ShellExecuteExFunction>(L"shell32.dll", "ShellExecuteExW");
    return execute && execute(&request) != FALSE;
  }

  bool StartCommandLine(std::string_view commandLine, ShowMode mode) override {
    // CreateProcessW reads the program from the command line as WinExec does,
    // unquoted paths with blanks included, and takes the full Unicode text.
    std::wstring command = text::Widen(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(ShowCommand(mode));
    PROCESS_INFORMATION process{};
    if (command.empty() || !CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0,
                                           nullptr, nullptr, &startup, &process)) {
      return false;
    }
    // The program runs on by itself: nothing here waits for it.
    const KernelHandle thread(process.hThread), started(process.hProcess);
    return true;
  }

  bool LogOff() override { return ExitWindowsEx(EWX_LOGOFF, 0) != FALSE; }

  bool Restart() override {
    EnableShutdownPrivilege();  // on failure ExitWindowsEx itself refuses and says so
    return ExitWindowsEx(EWX_REBOOT, 0) != FALSE;
  }

  Elevation StartElevated(std::string_view parameters) override {
    wchar_t self[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return Elevation::Failed;
    const std::wstring arguments = text::Widen(parameters);
    const ComForShell com;
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    request.lpVerb = L"runas";
    request.lpFile = self;
    request.lpParameters = arguments.c_str();
    request.nShow = SW_SHOWNORMAL;
    static const auto execute =
        SystemFunction<ShellExecuteExFunction>(L"shell32.dll", "ShellExecuteExW");
    if (execute && execute(&request)) return Elevation::Started;
    // The user said no to the system's question.
    return GetLastError() == ERROR_CANCELLED ? Elevation::Cancelled : Elevation::Failed;
  }
};

}  // namespace

Shell& SystemShell() {
  static Win32Shell shell;
  return shell;
}

}  // namespace platform
