#include "ui/ComboBox.h"

#include <string>

#include "ui/headless/ListActions.h"
#include "ui/headless/Peer.h"

namespace ui::headless {

namespace {

// The list opens and closes with the keys of the system's combo box.
class ComboBoxPeerImpl : public Peer<ItemsPeer>, public KeyTaker {
 public:
  ComboBoxPeerImpl(HeadlessBackend& backend, TComboBox& comboBox)
      : Peer(backend, comboBox), comboBox_(comboBox) {}
  void ItemsChanged() override {}
  void ItemIndexChanged() override {}
  void KeyDown(TKey key, TShiftState shift) override {
    const bool alt = (shift & ssAlt) != 0;
    if ((key == vkF4 && !alt) || (alt && (key == vkUp || key == vkDown))) {
      comboBox_.NativeDroppedDown(!comboBox_.DroppedDown());
    } else if (comboBox_.DroppedDown() && (key == vkEscape || key == vkReturn)) {
      comboBox_.NativeDroppedDown(false);
    }
  }

 private:
  TComboBox& comboBox_;
};

}  // namespace

std::unique_ptr<ItemsPeer> HeadlessBackend::CreateComboBoxPeer(TComboBox& comboBox) {
  return std::make_unique<ComboBoxPeerImpl>(*this, comboBox);
}

void PickItem(TComboBox& comboBox, int index) {
  comboBox.NativeSelect(index);
  AfterUserAction();
}

void ReplaceText(TComboBox& comboBox, const std::string& text) {
  comboBox.NativeEditChange(text);
  AfterUserAction();
}

void TypeText(TComboBox& comboBox, std::string_view typed) {
  std::string text = comboBox.Text();
  for (std::size_t i = 0; i < typed.size(); ++i) {
    text += typed[i];
    // One change per character, not per byte of one.
    if (i + 1 < typed.size() && (static_cast<unsigned char>(typed[i + 1]) & 0xC0) == 0x80) continue;
    comboBox.NativeEditChange(text);
  }
  AfterUserAction();
}

}  // namespace ui::headless
