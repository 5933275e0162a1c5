/*
 * Runs a list of text rows with at most one selected. The control holds the state and tells its
 * peer, if it has one, about changes. Edits of the strings arrive through OnChanged and move the
 * selection along; user picks arrive through NativeSelect.
 */
#include "ui/ListBox.h"

#include "ui/Backend.h"
#include "ui/Dispatch.h"

namespace ui {

TListBox::TListBox(TComponent* owner) : TControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 121, 97);
  items_.OnChanged = [this](TStrings::Change change, int index) { ItemsChanged(change, index); };
}

std::unique_ptr<ControlPeer> TListBox::CreatePeer(Backend& backend) {
  return backend.CreateListBoxPeer(*this);
}

void TListBox::ItemsChanged(TStrings::Change change, int index) {
  // The index is corrected first, so a peer that reads it while refreshing finds one that fits the
  // new rows.
  itemIndex_ = FollowChange(itemIndex_, change, index);
  if (auto* peer = PeerAs<ItemsPeer>()) peer->ItemsChanged();
}

void TListBox::SetItemIndex(int index) {
  if (index < 0 || index >= items_.Count()) index = -1;
  if (itemIndex_ == index) return;
  itemIndex_ = index;
  if (auto* peer = PeerAs<ItemsPeer>()) peer->ItemIndexChanged();
}

void TListBox::SetItemHeight(int height) {
  if (itemHeight_ == height || height <= 0) return;
  itemHeight_ = height;
  if (auto* peer = PeerAs<ItemsPeer>()) peer->ItemsChanged();
}

void TListBox::SetBorderStyle(TBorderStyle style) {
  // Reduced to two styles before the comparison, so another style counts as bsSingle.
  style = style == bsNone ? bsNone : bsSingle;
  if (borderStyle_ == style) return;
  borderStyle_ = style;
  if (auto* peer = PeerAs<ListBoxPeer>()) peer->BorderStyleChanged();
}

void TListBox::NativeSelect(int index) {
  Dispatch([&] {
    if (!Enabled()) return;
    SetItemIndex(index);
    Click();
  });
}

}  // namespace ui
