#include "ui/Splitter.h"

#include <algorithm>

#include "ui/Backend.h"
#include "ui/Dispatch.h"

namespace ui {

TSplitter::TSplitter(TComponent* owner) : TControl(owner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
}

std::unique_ptr<ControlPeer> TSplitter::CreatePeer(Backend& backend) {
  return backend.CreateSplitterPeer(*this);
}

void TSplitter::SetBeveled(bool beveled) {
  if (beveled_ == beveled) return;
  beveled_ = beveled;
  if (auto* peer = PeerAs<ContainerPeer>()) peer->AppearanceChanged();
}

TControl* TSplitter::ResizedControl() const {
  TWinControl* parent = Parent();
  if (!parent || Align() == alNone || Align() == alClient) return nullptr;
  const TRect me = BoundsRect();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* sibling = parent->Controls(i);
    if (sibling == this || !sibling->Visible() || sibling->Align() != Align()) continue;
    const TRect other = sibling->BoundsRect();
    const bool touches = (Align() == alLeft && other.Right == me.Left) ||
                         (Align() == alRight && other.Left == me.Right) ||
                         (Align() == alTop && other.Bottom == me.Top) ||
                         (Align() == alBottom && other.Top == me.Bottom);
    if (touches) return sibling;
  }
  return nullptr;
}

void TSplitter::NativeBeginDrag() {
  Dispatch([&] {
    dragged_ = ResizedControl();
    moved_ = false;
    if (!dragged_) return;
    startSize_ = Vertical() ? dragged_->Width() : dragged_->Height();
    // What the client control (or the free space) can give away.
    startFree_ = 0;
    TWinControl* parent = Parent();
    bool hasClient = false;
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* sibling = parent->Controls(i);
      if (sibling->Visible() && sibling->Align() == alClient) {
        startFree_ = Vertical() ? sibling->Width() : sibling->Height();
        hasClient = true;
        break;
      }
    }
    if (!hasClient) {
      const TRect space = parent->AlignRect();
      int used = 0;
      for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* sibling = parent->Controls(i);
        if (!sibling->Visible()) continue;
        if (Vertical() && (sibling->Align() == alLeft || sibling->Align() == alRight)) {
          used += sibling->Width();
        } else if (!Vertical() && (sibling->Align() == alTop || sibling->Align() == alBottom)) {
          used += sibling->Height();
        }
      }
      startFree_ = (Vertical() ? space.Width() : space.Height()) - used;
    }
  });
}

void TSplitter::NativeDrag(int offset) {
  Dispatch([&] {
    if (!dragged_) return;
    const bool grows = Align() == alLeft || Align() == alTop;
    int size = startSize_ + (grows ? offset : -offset);
    const int largest = startSize_ + startFree_ - minSize_;
    size = std::min(size, largest);
    size = std::max(size, minSize_);
    const int current = Vertical() ? dragged_->Width() : dragged_->Height();
    if (size == current) return;
    moved_ = true;
    if (Vertical()) {
      dragged_->SetWidth(size);
    } else {
      dragged_->SetHeight(size);
    }
  });
}

void TSplitter::NativeEndDrag() {
  Dispatch([&] {
    const bool moved = moved_;
    dragged_ = nullptr;
    moved_ = false;
    if (moved) RaiseEvent(OnMoved, this);
  });
}

}  // namespace ui
