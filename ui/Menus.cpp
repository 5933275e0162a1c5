#include "ui/Menus.h"

#include <algorithm>

#include "ui/Backend.h"
#include "ui/Controls.h"
#include "ui/Dispatch.h"
#include "ui/Exception.h"
#include "ui/Forms.h"

namespace ui {

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  SetAction(nullptr);
  while (!items_.empty()) items_.back()->Free();
  if (parent_) parent_->Remove(this);
}

void TMenuItem::Changed() {
  if (TMenu* menu = Menu()) menu->ItemsChanged();
}

void TMenuItem::SetCaption(const std::string& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Changed();
}

void TMenuItem::SetHint(const std::string& hint) { hint_ = hint; }

void TMenuItem::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Changed();
}

void TMenuItem::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

void TMenuItem::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
  if (shortCut_ == shortCut) return;
  shortCut_ = shortCut;
  Changed();
}

void TMenuItem::SetImageIndex(int index) {
  if (imageIndex_ == index) return;
  imageIndex_ = index;
  Changed();
}

void TMenuItem::SetAction(TAction* action) {
  if (action_ == action) return;
  if (action_) action_->RemoveClient(this);
  action_ = action;
  if (action_) {
    action_->AddClient(this);
    ActionChanged();
  }
}

void TMenuItem::ActionChanged() {
  caption_ = action_->Caption();
  hint_ = action_->Hint();
  shortCut_ = action_->ShortCut();
  imageIndex_ = action_->ImageIndex();
  enabled_ = action_->Enabled();
  checked_ = action_->Checked();
  visible_ = action_->Visible();
  Changed();
}

void TMenuItem::ActionDestroyed() { action_ = nullptr; }

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  for (TMenuItem* up = this; up; up = up->parent_) {
    if (up == item) throw Exception("A menu item cannot hold itself");
  }
  if (item->parent_) item->parent_->Remove(item);
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  const auto found = std::find(items_.begin(), items_.end(), item);
  if (found == items_.end()) return;
  items_.erase(found);
  item->parent_ = nullptr;
  Changed();
}

int TMenuItem::MenuIndex() const {
  if (!parent_) return -1;
  const auto& siblings = parent_->items_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

TMenu* TMenuItem::Menu() const {
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  return root->menu_;
}

void TMenuItem::Click() {
  if (BeingDestroyed()) return;
  if (autoCheck_) SetChecked(!checked_);
  if (OnClick) {
    OnClick(this);
  } else if (action_) {
    action_->Execute();
  }
}

void TMenuItem::NativeClick() {
  Dispatch([&] {
    if (enabled_ && !IsLine()) Click();
  });
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) const {
  for (TMenuItem* item : items_) {
    if (!item->visible_) continue;
    if (item->shortCut_ == shortCut && !item->IsLine()) return item->enabled_ ? item : nullptr;
    if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
  }
  return nullptr;
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) {
  items_->menu_ = this;
}

TMenu::~TMenu() {
  SetImages(nullptr);
  // The items go first, while the peer can still be told.
  FreeAndNil(items_);
  peer_.reset();
}

void TMenu::CreatePeer() { peer_ = CurrentBackend().CreateMenuPeer(*this); }

void TMenu::SetImages(TImageList* images) {
  if (images_ == images) return;
  if (images_) images_->RemoveClient(this);
  images_ = images;
  if (images_) images_->AddClient(this);
  ItemsChanged();
}

void TMenu::ImagesDestroyed() {
  images_ = nullptr;
  ItemsChanged();
}

void TMenu::ItemsChanged() {
  if (peer_ && items_ && !Destroying()) peer_->ItemsChanged();
}

bool TMenu::IsShortCut(TShortCut shortCut) {
  if (shortCut == 0 || !items_) return false;
  TMenuItem* item = items_->FindShortCut(shortCut);
  if (!item) return false;
  item->Click();
  return true;
}

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) { CreatePeer(); }

TMainMenu::~TMainMenu() {
  if (form_ && form_->Menu() == this) form_->SetMenu(nullptr);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) { CreatePeer(); }

TPopupMenu::~TPopupMenu() {
  for (TControl* user : users_) user->popupMenu_ = nullptr;
}

void TPopupMenu::Popup(int x, int y) {
  popupX_ = x;
  popupY_ = y;
  RaiseEvent(OnPopup, this);
  if (Peer()) Peer()->Popup(x, y);
}

}  // namespace ui
