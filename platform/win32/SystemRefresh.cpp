#include <windows.h>

#include "platform/SystemRefresh.h"

#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "platform/Text.h"
#include "platform/win32/Handles.h"

namespace platform {
namespace {

// Long enough for a busy program to answer, short enough that a slow one
// does not keep the telling thread for long; a hung one is passed at once.
constexpr UINT kAnswerTimeout = 1000;
// How long the shell may take to end, and then for the system to start it again.
constexpr DWORD kEndTimeout = 5000;
constexpr int kRestartWaitSteps = 30;
constexpr DWORD kRestartWaitStep = 100;

void Broadcast(const std::wstring& section) {
  DWORD_PTR answer = 0;
  // The system copies the text for each receiving process.
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                      section.empty() ? 0 : reinterpret_cast<LPARAM>(section.c_str()),
                      SMTO_ABORTIFHUNG, kAnswerTimeout, &answer);
}

bool IsExplorer(HANDLE process) {
  wchar_t image[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  if (!QueryFullProcessImageNameW(process, 0, image, &size)) return false;
  const std::wstring path(image, size);
  const std::size_t slash = path.find_last_of(L"\\/");
  const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  return lstrcmpiW(name.c_str(), L"explorer.exe") == 0;
}

// Started by us when the system does not start the shell again by itself
// (AutoRestartShell off): the Windows folder's explorer.exe.
void StartExplorer() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  std::wstring command = L"\"" + std::wstring(folder, length) + L"\\explorer.exe\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process)) {
    const KernelHandle thread(process.hThread), started(process.hProcess);
  }
}

void AwaitShell(const KernelHandle& process) {
  WaitForSingleObject(process.Get(), kEndTimeout);
  for (int step = 0; step < kRestartWaitSteps; ++step) {
    if (GetShellWindow()) return;
    Sleep(kRestartWaitStep);
  }
  if (!GetShellWindow()) StartExplorer();
}

// Runs `work` (copied) on a thread of its own; where none can be had, here.
template <class Work>
void OffThisThread(const Work& work) {
  try {
    std::thread(work).detach();
  } catch (const std::system_error&) {
    work();
  }
}

class Win32SystemRefresh : public SystemRefresh {
 public:
  void BroadcastSettingChange(std::string_view section) override {
    OffThisThread([text = text::Widen(section)] { Broadcast(text); });
  }

  bool RestartExplorer() override {
    // The shell's window belongs to the shell's process of this session.
    const HWND shell = GetShellWindow();
    DWORD id = 0;
    if (!shell || !GetWindowThreadProcessId(shell, &id) || id == 0) return false;
    KernelHandle process(OpenProcess(
        PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    // Another program standing in as the shell is not ours to end.
    if (!process || !IsExplorer(process.Get())) return false;
    // Ended with a fault's code, so that the system starts it again as it
    // does for a shell that failed.
    if (!TerminateProcess(process.Get(), 1)) return false;
    auto ended = std::make_shared<KernelHandle>(std::move(process));
    OffThisThread([ended] { AwaitShell(*ended); });
    return true;
  }
};

}  // namespace

SystemRefresh& SystemsOwnRefresh() {
  static Win32SystemRefresh refresh;
  return refresh;
}

}  // namespace platform
