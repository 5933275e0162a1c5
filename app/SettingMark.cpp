#include "app/SettingMark.h"

namespace app {

TSettingMark::TSettingMark(ui::TComponent* owner, ui::TControl& control) : TComponent(owner) {
  SetName("SettingMark");
  const int left = control.Left() - kThickness;
  const int top = control.Top() - kThickness;
  const int width = control.Width() + 2 * kThickness;
  const int height = control.Height() + 2 * kThickness;
  // Outside the control, in the spacing between items, so that nothing of
  // it is covered.
  const struct {
    ui::TBevelShape shape;
    int left, top, width, height;
  } lines[] = {
      {ui::bsTopLine, left, top, width, kThickness},
      {ui::bsBottomLine, left, top + height - kThickness, width, kThickness},
      {ui::bsLeftLine, left, top, kThickness, height},
      {ui::bsRightLine, left + width - kThickness, top, kThickness, height},
  };
  for (int i = 0; i < 4; ++i) {
    auto* line = new ui::TBevel(this);
    line->SetShape(lines[i].shape);
    line->SetStyle(ui::bsRaised);
    line->SetBounds(lines[i].left, lines[i].top, lines[i].width, lines[i].height);
    line->SetParent(control.Parent());
    lines_[i] = line;
  }
  timer_ = new ui::TTimer(this);
  timer_->SetInterval(kShownMilliseconds);
  // Hidden, not freed: a component must not free itself inside its own event.
  timer_->OnTimer = [this](ui::TObject*) {
    timer_->SetEnabled(false);
    for (ui::TBevel* line : lines_) line->SetVisible(false);
  };
  timer_->SetEnabled(true);
}

bool TSettingMark::Shown() const { return lines_[0]->Visible(); }

}  // namespace app
