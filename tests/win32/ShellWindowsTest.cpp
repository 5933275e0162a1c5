// The real shell, asked only to start a probe program of our own; and the
// recording shell that every other test runs under.
#include <gtest/gtest.h>

#include <cstdio>

#include "TempFolder.h"
#include "TestSupport.h"
#include "platform/Shell.h"
#include "platform/Text.h"

namespace {

using platform::ShowMode;

std::string Quoted(const std::string& path) {
  std::string quoted = "\"";
  quoted += path;
  quoted += '"';
  return quoted;
}

// The probe copied into a folder whose name has a blank and Cyrillic letters.
class ShellProbe : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = text::Widen(temp_.Path()) + L"папка с пробелом\\";
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    ASSERT_TRUE(CopyFileW((testsupport::ExecutableFolder() + L"LumbrelShellProbe.exe").c_str(),
                          Probe().c_str(), TRUE));
  }
  std::wstring Probe() const { return folder_ + L"LumbrelShellProbe.exe"; }
  std::string ProbeUtf8() const { return text::Narrow(Probe()); }

  // What the probe wrote: "show=<n>" and its command line; empty after 10 s.
  std::string WaitForReport() const {
    const std::wstring report = Probe() + L".txt";
    for (int i = 0; i < 200; ++i) {
      if (FILE* file = _wfopen(report.c_str(), L"rb")) {
        std::string content;
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
          content.append(buffer, n);
        }
        std::fclose(file);
        return content;
      }
      Sleep(50);
    }
    return {};
  }

  testsupport::TempFolder temp_;
  std::wstring folder_;
};

TEST_F(ShellProbe, ACommandLineStartsItsProgramWithItsArgumentsShownNormally) {
  const std::string commandLine = Quoted(ProbeUtf8()) + " аргумент \"два слова\"";
  ASSERT_TRUE(platform::SystemShell().StartCommandLine(commandLine, ShowMode::Normal));
  EXPECT_EQ(WaitForReport(), "show=5\n" + commandLine);  // SW_SHOW
}

TEST_F(ShellProbe, AnUnquotedProgramPathWithBlanksStartsAsWinExecWouldStartIt) {
  // Uninstall strings often come like this.
  const std::string commandLine = ProbeUtf8() + " /quiet";
  ASSERT_TRUE(platform::SystemShell().StartCommandLine(commandLine, ShowMode::Maximized));
  // Wine hands the program a quoted path, Windows the line as it stands.
  const std::string report = WaitForReport();
  EXPECT_TRUE(report.starts_with("show=3\n")) << report;  // SW_SHOWMAXIMIZED
  EXPECT_TRUE(report.ends_with("LumbrelShellProbe.exe /quiet") ||
              report.ends_with("LumbrelShellProbe.exe\" /quiet"))
      << report;
}

TEST_F(ShellProbe, OpenRunsTheDocumentsProgramInTheAskedShowMode) {
  ASSERT_TRUE(platform::SystemShell().Open(ProbeUtf8(), ShowMode::Maximized, nullptr));
  const std::string report = WaitForReport();
  EXPECT_TRUE(report.starts_with("show=3\n")) << report;
}

TEST_F(ShellProbe, RequestsThatCannotBeMetAnswerFalseWithoutADialog) {
  const std::string missing = text::Narrow(folder_) + "нет такого.exe";
  platform::Shell& shell = platform::SystemShell();
  EXPECT_FALSE(shell.StartCommandLine(Quoted(missing) + " /x", ShowMode::Normal));
  EXPECT_FALSE(shell.StartCommandLine("", ShowMode::Normal));
  EXPECT_FALSE(shell.Open(missing, ShowMode::Normal, nullptr));
  EXPECT_FALSE(shell.Open(text::Narrow(folder_) + "нет такого.txt", ShowMode::Maximized, nullptr));
}

// As the status strip's button calls it.
void RestartActionExecute() { platform::CurrentShell().Restart(); }

TEST(RecordingShell, EveryTestRunsUnderARecordingShell) {
  EXPECT_NE(&platform::CurrentShell(), &platform::SystemShell());
  platform::RecordingShell shell;
  {
    const platform::ScopedShell installed(shell);
    RestartActionExecute();
  }
  ASSERT_EQ(shell.Requests().size(), 1u);
  EXPECT_EQ(shell.Requests()[0].kind, platform::RecordingShell::Kind::Restart);
  EXPECT_NE(&platform::CurrentShell(), &platform::SystemShell());
}

}  // namespace
