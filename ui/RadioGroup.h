#pragma once
// The radio group: a group box whose items are radio buttons laid out in
// columns; ItemIndex says which one is checked.
#include <string>
#include <vector>

#include "ui/StdCtrls.h"

namespace ui {

class TRadioGroup : public TGroupBox {
 public:
  explicit TRadioGroup(TComponent* owner);

  const std::vector<std::string>& Items() const { return items_; }
  // New buttons, none checked.
  void SetItems(const std::vector<std::string>& items);
  // -1 when none is checked. A change checks the button and raises OnClick,
  // as the user's click on it does; -1 unchecks all and raises nothing.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  int Columns() const { return columns_; }
  void SetColumns(int columns);
  // The radio button of an item, for the backends and the tests.
  TRadioButton* Buttons(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

 protected:
  void SizeChanged() override;

 private:
  void ButtonClicked(int index);
  void ArrangeButtons();

  std::vector<std::string> items_;
  std::vector<TRadioButton*> buttons_;
  int itemIndex_ = -1;
  int columns_ = 1;
};

}  // namespace ui
