#pragma once
// The splitter: a bar between two aligned controls that the user drags to
// resize the control it is aligned against, live, keeping minimum sizes.
#include <memory>

#include "ui/Controls.h"

namespace ui {

class TSplitter : public TControl {
 public:
  // Aligned left and 3 pixels wide, as splitters usually are.
  explicit TSplitter(TComponent* owner);

  // The smallest size of the resized control and of the client control
  // beside it.
  int MinSize() const { return minSize_; }
  void SetMinSize(int minSize) { minSize_ = minSize; }
  // Drawn with a raised edge.
  bool Beveled() const { return beveled_; }
  void SetBeveled(bool beveled);
  // True for a splitter between controls side by side (aligned left or right).
  bool Vertical() const { return Align() == alLeft || Align() == alRight; }

  // The visible sibling aligned the same way that touches the splitter's
  // near side (for a left splitter: on its left); null when none.
  TControl* ResizedControl() const;

  // Raised once at the end of a drag that moved the splitter.
  TNotifyEvent OnMoved;

  // The user's drag: `offset` is how far the mouse has moved since the
  // press, in 96-DPI pixels, right or down positive.
  void NativeBeginDrag();
  void NativeDrag(int offset);
  void NativeEndDrag();

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;

 private:
  int minSize_ = 30;
  bool beveled_ = false;
  TControl* dragged_ = nullptr;
  int startSize_ = 0;
  int startFree_ = 0;
  bool moved_ = false;
};

}  // namespace ui
