#pragma once
// A list box: rows of text, one selected.
#include "ui/Controls.h"
#include "ui/Strings.h"

namespace ui {

class TListBox : public TControl {
 public:
  explicit TListBox(TComponent* owner);
  TStrings& Items() { return items_; }
  const TStrings& Items() const { return items_; }
  // -1 when no row is selected. Setting it raises nothing; an index outside
  // the rows selects none.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  // The height of a row, in 96-DPI pixels.
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int height);
  // bsSingle (the default) draws the sunken edge; bsNone shows the rows
  // flat on the parent.
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);

  // The user picked row `index` (with the mouse or the keyboard): the row is
  // selected and OnClick raised.
  void NativeSelect(int index);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;

 private:
  void ItemsChanged(TStrings::Change change, int index);
  TStrings items_;
  int itemIndex_ = -1;
  int itemHeight_ = 13;
  TBorderStyle borderStyle_ = bsSingle;
};

}  // namespace ui
