#include "ui/SpeedButton.h"

#include "ui/Backend.h"

namespace ui {

TSpeedButton::TSpeedButton(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 23, 22); }

TSpeedButton::~TSpeedButton() {
  SetAction(nullptr);
  SetImages(nullptr);
}

std::unique_ptr<ControlPeer> TSpeedButton::CreatePeer(Backend& backend) {
  return backend.CreateSpeedButtonPeer(*this);
}

void TSpeedButton::AppearanceChanged() {
  if (auto* peer = PeerAs<ContainerPeer>()) peer->AppearanceChanged();
}

void TSpeedButton::SetFlat(bool flat) {
  if (flat_ == flat) return;
  flat_ = flat;
  AppearanceChanged();
}

void TSpeedButton::SetImages(TImageList* images) {
  if (images_ == images) return;
  if (images_) images_->RemoveClient(this);
  images_ = images;
  if (images_) images_->AddClient(this);
  AppearanceChanged();
}

void TSpeedButton::SetImageIndex(int index) {
  if (imageIndex_ == index) return;
  imageIndex_ = index;
  AppearanceChanged();
}

void TSpeedButton::SetAction(TAction* action) {
  if (action_ == action) return;
  if (action_) action_->RemoveClient(this);
  action_ = action;
  if (action_) {
    action_->AddClient(this);
    ActionChanged();
  }
}

void TSpeedButton::ActionChanged() {
  SetCaption(action_->Caption());
  SetHint(action_->Hint());
  SetEnabled(action_->Enabled());
  SetVisible(action_->Visible());
  if (TActionList* list = action_->ActionList(); list && list->Images()) SetImages(list->Images());
  SetImageIndex(action_->ImageIndex());
}

void TSpeedButton::ActionDestroyed() { action_ = nullptr; }

void TSpeedButton::ImagesChanged() { AppearanceChanged(); }

void TSpeedButton::ImagesDestroyed() {
  images_ = nullptr;
  AppearanceChanged();
}

void TSpeedButton::Click() {
  if (BeingDestroyed()) return;
  if (OnClick) {
    OnClick(this);
  } else if (action_) {
    action_->Execute();
  }
}

}  // namespace ui
