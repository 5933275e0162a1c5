/*
 * Turns menu objects into native menus and routes the chosen commands back to their items. A main
 * menu subclasses its form's window to catch WM_COMMAND and is rebuilt whenever its items change;
 * a popup menu is built afresh each time it is shown and gets its command as a return value. Both
 * ways look the command up in commands_, which Fill writes while it creates the native items. The
 * peers also stand in a shared list, through which an item's current command id can be found.
 */
#include <windows.h>

#include "ui/Menus.h"

#include <commctrl.h>

#include <map>
#include <vector>

#include "ui/Dispatch.h"
#include "ui/Forms.h"
#include "ui/win32/ImgList.h"
#include "ui/win32/Menus.h"
#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

// Menus do not all honour a bitmap's transparency: the picture is laid on the
// menu's colour, with a margin that keeps the caption off it.
TImage OnMenuFace(const TImage& image, int margin) {
  const COLORREF face = GetSysColor(COLOR_MENU);
  TImage result{image.Width + 2 * margin, image.Height, {}};
  // GetSysColor gives red in the low byte, while the pixels here hold alpha, red, green and blue
  // from the top byte down, so red and blue change places.
  const std::uint32_t background =
      0xFF000000u | (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  result.Pixels.assign(static_cast<std::size_t>(result.Width * result.Height), background);
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      const std::uint32_t pixel = image.At(x, y);
      const std::uint32_t alpha = pixel >> 24;
      std::uint32_t blended = 0xFF000000u;
      for (int shift : {16, 8, 0}) {
        const std::uint32_t top = (pixel >> shift) & 0xFF, bottom = (background >> shift) & 0xFF;
        // Integer blend of one channel: alpha 255 keeps the picture and 0 the menu's colour. For
        // example, top 200 at alpha 128 over bottom 240 gives (25600 + 30480) / 255 = 219.
        blended |= ((top * alpha + bottom * (255 - alpha)) / 255) << shift;
      }
      // The picture starts margin columns in: with a margin of 2, column 0 lands in column 2, and
      // the two columns at either side keep the background.
      result.Pixels[static_cast<std::size_t>(y * result.Width + x + margin)] = blended;
    }
  }
  return result;
}

constexpr UINT_PTR kMenuSubclassId = 0x4D454E55;
// One counter serves all menus. Fill wraps it after 0xEFFF, so an id fits in 16 bits and LOWORD in
// FormProc gets it back whole.
UINT nextCommand = 0x8000;

class MenuWindow;
// Peers enter in their constructor and leave in their destructor, so the raw pointers stay valid
// without owning anything.
std::vector<MenuWindow*>& LiveMenus() {
  static std::vector<MenuWindow*> menus;
  return menus;
}

// Builds the menu's HMENU from its items; ids are new at every build, so that
// a command of an old build finds nothing.
class MenuWindow : public MenuPeer {
 public:
  explicit MenuWindow(TMenu& menu) : menu_(menu) { LiveMenus().push_back(this); }
  ~MenuWindow() override {
    std::erase(LiveMenus(), this);
    // Detach comes first: it compares the window's menu with menu_handle_, and the bar must be off
    // the window before Destroy frees it.
    Detach();
    Destroy();
  }

  void ItemsChanged() override {
    // A popup menu needs nothing here, since Popup builds it from the current items.
    if (auto* main = dynamic_cast<TMainMenu*>(&menu_); main && window_) Build(true);
  }

  void FormChanged() override {
    auto* main = dynamic_cast<TMainMenu*>(&menu_);
    HWND window = main && main->Form() ? Handle(*main->Form()) : nullptr;
    if (window == window_) return;
    Detach();
    if (!window) return;
    window_ = window;
    // The window keeps a raw pointer to this peer, so Detach must remove the subclass, with the
    // same procedure and id, before the peer goes.
    SetWindowSubclass(window_, FormProc, kMenuSubclassId, reinterpret_cast<DWORD_PTR>(this));
    Build(true);
  }

  void Popup(int x, int y) override {
    Build(false);
    HWND owner = GetActiveWindow();
    if (!owner && Screen && Screen->FormCount() > 0) owner = Handle(*Screen->Forms(0));
    // The menu returns the chosen command instead of posting it.
    const UINT command = static_cast<UINT>(TrackPopupMenuEx(
        menu_handle_, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, owner,
        nullptr));
    // A dismissed menu returns 0. Ids start at 0x8000, so Find gives null and nothing is clicked.
    if (TMenuItem* item = Find(command)) item->NativeClick();
  }

  TMenuItem* Find(UINT command) const {
    const auto found = commands_.find(command);
    return found == commands_.end() ? nullptr : found->second;
  }

  UINT CommandOf(const TMenuItem& item) const {
    for (const auto& [command, shown] : commands_) {
      if (shown == &item) return command;
    }
    return 0;
  }

