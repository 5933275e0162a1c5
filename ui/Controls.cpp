#include "ui/Controls.h"

#include <algorithm>

#include "ui/Backend.h"
#include "ui/Dispatch.h"
#include "ui/Exception.h"
#include "ui/Forms.h"
#include "ui/Menus.h"

namespace ui {

void TFont::SetName(std::string name) {
  own_ |= kName;
  if (name_ == name) return;
  name_ = std::move(name);
  Changed();
}

void TFont::SetSize(int points) {
  own_ |= kSize;
  if (size_ == points) return;
  size_ = points;
  Changed();
}

void TFont::SetBold(bool bold) {
  own_ |= kBold;
  if (bold_ == bold) return;
  bold_ = bold;
  Changed();
}

void TFont::SetUnderline(bool underline) {
  own_ |= kUnderline;
  if (underline_ == underline) return;
  underline_ = underline;
  Changed();
}

void TFont::SetColor(TColor color) {
  own_ |= kColor;
  if (color_ == color) return;
  color_ = color;
  Changed();
}

void TFont::Assign(const TFont& other) {
  own_ = kAllAttributes;
  if (SameAs(other)) return;
  name_ = other.name_;
  size_ = other.size_;
  bold_ = other.bold_;
  underline_ = other.underline_;
  color_ = other.color_;
  Changed();
}

bool TFont::SameAs(const TFont& other) const {
  return name_ == other.name_ && size_ == other.size_ && bold_ == other.bold_ &&
         underline_ == other.underline_ && color_ == other.color_;
}

void TFont::Changed() {
  if (control_) control_->FontChanged();
}

bool TFont::Inherit(const TFont& parent) {
  bool changed = false;
  const auto take = [&](unsigned attribute, auto& mine, const auto& theirs) {
    if ((own_ & attribute) || mine == theirs) return;
    mine = theirs;
    changed = true;
  };
  take(kName, name_, parent.name_);
  take(kSize, size_, parent.size_);
  take(kBold, bold_, parent.bold_);
  take(kUnderline, underline_, parent.underline_);
  take(kColor, color_, parent.color_);
  return changed;
}

TControl::TControl(TComponent* owner) : TComponent(owner) { font_.control_ = this; }

TControl::~TControl() {
  SetPopupMenu(nullptr);
  if (TForm* form = ParentForm(); form && form != this) form->ControlDestroyed(this);
  DestroyHandle();
  RemoveFromParent();
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
  if (popupMenu_ == menu) return;
  if (popupMenu_) std::erase(popupMenu_->users_, this);
  popupMenu_ = menu;
  if (popupMenu_) popupMenu_->users_.push_back(this);
}

bool TControl::NativeContextMenu(int x, int y) {
  if (!popupMenu_) return false;
  Dispatch([&] {
    if (popupMenu_) popupMenu_->Popup(x, y);
  });
  return true;
}

void TControl::RemoveFromParent() {
  if (!parent_) return;
  TWinControl* parent = parent_;
  parent->RemoveControl(this);
  parent_ = nullptr;
  if (align_ != alNone) parent->Realign();
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  for (TControl* up = parent; up; up = up->parent_) {
    if (up == this) throw Exception("A control cannot be its own parent");
  }
  if (parent_) {
    if (TForm* form = ParentForm()) form->ControlDestroyed(this);
    DestroyHandle();
    RemoveFromParent();
  }
  if (!parent) return;
  parent_ = parent;
  parent->InsertControl(this);
  ApplyParentFont();
  if (parentShowHint_) ApplyShowHint(parent->showHint_);
  UpdateAnchorMargins();
  // Laid out first: the windows of the control and of its children are
  // then made in their places, not made and moved.
  if (align_ != alNone) parent->Realign();
  if (parent->HandleAllocated()) CreateHandle();
}

TForm* TControl::ParentForm() const {
  const TControl* top = this;
  while (top->parent_) top = top->parent_;
  return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

void* TControl::ParentFormHandle() const {
  const TForm* form = ParentForm();
  return form && form->Peer() ? form->Peer()->NativeHandle() : nullptr;
}

void TControl::CreateHandle() {
  if (peer_) return;
  boundsPending_ = false;
  peer_ = CreatePeer(CurrentBackend());
  CreateChildHandles();
}

void TControl::DestroyHandle() {
  if (auto* container = dynamic_cast<TWinControl*>(this)) {
    for (TControl* child : container->controls_) child->DestroyHandle();
  }
  peer_.reset();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  ApplyBounds({left, top, left + std::max(width, 0), top + std::max(height, 0)}, Origin::Program);
}

void TControl::NativeBoundsChanged(const TRect& bounds) {
  Dispatch([&] { ApplyBounds(bounds, Origin::Native); });
}

void TControl::ApplyBounds(TRect bounds, Origin origin) {
  bounds.Right = std::max(bounds.Right, bounds.Left);
  bounds.Bottom = std::max(bounds.Bottom, bounds.Top);
  if (bounds == bounds_) {
    if (origin == Origin::Program) UpdateAnchorMargins();
    return;
  }
  const bool sized = bounds.Width() != bounds_.Width() || bounds.Height() != bounds_.Height();
  bounds_ = bounds;
  if (origin == Origin::Program) UpdateAnchorMargins();
  if (peer_ && origin != Origin::Native) SyncPeerBounds();
  if (sized) SizeChanged();
  if (parent_) parent_->ControlsChanged();
  if (origin != Origin::Layout) RequestParentRealign();
}

void TControl::SyncPeerBounds() {
  if (parent_ && parent_->alignLock_ > 0) {
    boundsPending_ = true;
    return;
  }
  boundsPending_ = false;
  peer_->BoundsChanged();
}

void TControl::AutoSizeTo(const TRect& bounds) { ApplyBounds(bounds, Origin::Program); }

void TControl::UpdateAnchorMargins() {
  if (!parent_) return;
  rightMargin_ = parent_->ClientWidth() - bounds_.Right;
  bottomMargin_ = parent_->ClientHeight() - bounds_.Bottom;
}

void TControl::RequestParentRealign() {
  if (parent_ && align_ != alNone) parent_->Realign();
}

int TControl::ClientWidth() const {
  const TRect insets = NonClientInsets();
  return std::max(0, Width() - insets.Left - insets.Right);
}

int TControl::ClientHeight() const {
  const TRect insets = NonClientInsets();
  return std::max(0, Height() - insets.Top - insets.Bottom);
}

void TControl::SetClientWidth(int width) {
  const TRect insets = NonClientInsets();
  SetWidth(width + insets.Left + insets.Right);
}

void TControl::SetClientHeight(int height) {
  const TRect insets = NonClientInsets();
  SetHeight(height + insets.Top + insets.Bottom);
}

void TControl::SetAlign(TAlign align) {
  if (align_ == align) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

void TControl::SetAnchors(TAnchors anchors) {
  anchors_ = anchors;
  UpdateAnchorMargins();
}

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  VisibleChanged();
  if (peer_) peer_->VisibleChanged();
  if (parent_) parent_->ControlsChanged();
  if (parent_ && align_ != alNone) parent_->Realign();
}

bool TControl::Showing() const {
  for (const TControl* control = this; control; control = control->parent_) {
    if (!control->visible_) return false;
  }
  return true;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (peer_) peer_->EnabledChanged();
}

void TControl::SetText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  if (peer_) peer_->TextChanged();
  AdjustSize();
  TextChanged();
}

void TControl::SetTextFromNative(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  AdjustSize();
  TextChanged();
}

void TControl::SetHint(const std::string& hint) {
  if (hint_ == hint) return;
  hint_ = hint;
  if (peer_) peer_->HintChanged();
  HintChanged();
}

void TControl::SetShowHint(bool show) {
  parentShowHint_ = false;
  ApplyShowHint(show);
}

void TControl::SetParentShowHint(bool parentShowHint) {
  parentShowHint_ = parentShowHint;
  if (parentShowHint_ && parent_) ApplyShowHint(parent_->showHint_);
}

void TControl::ApplyShowHint(bool show) {
  if (showHint_ == show) return;
  showHint_ = show;
  if (peer_) peer_->HintChanged();
  HintChanged();
  if (auto* container = dynamic_cast<TWinControl*>(this)) {
    for (int i = 0; i < container->ControlCount(); ++i) {
      TControl* child = container->Controls(i);
      if (child->parentShowHint_) child->ApplyShowHint(show);
    }
  }
}

void TControl::SetParentFont(bool parentFont) {
  font_.own_ = parentFont ? 0 : TFont::kAllAttributes;
  ApplyParentFont();
}

void TControl::ApplyParentFont() {
  if (parent_ && font_.Inherit(parent_->font_)) FontChanged();
}

void TControl::FontChanged() {
  if (peer_) peer_->FontChanged();
  AdjustSize();
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor_ == cursor) return;
  cursor_ = cursor;
  if (peer_) peer_->CursorChanged();
}

