// The replaceable shell: callers reach whichever shell is installed, and the
// recording one keeps every request in order.
#include <gtest/gtest.h>

#include "platform/Shell.h"

namespace {

using platform::RecordingShell;
using platform::ShowMode;
using Kind = RecordingShell::Kind;

// Callers as the status strip and the links use the shell.
void RestartButtonClick() { platform::CurrentShell().Restart(); }
bool OpenLink(std::string_view address) {
  return platform::CurrentShell().Open(address, ShowMode::Maximized, nullptr);
}

TEST(Shell, CallersReachTheInstalledShellAndItsRequestsAreKeptInOrder) {
  RecordingShell shell;
  const platform::ScopedShell installed(shell);
  int owner = 0;

  RestartButtonClick();
  EXPECT_TRUE(OpenLink("mailto:x@example.org?Subject=Lumbrel 3.06"));
  platform::CurrentShell().Open("Regedit", ShowMode::Normal, &owner);
  platform::CurrentShell().StartCommandLine("RUNDLL.EXE user.exe,ExitWindowsExec",
                                            ShowMode::Normal);
  platform::CurrentShell().LogOff();

  const std::vector<RecordingShell::Request> expected = {
      {Kind::Restart, "", ShowMode::Normal, nullptr},
      {Kind::Open, "mailto:x@example.org?Subject=Lumbrel 3.06", ShowMode::Maximized, nullptr},
      {Kind::Open, "Regedit", ShowMode::Normal, &owner},
      {Kind::StartCommandLine, "RUNDLL.EXE user.exe,ExitWindowsExec", ShowMode::Normal, nullptr},
      {Kind::LogOff, "", ShowMode::Normal, nullptr},
  };
  EXPECT_EQ(shell.Requests(), expected);
}

TEST(Shell, ARecordingShellCanPlayARefusingSystem) {
  RecordingShell shell;
  shell.SetSucceeds(false);
  const platform::ScopedShell installed(shell);
  EXPECT_FALSE(OpenLink("http://example.org/"));
  EXPECT_FALSE(platform::CurrentShell().StartCommandLine("missing.exe", ShowMode::Normal));
  EXPECT_EQ(shell.Requests().size(), 2u);
}

TEST(Shell, ScopedShellsNestAndRestoreTheSystemShell) {
  platform::Shell* const system = &platform::SystemShell();
  EXPECT_EQ(&platform::CurrentShell(), system);
  RecordingShell outer, inner;
  {
    const platform::ScopedShell first(outer);
    {
      const platform::ScopedShell second(inner);
      RestartButtonClick();
    }
    EXPECT_EQ(&platform::CurrentShell(), &outer);
    RestartButtonClick();
  }
  EXPECT_EQ(&platform::CurrentShell(), system);
  EXPECT_EQ(inner.Requests().size(), 1u);
  EXPECT_EQ(outer.Requests().size(), 1u);
}

TEST(Shell, TheLinuxSystemShellRefusesEverything) {
  platform::Shell& system = platform::SystemShell();
  EXPECT_FALSE(system.Open("Control", ShowMode::Normal, nullptr));
  EXPECT_FALSE(system.StartCommandLine("regedit", ShowMode::Normal));
  EXPECT_FALSE(system.LogOff());
  EXPECT_FALSE(system.Restart());
}

}  // namespace
