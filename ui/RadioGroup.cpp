#include "ui/RadioGroup.h"

#include <algorithm>

namespace ui {

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner) { SetTabStop(false); }

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
  DisableAlign();
  const auto old = buttons_;
  buttons_.clear();
  for (TRadioButton* button : old) button->Free();
  items_ = items;
  itemIndex_ = -1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto* button = new TRadioButton(this);
    button->SetCaption(items_[i]);
    button->SetParent(this);
    const int index = static_cast<int>(i);
    button->OnClick = [this, index](TObject*) { ButtonClicked(index); };
    buttons_.push_back(button);
  }
  // Without a checked button the first one takes the Tab key.
  if (!buttons_.empty()) buttons_.front()->SetTabStop(true);
  EnableAlign();
  ArrangeButtons();
}

void TRadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(buttons_.size())) index = -1;
  if (index == itemIndex_) return;
  if (index < 0) {
    for (TRadioButton* button : buttons_) button->SetChecked(false);
    itemIndex_ = -1;
    if (!buttons_.empty()) buttons_.front()->SetTabStop(true);
    return;
  }
  // The button's click comes back through ButtonClicked.
  buttons_[static_cast<std::size_t>(index)]->SetChecked(true);
}

void TRadioGroup::ButtonClicked(int index) {
  if (!buttons_[static_cast<std::size_t>(index)]->Checked()) return;
  for (TRadioButton* button : buttons_) button->SetTabStop(button->Checked());
  itemIndex_ = index;
  Click();
}

void TRadioGroup::SetColumns(int columns) {
  columns = std::max(columns, 1);
  if (columns_ == columns) return;
  columns_ = columns;
  ArrangeButtons();
}

void TRadioGroup::SizeChanged() {
  ArrangeButtons();
  TGroupBox::SizeChanged();
}

void TRadioGroup::ArrangeButtons() {
  if (buttons_.empty()) return;
  const TRect area = AlignRect();
  const int count = static_cast<int>(buttons_.size());
  const int rows = (count + columns_ - 1) / columns_;
  const int left = area.Left + 6;
  const int columnWidth = std::max(0, (area.Width() - 8) / columns_);
  const int rowHeight = std::max(metrics::kCheckBoxHeight, area.Height() / rows);
  for (int i = 0; i < count; ++i) {
    // Items run down the first column, then down the next.
    const int column = i / rows, row = i % rows;
    const int top = area.Top + row * rowHeight + (rowHeight - metrics::kCheckBoxHeight) / 2;
    buttons_[static_cast<std::size_t>(i)]->SetBounds(left + column * columnWidth, top,
                                                     columnWidth - 2, metrics::kCheckBoxHeight);
  }
}

}  // namespace ui
