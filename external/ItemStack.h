#pragma once
// The items of an external or plug-in frame stack from its top: each one
// below the one before, a title close above the control it names, a
// separator as a gap. Every item is a hinted control of the frame.
#include <string>

#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace external {

class ItemStack {
 public:
  explicit ItemStack(ui::TFrame& frame) : frame_(frame) {}
  ItemStack(const ItemStack&) = delete;
  ItemStack& operator=(const ItemStack&) = delete;

  // The first item's top.
  static constexpr int kFirstTop = 4;

  // Puts the control at the top; the next item comes below it.
  void Item(ui::TControl* control);
  // Puts a title at the top; the control it names comes close below.
  void Title(ui::TControl* title);
  void Separator();

  // A label on one line that ends in "…" when too long.
  ui::TLabel* NewLabel(const std::string& caption, const std::string& hint);
  // A check box with no state yet.
  ui::TCheckBox* NewCheckBox(const std::string& caption, const std::string& hint);
  ui::TEdit* NewEdit(const std::string& text);

 private:
  ui::TFrame& frame_;
  int top_ = kFirstTop;
};

// Every item before the first control that fills the frame keeps a margin
// on both sides of `width`, the frame's width less its scroll bar.
void FitItemsToWidth(ui::TFrame& frame, int width);

}  // namespace external
