#include "ui/ListBox.h"

#include "ui/headless/ListActions.h"
#include "ui/headless/Peer.h"

namespace ui::headless {

namespace {

class ListBoxPeerImpl : public Peer<ListBoxPeer> {
 public:
  using Peer::Peer;
  void ItemsChanged() override {}
  void ItemIndexChanged() override {}
  void BorderStyleChanged() override {}
};

}  // namespace

std::unique_ptr<ListBoxPeer> HeadlessBackend::CreateListBoxPeer(TListBox& listBox) {
  return std::make_unique<ListBoxPeerImpl>(*this, listBox);
}

void ClickItem(TListBox& listBox, int index) {
  if (index >= 0 && index < listBox.Items().Count()) listBox.NativeSelect(index);
  AfterUserAction();
}

void DoubleClickItem(TListBox& listBox, int index) {
  if (index >= 0 && index < listBox.Items().Count()) {
    listBox.NativeSelect(index);
    listBox.NativeDblClick();
  }
  AfterUserAction();
}

}  // namespace ui::headless
