// Process entry: one instance at a time, then the main window until it closes.
#include <windows.h>

#include "app/AppInfo.h"
#include "platform/Library.h"
#include "platform/Process.h"
#include "ui/Forms.h"
#include "ui/win32/Win32Backend.h"

namespace {

constexpr int kDesignClientWidth = 498;
constexpr int kDesignClientHeight = 356;

// The main window; its controls come with the frame tree.
class TMainForm : public ui::TForm {
 public:
  explicit TMainForm(ui::TComponent* owner) : TForm(owner) {
    SetName("MainForm");
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetPosition(ui::poDefaultPosOnly);
    SetClientWidth(kDesignClientWidth);
    SetClientHeight(kDesignClientHeight);
    // Last: other processes find the window by its caption.
    SetCaption(ui::Application->Title());
  }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything loads a DLL by name: none may come from the program's folder.
  platform::SetSafeDllSearchOrder();
  platform::SingleInstance marker(app::kSemaphoreName);
  if (!marker.IsFirst()) {
    platform::Beep(3000, 100);
    return 0;
  }
  ui::ApplicationScope scope(ui::win32::CreateBackend());
  ui::Application->SetTitle(app::kApplicationTitle);
  try {
    ui::Application->CreateForm<TMainForm>();
    ui::Application->Run();
  } catch (...) {
    // An error that ends the start is reported, then the process ends.
    ui::Application->HandleException(std::current_exception());
  }
  return 0;
}
