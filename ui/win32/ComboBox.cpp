#include "ui/ComboBox.h"

#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

class ComboBoxWindow : public WindowPeer<ItemsPeer> {
 public:
  explicit ComboBoxWindow(TComboBox& comboBox) : WindowPeer(comboBox), comboBox_(comboBox) {
    const DWORD kind =
        comboBox.Style() == csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL;
    CreateChild(WC_COMBOBOXW, WS_TABSTOP | WS_VSCROLL | kind, 0);
    ItemsChanged();
    SyncBounds();
  }
  // The window's height includes the dropped-down list; the box itself
  // takes the height its font gives it.
  void SyncBounds() override {
    const RECT place = Placement(Dpi());
    auto rowHeight = static_cast<int>(SendMessageW(handle_, CB_GETITEMHEIGHT, 0, 0));
    if (rowHeight <= 0) rowHeight = Scale(13);
    const FlagScope syncing(syncing_);
    SetWindowPos(handle_, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top + rowHeight * comboBox_.DropDownCount() + 2,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void ItemsChanged() override {
    const FlagScope syncing(syncing_);
    SendMessageW(handle_, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : comboBox_.Items().Vector()) {
      SendMessageW(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text::Widen(item).c_str()));
    }
    ItemIndexChanged();
  }
  void ItemIndexChanged() override {
    const FlagScope syncing(syncing_);
    SendMessageW(handle_, CB_SETCURSEL, static_cast<WPARAM>(comboBox_.ItemIndex()), 0);
    // Selecting no item clears the box: a typed text stays.
    if (comboBox_.Style() == csDropDown) SyncText();
  }
  void TextChanged() override {
    const FlagScope syncing(syncing_);
    SyncText();
  }
  void OnCommand(WORD code) override {
    // The list's state counts whoever opened or closed it.
    if (code == CBN_DROPDOWN || code == CBN_CLOSEUP) {
      comboBox_.NativeDroppedDown(code == CBN_DROPDOWN);
      return;
    }
    if (syncing_) return;
    if (code == CBN_SELCHANGE) {
      const auto index = static_cast<int>(SendMessageW(handle_, CB_GETCURSEL, 0, 0));
      if (index != CB_ERR) comboBox_.NativeSelect(index);
    } else if (code == CBN_EDITCHANGE) {
      comboBox_.NativeEditChange(TextOfWindow(handle_));
    }
  }

 private:
  TComboBox& comboBox_;
};

}  // namespace

std::unique_ptr<ItemsPeer> Win32Backend::CreateComboBoxPeer(TComboBox& comboBox) {
  return std::make_unique<ComboBoxWindow>(comboBox);
}

}  // namespace ui::win32
