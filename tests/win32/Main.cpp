// One test executable for every Win32 test, so Wine starts once per run.
#include <windows.h>
#include <gtest/gtest.h>

#include "platform/Library.h"
#include "platform/Shell.h"
#include "platform/SystemRefresh.h"

int main(int argc, char** argv) {
  // As the program starts: DLLs by name come from the system folder only.
  platform::SetSafeDllSearchOrder();
  // Code under test that reaches for the shell is recorded: no test logs off,
  // restarts or opens a browser. Tests of the real shell ask for it by name.
  platform::RecordingShell safetyNet;
  const platform::ScopedShell recorded(safetyNet);
  // Nor does any end the test session's shell; the broadcast's own test
  // asks for the system's by name.
  platform::RecordingSystemRefresh refreshNet;
  const platform::ScopedSystemRefresh refreshRecorded(refreshNet);
  // Errors must reach the test's output, never a dialog that waits on a virtual display.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
