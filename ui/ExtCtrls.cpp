#include "ui/ExtCtrls.h"

#include "ui/Backend.h"
#include "ui/Dispatch.h"

namespace ui {

TPanel::TPanel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

std::unique_ptr<ControlPeer> TPanel::CreatePeer(Backend& backend) {
  return backend.CreatePanelPeer(*this);
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
  if (bevelOuter_ == bevel) return;
  bevelOuter_ = bevel;
  if (auto* peer = PeerAs<ContainerPeer>()) peer->AppearanceChanged();
  Realign();
}

TRect TPanel::AlignRect() const {
  const int inset = bevelOuter_ == bvNone ? 0 : 1;
  TRect rect{inset, inset, ClientWidth() - inset, ClientHeight() - inset};
  if (rect.Right < rect.Left) rect.Right = rect.Left;
  if (rect.Bottom < rect.Top) rect.Bottom = rect.Top;
  return rect;
}

TBevel::TBevel(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 50, 50); }

std::unique_ptr<ControlPeer> TBevel::CreatePeer(Backend& backend) {
  return backend.CreateBevelPeer(*this);
}

void TBevel::SetShape(TBevelShape shape) {
  if (shape_ == shape) return;
  shape_ = shape;
  if (auto* peer = PeerAs<ContainerPeer>()) peer->AppearanceChanged();
}

void TBevel::SetStyle(TBevelStyle style) {
  if (style_ == style) return;
  style_ = style;
  if (auto* peer = PeerAs<ContainerPeer>()) peer->AppearanceChanged();
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  peer_ = CurrentBackend().CreateTimerPeer(*this);
  peer_->Changed();
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

void TTimer::SetInterval(int milliseconds) {
  if (interval_ == milliseconds) return;
  interval_ = milliseconds;
  Changed();
}

void TTimer::Changed() {
  if (peer_) peer_->Changed();
}

void TTimer::NativeTimer() {
  Dispatch([&] {
    if (Active()) RaiseEvent(OnTimer, this);
  });
}

}  // namespace ui
