#include "ui/ActnList.h"

#include <algorithm>

#include "ui/Forms.h"

namespace ui {

std::string ShortCutToText(TShortCut shortCut) {
  const TKey key = shortCut & 0xFF;
  std::string name;
  if (key >= vkF1 && key <= vkF1 + 23) {
    name = "F";
    name += std::to_string(key - vkF1 + 1);
  } else if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
    name = std::string(1, static_cast<char>(key));
  } else {
    switch (key) {
      case vkEscape:
        name = "Esc";
        break;
      case vkReturn:
        name = "Enter";
        break;
      case vkDelete:
        name = "Del";
        break;
      case vkBack:
        name = "BkSp";
        break;
      case vkTab:
        name = "Tab";
        break;
      case vkSpace:
        name = "Space";
        break;
      case 0x2D:
        name = "Ins";
        break;
      default:
        return {};
    }
  }
  std::string prefix;
  if (shortCut & scShift) prefix += "Shift+";
  if (shortCut & scCtrl) prefix += "Ctrl+";
  if (shortCut & scAlt) prefix += "Alt+";
  return prefix + name;
}

TAction::TAction(TComponent* owner) : TComponent(owner) {}

TAction::~TAction() {
  SetActionList(nullptr);
  const auto clients = clients_;
  for (ActionClient* client : clients) client->ActionDestroyed();
}

void TAction::SetActionList(TActionList* list) {
  if (actionList_ == list) return;
  if (actionList_) std::erase(actionList_->actions_, this);
  actionList_ = list;
  if (actionList_) actionList_->actions_.push_back(this);
  Changed();
}

void TAction::SetCaption(const std::string& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Changed();
}

void TAction::SetHint(const std::string& hint) {
  if (hint_ == hint) return;
  hint_ = hint;
  Changed();
}

void TAction::SetShortCut(TShortCut shortCut) {
  if (shortCut_ == shortCut) return;
  shortCut_ = shortCut;
  Changed();
}

void TAction::SetImageIndex(int index) {
  if (imageIndex_ == index) return;
  imageIndex_ = index;
  Changed();
}

void TAction::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

void TAction::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Changed();
}

void TAction::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Changed();
}

bool TAction::Execute() {
  if (!enabled_ || !OnExecute || BeingDestroyed()) return false;
  OnExecute(this);
  return true;
}

void TAction::AddClient(ActionClient* client) {
  if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) {
    clients_.push_back(client);
  }
}

void TAction::RemoveClient(ActionClient* client) { std::erase(clients_, client); }

void TAction::Changed() {
  // A client's update may bind or unbind others: walk a copy.
  const auto clients = clients_;
  for (ActionClient* client : clients) {
    if (std::find(clients_.begin(), clients_.end(), client) != clients_.end()) {
      client->ActionChanged();
    }
  }
}

TActionList::TActionList(TComponent* owner) : TComponent(owner) {
  for (TComponent* up = owner; up; up = up->Owner()) {
    if (auto* form = dynamic_cast<TForm*>(up)) {
      form_ = form;
      break;
    }
  }
  if (form_) {
    form_->AddShortCutHandler(this, [this](TShortCut shortCut) { return IsShortCut(shortCut); });
  }
}

TActionList::~TActionList() {
  if (form_) form_->RemoveShortCutHandler(this);
  SetImages(nullptr);
  const auto actions = actions_;
  for (TAction* action : actions) action->SetActionList(nullptr);
}

TAction* TActionList::Add(const std::string& name) {
  auto* action = new TAction(Owner() ? Owner() : this);
  action->SetName(name);
  action->SetActionList(this);
  return action;
}

void TActionList::SetImages(TImageList* images) {
  if (images_ == images) return;
  if (images_) images_->RemoveClient(this);
  images_ = images;
  if (images_) images_->AddClient(this);
  ImagesChanged();
}

void TActionList::ImagesChanged() {
  const auto actions = actions_;
  for (TAction* action : actions) action->Changed();
}

void TActionList::ImagesDestroyed() {
  images_ = nullptr;
  ImagesChanged();
}

bool TActionList::IsShortCut(TShortCut shortCut) {
  if (shortCut == 0) return false;
  const auto actions = actions_;
  for (TAction* action : actions) {
    if (action->ShortCut() != shortCut || !action->Visible()) continue;
    // A disabled action leaves the key to the control.
    if (!action->Enabled()) return false;
    action->Execute();
    return true;
  }
  return false;
}

}  // namespace ui
