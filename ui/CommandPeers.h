#pragma once
// The peer interfaces of pages, splitters, speed buttons and menus. As with
// every peer, the state lives in the portable object and the peer reads it.
#include "ui/Backend.h"

namespace ui {

class TMenu;

class PageControlPeer : public ControlPeer {
 public:
  // Sheets were added, removed or renamed.
  virtual void TabsChanged() = 0;
  virtual void ActivePageChanged() = 0;
};

class MenuPeer {
 public:
  virtual ~MenuPeer() = default;
  // Any item changed: show the menu's items as they are now.
  virtual void ItemsChanged() = 0;
  // A main menu was put on a form or taken off it.
  virtual void FormChanged() = 0;
  // A popup menu: show it at the screen point and return once it closed,
  // after the chosen item's NativeClick.
  virtual void Popup(int x, int y) = 0;
};

}  // namespace ui
