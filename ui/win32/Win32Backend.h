#pragma once
// The Win32 backend: every control gets a real window; the message loop,
// modal loops, timers, tool tips and message boxes are the system's.
#include <windows.h>

#include <memory>

#include "ui/Backend.h"

namespace ui {
class TControl;
}

namespace ui::win32 {

std::unique_ptr<Backend> CreateBackend();

// The window of a control that has one, else null.
HWND Handle(const TControl& control);
// The control a window of ours stands for, else null.
TControl* ControlFromHandle(HWND window);

}  // namespace ui::win32
