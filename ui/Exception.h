#pragma once
// The component layer's name for the program's error class: what a handler
// throws for the user to be told, and what Application->HandleException
// shows. The class itself lives in platform/, whose services raise it too.
#include "platform/Exception.h"

namespace ui {
using Exception = platform::Exception;
}  // namespace ui
