#pragma once
// The mark around a control that the search led to: a frame of lines
// around it for a second, then gone, so the eye finds the place.
#include "ui/Controls.h"
#include "ui/ExtCtrls.h"

namespace app {

class TSettingMark : public ui::TComponent {
 public:
  // Owned by `owner` (the frame on show), drawn beside `control` in its parent.
  TSettingMark(ui::TComponent* owner, ui::TControl& control);
  static constexpr int kShownMilliseconds = 1000;
  static constexpr int kThickness = 2;
  bool Shown() const;

 private:
  ui::TBevel* lines_[4] = {};
  ui::TTimer* timer_ = nullptr;
};

}  // namespace app
