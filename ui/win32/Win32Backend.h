#pragma once
// The Win32 backend: every control gets a real window; the message loop,
// modal loops, timers, tool tips and message boxes are the system's.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Backend.h"

namespace ui::win32 {

// The factory of every kind is defined in the file of that kind's peer
// (ui/win32/<Unit>.cpp); the loop services in Win32Backend.cpp.
class Win32Backend : public Backend {
 public:
  Win32Backend();
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  UI_CONTROL_KINDS(UI_CREATE_PEER_OVERRIDE)
  bool ExecuteOpenDialog(TOpenDialog& dialog) override;
  bool ExecuteFolderDialog(FolderDialogRequest& request) override;

  void RunLoop(TForm* modal) override;
  void ProcessMessages() override;
  void WakeUp() override;
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  TSize ScreenSize() override;
  std::vector<TRect> MonitorWorkAreas() override;
  TSize MeasureText(const TFont& font, std::string_view text) override;
  int ScrollBarWidth() override;
  void HintHidePauseChanged() override;

  HWND Utility() const { return utility_; }
  UINT_PTR AddTimer(TTimer* timer);
  void RemoveTimer(UINT_PTR id);

 private:
  static LRESULT CALLBACK UtilityProc(HWND window, UINT message, WPARAM wparam,
                                      LPARAM lparam) noexcept;
  static void Deliver(MSG& message);
  static std::vector<HWND> DisableOtherForms(TForm& modal);

  HWND utility_ = nullptr;
  std::map<UINT_PTR, TTimer*> timers_;
  UINT_PTR nextTimer_ = 1;
};

std::unique_ptr<Backend> CreateBackend();

// The window of a control that has one, else null.
HWND Handle(const TControl& control);
// The control a window of ours stands for, else null.
TControl* ControlFromHandle(HWND window);

}  // namespace ui::win32
