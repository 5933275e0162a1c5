#pragma once
// Panels, bevels and timers.
#include <memory>

#include "ui/Controls.h"

namespace ui {

class TimerPeer;

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);
  // No bevel unless set; a bevel takes one pixel from the aligned space.
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut bevel);
  TRect AlignRect() const override;

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;

 private:
  TBevelCut bevelOuter_ = bvNone;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

// A drawn frame or line; it never takes the focus or the mouse.
class TBevel : public TControl {
 public:
  explicit TBevel(TComponent* owner);
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape shape);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle style);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }  // milliseconds
  void SetInterval(int milliseconds);
  // The countdown restarts at every change of Enabled or Interval.
  bool Active() const { return enabled_ && interval_ > 0; }

  // Raised every Interval while Enabled.
  TNotifyEvent OnTimer;

  // The backend's countdown ran out.
  void NativeTimer();

 private:
  void Changed();
  std::unique_ptr<TimerPeer> peer_;
  bool enabled_ = true;
  int interval_ = 1000;
};

}  // namespace ui
