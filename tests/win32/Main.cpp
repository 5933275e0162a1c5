// One test executable for every Win32 test, so Wine starts once per run.
#include <windows.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Errors must reach the test's output, never a dialog that waits on a virtual display.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
