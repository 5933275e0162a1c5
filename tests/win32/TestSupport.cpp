#include "TestSupport.h"

#include <vector>

#include "platform/Files.h"
#include "platform/Text.h"

namespace testsupport {

std::wstring ExecutableFolder() {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  std::wstring path(buffer, length);
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

namespace {

INPUT MouseInput(POINT at, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute coordinates run from 0 to 65535 across the primary screen.
  input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
  return input;
}

}  // namespace

void MouseClick(POINT at) {
  INPUT inputs[] = {MouseInput(at, 0), MouseInput(at, MOUSEEVENTF_LEFTDOWN),
                    MouseInput(at, MOUSEEVENTF_LEFTUP)};
  SendInput(3, inputs, sizeof(INPUT));
}

void MouseDrag(POINT from, POINT to) {
  const POINT middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
  INPUT inputs[] = {MouseInput(from, 0), MouseInput(from, MOUSEEVENTF_LEFTDOWN),
                    MouseInput(middle, 0), MouseInput(to, 0), MouseInput(to, MOUSEEVENTF_LEFTUP)};
  SendInput(5, inputs, sizeof(INPUT));
}

POINT CenterOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

ChildProcess::ChildProcess(const std::wstring& executable, const std::wstring& arguments) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring commandLine = L"\"" + executable + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  const std::wstring folder = executable.substr(0, executable.find_last_of(L'\\') + 1);
  if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &info_)) {
    info_ = {};
  }
}

ChildProcess::~ChildProcess() {
  if (!info_.hProcess) return;
  if (Running()) {
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

bool ChildProcess::Running() const {
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

long ChildProcess::WaitForExit(DWORD milliseconds) {
  if (WaitForSingleObject(info_.hProcess, milliseconds) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return static_cast<long>(code);
}

namespace {

struct WindowSearch {
  DWORD processId;
  const std::wstring* caption;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId) return TRUE;
  wchar_t caption[256];
  const int length = GetWindowTextW(window, caption, 256);
  if (std::wstring(caption, length) == *search.caption) search.found.push_back(window);
  return TRUE;
}

}  // namespace

int CountWindows(DWORD processId, const std::wstring& caption) {
  WindowSearch search{processId, &caption, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return static_cast<int>(search.found.size());
}

HWND WaitForWindow(DWORD processId, const std::wstring& caption, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  do {
    WindowSearch search{processId, &caption, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found.empty()) return search.found.front();
    Sleep(50);
  } while (GetTickCount64() < deadline);
  return nullptr;
}

long ImportWithRegedit(const std::string& file) {
  const std::wstring editor = text::Widen(platform::WindowsDirectory()) + L"\\regedit.exe";
  std::wstring commandLine = L"\"" + editor + L"\" /s \"" + text::Widen(file) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(editor.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return -2;
  }
  const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  if (!ended) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended ? static_cast<long>(code) : -1;
}

}  // namespace testsupport
