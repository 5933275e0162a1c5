#include "ui/StdCtrls.h"

#include <algorithm>
#include <string_view>

#include "ui/Backend.h"
#include "ui/Dispatch.h"
#include "ui/Forms.h"

namespace ui {

TLabel::TLabel(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 0, metrics::kLabelHeight); }

std::unique_ptr<ControlPeer> TLabel::CreatePeer(Backend& backend) {
  return backend.CreateLabelPeer(*this);
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void TLabel::SetAlignment(TAlignment alignment) {
  if (alignment_ == alignment) return;
  alignment_ = alignment;
  if (auto* peer = PeerAs<LabelPeer>()) peer->AlignmentChanged();
}

void TLabel::SetLinkLook() {
  Font().SetColor(clBlue);
  Font().SetUnderline(true);
  SetCursor(crHandPoint);
}

void TLabel::SetEndEllipsis(bool endEllipsis) {
  if (endEllipsis_ == endEllipsis) return;
  endEllipsis_ = endEllipsis;
  if (auto* peer = PeerAs<LabelPeer>()) peer->EllipsisChanged();
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!autoSize_) return;
  const std::string_view caption = Caption();
  const TSize size = CurrentBackend().MeasureText(
      Font(), endEllipsis_ ? caption.substr(0, caption.find('\n')) : caption);
  TRect bounds = BoundsRect();
  const bool keepWidth =
      endEllipsis_ || Align() == alTop || Align() == alBottom || Align() == alClient;
  const bool keepHeight = Align() == alLeft || Align() == alRight || Align() == alClient;
  if (!keepWidth) {
    if (alignment_ == taRightJustify) {
      bounds.Left = bounds.Right - size.Width;
    } else {
      bounds.Right = bounds.Left + size.Width;
    }
  }
  if (!keepHeight) bounds.Bottom = bounds.Top + size.Height;
  AutoSizeTo(bounds);
}

TEdit::TEdit(TComponent* owner) : TControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 121, metrics::kEditHeight);
}

std::unique_ptr<ControlPeer> TEdit::CreatePeer(Backend& backend) {
  return backend.CreateEditPeer(*this);
}

void TEdit::SetPasswordChar(char passwordChar) {
  if (passwordChar_ == passwordChar) return;
  passwordChar_ = passwordChar;
  if (auto* peer = PeerAs<EditPeer>()) peer->PasswordCharChanged();
}

void TEdit::SetReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  if (auto* peer = PeerAs<EditPeer>()) peer->ReadOnlyChanged();
}

bool IsEditUndo(TKey key, TShiftState shift) {
  return key == 'Z' && (shift & (ssCtrl | ssAlt | ssShift)) == ssCtrl;
}

// Every Windows edit field undoes its own typing.
bool TEdit::WantsKey(TKey key, TShiftState shift) const {
  return (IsEditUndo(key, shift) && !readOnly_) || TControl::WantsKey(key, shift);
}

void TEdit::TextChanged() { RaiseEvent(OnChange, this); }

void TEdit::NativeTextChanged(const std::string& text) {
  Dispatch([&] { SetTextFromNative(text); });
}

TCheckBox::TCheckBox(TComponent* owner) : TControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 97, metrics::kCheckBoxHeight);
}

std::unique_ptr<ControlPeer> TCheckBox::CreatePeer(Backend& backend) {
  return backend.CreateCheckBoxPeer(*this);
}

void TCheckBox::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  if (auto* peer = PeerAs<CheckPeer>()) peer->CheckedChanged();
  Click();
}

void TCheckBox::ClickedByUser() { SetChecked(!checked_); }

TRadioButton::TRadioButton(TComponent* owner) : TControl(owner) {
  SetBounds(0, 0, 113, metrics::kCheckBoxHeight);
}

std::unique_ptr<ControlPeer> TRadioButton::CreatePeer(Backend& backend) {
  return backend.CreateRadioButtonPeer(*this);
}

void TRadioButton::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  // Only the checked button of a group is a tab stop.
  SetTabStop(checked);
  if (auto* peer = PeerAs<CheckPeer>()) peer->CheckedChanged();
  if (!checked) return;
  if (TWinControl* parent = Parent()) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
      if (sibling && sibling != this) sibling->SetChecked(false);
    }
  }
  Click();
}

void TRadioButton::ClickedByUser() { SetChecked(true); }

TButton::TButton(TComponent* owner) : TControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 75, metrics::kButtonHeight);
}

std::unique_ptr<ControlPeer> TButton::CreatePeer(Backend& backend) {
  return backend.CreateButtonPeer(*this);
}

void TButton::SetDefault(bool isDefault) {
  if (default_ == isDefault) return;
  default_ = isDefault;
  if (auto* peer = PeerAs<ButtonPeer>()) peer->DefaultChanged();
}

void TButton::Click() {
  if (modalResult_ != mrNone) {
    if (TForm* form = ParentForm()) form->SetModalResult(modalResult_);
  }
  TControl::Click();
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 105); }

std::unique_ptr<ControlPeer> TGroupBox::CreatePeer(Backend& backend) {
  return backend.CreateGroupBoxPeer(*this);
}

TRect TGroupBox::AlignRect() const {
  // The caption's line on top, the two-pixel frame around.
  TRect rect{2, metrics::kLabelHeight + 2, ClientWidth() - 2, ClientHeight() - 2};
  rect.Right = std::max(rect.Right, rect.Left);
  rect.Bottom = std::max(rect.Bottom, rect.Top);
  return rect;
}

}  // namespace ui
