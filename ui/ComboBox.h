#pragma once
// A combo box: an edit field or a fixed choice over a dropped-down list.
#include "ui/Controls.h"
#include "ui/Strings.h"

namespace ui {

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TControl {
 public:
  explicit TComboBox(TComponent* owner);
  // csDropDown: the box can be typed in; csDropDownList: only picked from.
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style);
  TStrings& Items() { return items_; }
  const TStrings& Items() const { return items_; }
  // The item last picked or set, -1 for none; typing in the box clears it.
  // Setting it shows the item's text and raises nothing.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  // Rows of the dropped-down list before it scrolls.
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int count);
  // The user has opened the list and not closed it yet.
  bool DroppedDown() const { return droppedDown_; }
  // An open list takes every key but Tab: Esc and Enter close the list, not
  // the dialog.
  bool WantsKey(TKey key, TShiftState shift) const override;

  // Text from code (SetText) raises nothing, as the classic library's combo
  // box; it selects the item of that text in a drop-down list.
  TNotifyEvent OnChange;

  // The user picked an item: ItemIndex and Text follow, then OnClick and OnChange.
  void NativeSelect(int index);
  // The user typed: the text changes, no item stays selected, OnChange.
  void NativeEditChange(const std::string& text);
  // The list opened (true) or closed.
  void NativeDroppedDown(bool dropped);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;
  void TextChanged() override;

 private:
  void ItemsChanged(TStrings::Change change, int index);
  void ShowItemText();
  TStrings items_;
  TComboBoxStyle style_ = csDropDown;
  int itemIndex_ = -1;
  int dropDownCount_ = 8;
  bool droppedDown_ = false;
  // Set while the control itself changes the text.
  bool settingText_ = false;
};

}  // namespace ui