bool TControl::CanFocus() const {
  if (!peer_) return false;
  for (const TControl* control = this; control; control = control->parent_) {
    if (!control->visible_ || !control->enabled_) return false;
  }
  return true;
}

bool TControl::Focused() const { return peer_ && peer_->Focused(); }

void TControl::SetFocus() {
  if (!CanFocus()) throw Exception("Cannot focus a disabled or invisible window");
  peer_->SetFocus();
}

void TControl::Click() { RaiseEvent(OnClick, this); }

void TControl::SizeChanged() { RaiseEvent(OnResize, this); }

bool TControl::BeingDestroyed() const {
  for (const TControl* up = this; up; up = up->parent_) {
    if (up->TComponent::BeingDestroyed()) return true;
  }
  return false;
}

void TControl::VisibleChanged() {}

bool TControl::WantsKey(TKey, TShiftState) const { return false; }

void TControl::ClickedByUser() { Click(); }

void TControl::NativeClick() {
  Dispatch([&] {
    if (Enabled()) ClickedByUser();
  });
}

void TControl::NativeDblClick() {
  Dispatch([&] { RaiseEvent(OnDblClick, this); });
}

void TControl::NativeMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  Dispatch([&] { RaiseEvent(OnMouseUp, this, button, shift, x, y); });
}

