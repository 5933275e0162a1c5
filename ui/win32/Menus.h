#pragma once
// The menus' windows, as the tests reach them.
#include <windows.h>

namespace ui {
class TMenuItem;
}

namespace ui::win32 {

// The command id of a menu item in the menu bar or popup menu on show, 0
// when it is not shown (for the tests that send WM_COMMAND).
UINT MenuItemCommand(const TMenuItem& item);

}  // namespace ui::win32
