#include "external/ItemStack.h"

namespace external {
namespace {

constexpr int kItemSpacing = 4;
constexpr int kLabelSpacing = 2;
constexpr int kSeparatorHeight = 8;
constexpr int kMargin = 4;

}  // namespace

void ItemStack::Item(ui::TControl* control) {
  control->SetTop(top_);
  top_ += control->Height() + kItemSpacing;
}

void ItemStack::Title(ui::TControl* title) {
  title->SetTop(top_);
  top_ += title->Height() + kLabelSpacing;
}

void ItemStack::Separator() { top_ += kSeparatorHeight; }

ui::TLabel* ItemStack::NewLabel(const std::string& caption, const std::string& hint) {
  auto* label = new ui::TLabel(&frame_);
  label->SetParent(&frame_);
  // One line as wide as the frame gives it; a longer caption ends in "…".
  label->SetEndEllipsis(true);
  label->SetCaption(caption);
  label->SetShowHint(true);
  label->SetHint(hint);
  return label;
}

ui::TCheckBox* ItemStack::NewCheckBox(const std::string& caption, const std::string& hint) {
  auto* box = new ui::TCheckBox(&frame_);
  box->SetParent(&frame_);
  box->SetCaption(caption);
  box->SetShowHint(true);
  box->SetHint(hint);
  return box;
}

ui::TEdit* ItemStack::NewEdit(const std::string& text) {
  auto* edit = new ui::TEdit(&frame_);
  edit->SetParent(&frame_);
  edit->SetText(text);
  return edit;
}

void FitItemsToWidth(ui::TFrame& frame, int width) {
  // Each item's window moves once, not once for the place and again for the width.
  frame.DisableAlign();
  for (int i = 0; i < frame.ControlCount(); ++i) {
    ui::TControl* control = frame.Controls(i);
    if (control->Align() == ui::alClient) break;
    control->SetLeft(kMargin);
    control->SetWidth(width - 2 * kMargin);
  }
  frame.EnableAlign();
}

}  // namespace external