void TControl::NativeFocused() {
  Dispatch([&] {
    if (TForm* form = ParentForm(); form && form != this) form->ActiveControlChanged(this);
    // Innermost first: an outer frame then shows the inner one's new view.
    for (TWinControl* up = parent_; up; up = up->parent_) {
      if (auto* frame = dynamic_cast<TFrame*>(up)) frame->ScrollInView(*this);
    }
  });
}

bool TControl::NativeMouseWheel(int delta) {
  bool scrolled = false;
  Dispatch([&] {
    for (TControl* up = this; up; up = up->parent_) {
      auto* frame = dynamic_cast<TFrame*>(up);
      if (!frame || !frame->ScrollBarVisible()) continue;
      frame->ScrollByWheel(delta);
      scrolled = true;
      return;
    }
  });
  return scrolled;
}

TWinControl::~TWinControl() {
  // Also after a failed derived constructor: no layout, so no OnResize of
  // the children, while they go.
  MarkDestroying();
  if (HandleAllocated() && !controls_.empty()) Peer()->Disposing();
  DestroyControls();
}

void TWinControl::DestroyControls() {
  while (!controls_.empty()) controls_.back()->Free();
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  ControlsChanged();
}

void TWinControl::RemoveControl(TControl* control) {
  auto found = std::find(controls_.begin(), controls_.end(), control);
  if (found == controls_.end()) return;
  controls_.erase(found);
  ControlsChanged();
}

void TWinControl::CreateChildHandles() {
  for (TControl* child : controls_) child->CreateHandle();
}

TRect TWinControl::AlignRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

void TWinControl::EnableAlign() {
  if (alignLock_ == 0) return;
  // Laid out while still locked, so that a child moved by code and by the
  // layout goes to its final place in one step.
  if (alignLock_ == 1 && !aligning_ && !Destroying()) {
    aligning_ = true;
    AlignChildren();
    aligning_ = false;
  }
  if (--alignLock_ > 0) return;
  const std::vector<TControl*> children = controls_;
  for (TControl* child : children) {
    if (child->boundsPending_ && child->peer_) child->SyncPeerBounds();
  }
}

void TWinControl::SizeChanged() {
  Realign();
  TControl::SizeChanged();
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* child : controls_) child->ApplyParentFont();
}

void TWinControl::Realign() {
  if (alignLock_ > 0 || aligning_ || Destroying()) return;
  aligning_ = true;
  AlignChildren();
  aligning_ = false;
}

void TWinControl::AlignChildren() {
  TRect space = AlignRect();
  const auto place = [](TControl* child, int left, int top, int width, int height) {
    child->ApplyBounds({left, top, left + std::max(width, 0), top + std::max(height, 0)},
                       Origin::Layout);
  };
  for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
    // A handler of a child's OnResize may add or remove children: iterate a copy.
    const std::vector<TControl*> children = controls_;
    for (TControl* child : children) {
      if (child->align_ != kind || !child->visible_) continue;
      const int width = child->Width();
      const int height = child->Height();
      switch (kind) {
        case alTop:
          place(child, space.Left, space.Top, space.Width(), height);
          space.Top = std::min(space.Top + height, space.Bottom);
          break;
        case alBottom:
          place(child, space.Left, space.Bottom - height, space.Width(), height);
          space.Bottom = std::max(space.Bottom - height, space.Top);
          break;
        case alLeft:
          place(child, space.Left, space.Top, width, space.Height());
          space.Left = std::min(space.Left + width, space.Right);
          break;
        case alRight:
          place(child, space.Right - width, space.Top, width, space.Height());
          space.Right = std::max(space.Right - width, space.Left);
          break;
        case alClient:
          place(child, space.Left, space.Top, space.Width(), space.Height());
          break;
        case alNone:
          break;
      }
    }
  }
  const std::vector<TControl*> children = controls_;
  for (TControl* child : children) {
    if (child->align_ != alNone) continue;
    const TAnchors anchors = child->anchors_;
    if (!(anchors & (akRight | akBottom))) continue;
    int left = child->Left(), top = child->Top();
    int width = child->Width(), height = child->Height();
    if (anchors & akRight) {
      if (anchors & akLeft) {
        width = ClientWidth() - child->rightMargin_ - left;
      } else {
        left = ClientWidth() - child->rightMargin_ - width;
      }
    }
    if (anchors & akBottom) {
      if (anchors & akTop) {
        height = ClientHeight() - child->bottomMargin_ - top;
      } else {
        top = ClientHeight() - child->bottomMargin_ - height;
      }
    }
    place(child, left, top, width, height);
  }
}

}  // namespace ui
