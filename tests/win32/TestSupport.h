#pragma once
// Helpers shared by the Win32 tests: the programs that the build puts beside
// the test executable, the mouse, and top-level windows of other processes.
#include <windows.h>

#include <string>

namespace testsupport {

// The folder of the running test executable, with a trailing backslash.
std::wstring ExecutableFolder();

// A started process, with `arguments` after its name; ends it if the test
// did not wait for it.
class ChildProcess {
 public:
  explicit ChildProcess(const std::wstring& executable, const std::wstring& arguments = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return info_.hProcess != nullptr; }
  bool Running() const;
  // The exit code, or -1 when it did not end within the time.
  long WaitForExit(DWORD milliseconds);
  DWORD Id() const { return info_.dwProcessId; }

 private:
  PROCESS_INFORMATION info_{};
};

// The user's mouse, through the system's input queue: the window under the
// pointer gets the messages, as it would for a real mouse. Points are in
// screen pixels. The messages wait in the queue until the test pumps it.
void MouseClick(POINT at);
void MouseDrag(POINT from, POINT to);
// The middle of a window's rectangle, on the screen.
POINT CenterOf(HWND window);

// Top-level windows of the given process whose caption is `caption`.
int CountWindows(DWORD processId, const std::wstring& caption);
HWND WaitForWindow(DWORD processId, const std::wstring& caption, DWORD milliseconds);

// The system's registry editor, silent, on one file: its exit code; -1 when
// it did not end within a minute, -2 when it did not start.
long ImportWithRegedit(const std::string& file);

}  // namespace testsupport
