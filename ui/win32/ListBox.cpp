#include "ui/ListBox.h"

#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

class ListBoxWindow : public WindowPeer<ListBoxPeer> {
 public:
  explicit ListBoxWindow(TListBox& listBox) : WindowPeer(listBox), listBox_(listBox) {
    CreateChild(WC_LISTBOXW, WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                listBox.BorderStyle() == bsSingle ? WS_EX_CLIENTEDGE : 0);
    ItemsChanged();
  }
  // The edge is part of the frame: the window recomputes it at once.
  void BorderStyleChanged() override {
    const LONG_PTR exStyle = GetWindowLongPtrW(handle_, GWL_EXSTYLE);
    SetWindowLongPtrW(handle_, GWL_EXSTYLE,
                      listBox_.BorderStyle() == bsSingle ? exStyle | WS_EX_CLIENTEDGE
                                                         : exStyle & ~LONG_PTR{WS_EX_CLIENTEDGE});
    const FlagScope syncing(syncing_);
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void ItemsChanged() override {
    const FlagScope syncing(syncing_);
    SendMessageW(handle_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(handle_, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : listBox_.Items().Vector()) {
      SendMessageW(handle_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text::Widen(item).c_str()));
    }
    SendMessageW(handle_, LB_SETITEMHEIGHT, 0, Scale(listBox_.ItemHeight()));
    SendMessageW(handle_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(handle_, nullptr, TRUE);
    ItemIndexChanged();
  }
  void ItemIndexChanged() override {
    const FlagScope syncing(syncing_);
    SendMessageW(handle_, LB_SETCURSEL, static_cast<WPARAM>(listBox_.ItemIndex()), 0);
  }
  // A new font resets the row height.
  void FontChanged() override {
    SyncFont();
    SendMessageW(handle_, LB_SETITEMHEIGHT, 0, Scale(listBox_.ItemHeight()));
  }
  void OnCommand(WORD code) override {
    if (syncing_) return;
    if (code == LBN_SELCHANGE) {
      const auto index = static_cast<int>(SendMessageW(handle_, LB_GETCURSEL, 0, 0));
      if (index != LB_ERR) listBox_.NativeSelect(index);
    } else if (code == LBN_DBLCLK) {
      listBox_.NativeDblClick();
    }
  }

 private:
  TListBox& listBox_;
};

}  // namespace

std::unique_ptr<ListBoxPeer> Win32Backend::CreateListBoxPeer(TListBox& listBox) {
  return std::make_unique<ListBoxWindow>(listBox);
}

}  // namespace ui::win32
