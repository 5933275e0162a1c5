#include "ui/ComboBox.h"

#include "ui/Backend.h"
#include "ui/Dispatch.h"
#include "ui/Guards.h"
#include "ui/StdCtrls.h"

namespace ui {

TComboBox::TComboBox(TComponent* owner) : TControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 145, metrics::kEditHeight);
  items_.OnChanged = [this](TStrings::Change change, int index) { ItemsChanged(change, index); };
}

std::unique_ptr<ControlPeer> TComboBox::CreatePeer(Backend& backend) {
  return backend.CreateComboBoxPeer(*this);
}

void TComboBox::SetStyle(TComboBoxStyle style) {
  if (style_ == style) return;
  style_ = style;
  if (style_ == csDropDownList) ShowItemText();
  // The window's style is fixed at its creation; a new window has its list closed.
  droppedDown_ = false;
  if (HandleAllocated()) {
    DestroyHandle();
    CreateHandle();
  }
}

void TComboBox::ItemsChanged(TStrings::Change change, int index) {
  itemIndex_ = FollowChange(itemIndex_, change, index);
  if (auto* peer = PeerAs<ItemsPeer>()) peer->ItemsChanged();
  if (style_ == csDropDownList) ShowItemText();
}

void TComboBox::ShowItemText() {
  const FlagScope settingText(settingText_);
  SetText(itemIndex_ >= 0 ? items_[itemIndex_] : std::string());
}

void TComboBox::SetItemIndex(int index) {
  if (index < 0 || index >= items_.Count()) index = -1;
  // The box shows the item's text, or nothing for -1, whatever was typed.
  if (itemIndex_ == index && Text() == (index < 0 ? std::string() : items_[index])) return;
  itemIndex_ = index;
  ShowItemText();
  if (auto* peer = PeerAs<ItemsPeer>()) peer->ItemIndexChanged();
}

void TComboBox::SetDropDownCount(int count) {
  if (dropDownCount_ == count || count <= 0) return;
  dropDownCount_ = count;
  if (ControlPeer* peer = Peer()) peer->BoundsChanged();
}

void TComboBox::TextChanged() {
  if (settingText_) return;
  if (style_ == csDropDownList) {
    // Only the text of an item can show in a drop-down list.
    itemIndex_ = items_.IndexOf(Text());
    if (itemIndex_ < 0 && !Text().empty()) ShowItemText();
    if (auto* peer = PeerAs<ItemsPeer>()) peer->ItemIndexChanged();
  } else if (itemIndex_ >= 0 && items_[itemIndex_] != Text()) {
    itemIndex_ = -1;
  }
}

void TComboBox::NativeSelect(int index) {
  Dispatch([&] {
    if (!Enabled() || index < 0 || index >= items_.Count()) return;
    itemIndex_ = index;
    {
      const FlagScope settingText(settingText_);
      SetText(items_[index]);
    }
    Click();
    RaiseEvent(OnChange, this);
  });
}

bool TComboBox::WantsKey(TKey key, TShiftState shift) const {
  if (droppedDown_ && key != vkTab) return true;
  if (style_ == csDropDown && IsEditUndo(key, shift)) return true;
  return TControl::WantsKey(key, shift);
}

// No handler runs: the state only decides where the next keys go.
void TComboBox::NativeDroppedDown(bool dropped) { droppedDown_ = dropped; }

void TComboBox::NativeEditChange(const std::string& text) {
  Dispatch([&] {
    if (!Enabled() || style_ == csDropDownList) return;
    itemIndex_ = -1;
    if (text == Text()) return;
    {
      const FlagScope settingText(settingText_);
      SetTextFromNative(text);
    }
    RaiseEvent(OnChange, this);
  });
}

}  // namespace ui
