// Process entry: one instance at a time, then the main window until it closes.
#include <windows.h>

#include "app/AppInfo.h"
#include "app/MainForm.h"
#include "platform/Library.h"
#include "platform/PhaseMarks.h"
#include "platform/Process.h"
#include "ui/Forms.h"
#include "ui/win32/Win32Backend.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  platform::phases::Mark("process entry");
  // Before anything loads a DLL by name: none may come from the program's folder.
  platform::SetSafeDllSearchOrder();
  platform::SingleInstance marker(app::kSemaphoreName);
  if (!marker.IsFirst()) {
    platform::Beep(3000, 100);
    return 0;
  }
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