 private:
  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR, DWORD_PTR data) noexcept {
    auto* self = reinterpret_cast<MenuWindow*>(data);
    // A menu's command has no control window and the notification code 0.
    if (message == WM_COMMAND && lparam == 0 && HIWORD(wparam) == 0) {
      if (TMenuItem* item = self->Find(LOWORD(wparam))) {
        item->NativeClick();
        return 0;
      }
    }
    return DefSubclassProc(window, message, wparam, lparam);
  }

  void Detach() {
    if (!window_) return;
    RemoveWindowSubclass(window_, FormProc, kMenuSubclassId);
    // The form's window may already be gone, or may carry another menu by now; only this peer's
    // own bar is taken off.
    if (IsWindow(window_) && GetMenu(window_) == menu_handle_) SetMenu(window_, nullptr);
    window_ = nullptr;
  }

  void Destroy() {
    // DestroyMenu frees the submenus too, so only the top handle is kept. The bitmaps are not
    // freed with it and go afterwards.
    if (menu_handle_) DestroyMenu(menu_handle_);
    menu_handle_ = nullptr;
    bitmaps_.clear();
    commands_.clear();
  }

  void Build(bool bar) {
    HMENU old = menu_handle_;
    // The old pictures stay until the old menu is gone.
    std::vector<Bitmap> oldBitmaps;
    oldBitmaps.swap(bitmaps_);
    commands_.clear();
    menu_handle_ = bar ? CreateMenu() : CreatePopupMenu();
    Fill(menu_handle_, *menu_.Items());
    if (bar && window_) {
      // SetMenu does not destroy the bar it replaces. The old one is freed below, once the window
      // no longer uses it.
      SetMenu(window_, menu_handle_);
      // A hidden window draws its bar when it shows.
      if (IsWindowVisible(window_)) DrawMenuBar(window_);
    }
    if (old) DestroyMenu(old);
  }

  void Fill(HMENU target, const TMenuItem& parent) {
    const int dpi = window_ ? DpiOf(window_) : DpiOf(nullptr);
    for (int i = 0; i < parent.Count(); ++i) {
      TMenuItem& item = *parent.Items(i);
      if (!item.Visible()) continue;
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      if (item.IsLine()) {
        info.fMask = MIIM_FTYPE;
        info.fType = MFT_SEPARATOR;
        InsertMenuItemW(target, GetMenuItemCount(target), TRUE, &info);
        continue;
      }
      std::wstring text = WindowText(item.Caption());
      // The menu sets what follows the tab in a column of its own, so the shortcuts line up.
      if (item.ShortCut()) text += L"\t" + WindowText(ShortCutToText(item.ShortCut()));
      info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_FTYPE;
      info.fType = MFT_STRING;
      // The system copies the caption during InsertMenuItemW, so the string has to live only to
      // the end of this pass.
      info.dwTypeData = text.data();
      info.wID = nextCommand++;
      if (nextCommand > 0xEFFF) nextCommand = 0x8000;
      info.fState = (item.Enabled() ? MFS_ENABLED : MFS_DISABLED) |
                    (item.Checked() ? MFS_CHECKED : MFS_UNCHECKED);
      commands_[info.wID] = &item;
      if (item.Count() > 0) {
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = CreatePopupMenu();
        // The submenu is filled before its item is inserted; from then on it belongs to the parent
        // menu and is destroyed with it.
        Fill(info.hSubMenu, item);
      }
      TImageList* images = menu_.Images();
      if (images && item.ImageIndex() >= 0 && item.ImageIndex() < images->Count()) {
        // The width follows the DPI: 16 at 144 DPI gives 16 * 144 / 96 = 24 pixels.
        TImage image = images->Render(item.ImageIndex(), MulDiv(images->Width(), dpi, 96));
        if (!item.Enabled()) image = Grayed(image);
        if (Bitmap bitmap{ImageBitmap(OnMenuFace(image, MulDiv(2, dpi, 96)))}) {
          info.fMask |= MIIM_BITMAP;
          // The menu only borrows the picture. bitmaps_ takes ownership on the next line and must
          // hold it as long as the menu exists.
          info.hbmpItem = bitmap.get();
          bitmaps_.push_back(std::move(bitmap));
        }
      }
      InsertMenuItemW(target, GetMenuItemCount(target), TRUE, &info);
    }
  }

  TMenu& menu_;
  HMENU menu_handle_ = nullptr;
  HWND window_ = nullptr;
  std::map<UINT, TMenuItem*> commands_;
  std::vector<Bitmap> bitmaps_;
};

}  // namespace

std::unique_ptr<MenuPeer> Win32Backend::CreateMenuPeer(TMenu& menu) {
  return std::make_unique<MenuWindow>(menu);
}

UINT MenuItemCommand(const TMenuItem& item) {
  for (MenuWindow* menu : LiveMenus()) {
    // No item has the id 0, so 0 can mean that this menu does not hold the item and the search
    // goes on.
    if (const UINT command = menu->CommandOf(item)) return command;
  }
  return 0;
}

}  // namespace ui::win32
