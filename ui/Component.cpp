#include "ui/Component.h"

#include <algorithm>

#include "platform/Text.h"

namespace ui {

TShortCut ShortCut(TKey key, TShiftState shift) {
  TShortCut result = key & 0xFF;
  if (shift & ssShift) result |= scShift;
  if (shift & ssCtrl) result |= scCtrl;
  if (shift & ssAlt) result |= scAlt;
  return result;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  DestroyComponents();
  if (owner_) owner_->Remove(this);
}

void TComponent::BeforeDestruction() {}

bool TComponent::BeingDestroyed() const {
  for (const TComponent* up = this; up; up = up->owner_) {
    if (up->destroying_) return true;
  }
  return false;
}

void TComponent::Free() {
  if (!destroying_) {
    destroying_ = true;
    BeforeDestruction();
  }
  delete this;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) components_.back()->Free();
}

void TComponent::Remove(TComponent* component) {
  auto found = std::find(components_.begin(), components_.end(), component);
  if (found != components_.end()) components_.erase(found);
  component->owner_ = nullptr;
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  for (TComponent* component : components_) {
    if (text::SameTextAscii(component->Name(), name)) return component;
  }
  return nullptr;
}

}  // namespace ui
