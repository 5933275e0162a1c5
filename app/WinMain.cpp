// Process entry: a command line's work without a window, or one instance at
// a time of the main window until it closes.
#include <windows.h>

#include <optional>

#include "app/AppInfo.h"
#include "app/ApplyFileForm.h"
#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "platform/Console.h"
#include "platform/Library.h"
#include "platform/PhaseMarks.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "ui/Forms.h"
#include "ui/win32/Win32Backend.h"

namespace {

// How long a program started for a frame waits for the one before to end.
constexpr int kHandOverSteps = 100;
constexpr DWORD kHandOverStep = 100;

// The command line's request runs before the single-instance marker: a
// script's export is not the interface and must not hand over to a window.
int RunCommandLine(const app::CommandLineRequest& request) {
  const app::CommandLineOutput output{
      [](const std::string& line) {
        (void)platform::WriteStandardLine(platform::StandardStream::Output, line);
      },
      [](const std::string& line) {
        (void)platform::WriteStandardLine(platform::StandardStream::Error, line);
      },
  };
  const std::string journal = platform::ExecutableFolder() + "ini\\" + app::kJournalFileName;
  return app::RunCommandLine(request, journal, output);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  platform::phases::Mark("process entry");
  // Before anything loads a DLL by name: none may come from the program's folder.
  platform::SetSafeDllSearchOrder();
  std::vector<std::string> words = app::SplitCommandLine(text::Narrow(GetCommandLineW()));
  words.erase(words.begin());
  const app::CommandLineRequest request = app::ParseCommandLine(words);
  const bool previewAlone = request.kind == app::CommandLineRequest::Kind::Apply && !request.quiet;
  if (request.kind != app::CommandLineRequest::Kind::Interface && !previewAlone) {
    return RunCommandLine(request);
  }
  if (previewAlone) {
    // The preview alone, not the main window: no instance to hand over to.
    ui::ApplicationScope scope(ui::win32::CreateBackend());
    ui::Application->SetTitle(app::kApplicationTitle);
    try {
      return app::RunApplyWindow(request.target, request.policyRoot,
                                 platform::ExecutableFolder() + "ini\\" + app::kJournalFileName);
    } catch (...) {
      ui::Application->HandleException(std::current_exception());
      return app::kExitFailed;
    }
  }
  // Started again for a frame (with an administrator's rights), the program
  // waits for the instance that started it to end.
  std::optional<platform::SingleInstance> marker;
  for (int wait = 0;; ++wait) {
    marker.emplace(app::kSemaphoreName);
    if (marker->IsFirst() || request.frame.empty() || wait >= kHandOverSteps) break;
    marker.reset();
    Sleep(kHandOverStep);
  }
  if (!marker->IsFirst()) {
    platform::Beep(3000, 100);
    return 0;
  }
  app::ProgramEnvironment environment = app::Environment();
  environment.StartFrame = request.frame;
  const app::ScopedEnvironment withFrame(std::move(environment));
  ui::ApplicationScope scope(ui::win32::CreateBackend());
  platform::phases::Mark("window system ready");
  ui::Application->SetTitle(app::kApplicationTitle);
  try {
    ui::Application->CreateForm<app::TMainForm>();
    platform::phases::Mark("main window built");
    ui::Application->Run();
  } catch (...) {
    // An error that ends the start is reported, then the process ends.
    ui::Application->HandleException(std::current_exception());
  }
  return 0;
}
