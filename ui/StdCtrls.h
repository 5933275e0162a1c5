#pragma once
// The standard controls: labels, edits, check boxes, radio buttons, buttons
// and group boxes.
#include <memory>
#include <string>

#include "ui/Controls.h"

namespace ui {

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);
  // With AutoSize the label takes the size of its caption (one 13-pixel line
  // per '\n'-separated line at 8 points); a right-aligned label keeps its
  // right edge.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  // The look of a link: blue, underlined, the hand cursor.
  void SetLinkLook();
  // One line that ends in "…" where the caption is wider than the label. The
  // label keeps the width it is given; AutoSize fits only its height.
  bool EndEllipsis() const { return endEllipsis_; }
  void SetEndEllipsis(bool endEllipsis);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;
  void AdjustSize() override;

 private:
  bool autoSize_ = true;
  TAlignment alignment_ = taLeftJustify;
  bool endEllipsis_ = false;
};

// Ctrl+Z alone: a text field's own undo of the typing.
bool IsEditUndo(TKey key, TShiftState shift);

class TEdit : public TControl {
 public:
  explicit TEdit(TComponent* owner);
  // '\0' shows the text; any other character hides each typed one.
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char passwordChar);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);

  // Raised when the text changes, by the user or by SetText.
  TNotifyEvent OnChange;

  // The user changed the text in the window.
  void NativeTextChanged(const std::string& text);

  // Ctrl+Z is the field's own undo of the typing, before any shortcut.
  bool WantsKey(TKey key, TShiftState shift) const override;

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;
  void TextChanged() override;

 private:
  char passwordChar_ = '\0';
  bool readOnly_ = false;
};

class TCheckBox : public TControl {
 public:
  explicit TCheckBox(TComponent* owner);
  bool Checked() const { return checked_; }
  // A change raises OnClick, as the user's click does.
  void SetChecked(bool checked);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;
  void ClickedByUser() override;

 private:
  bool checked_ = false;
};

class TRadioButton : public TControl {
 public:
  explicit TRadioButton(TComponent* owner);
  bool Checked() const { return checked_; }
  // Checking unchecks the radio buttons beside it and raises OnClick;
  // unchecking raises nothing.
  void SetChecked(bool checked);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;
  void ClickedByUser() override;

 private:
  bool checked_ = false;
};

class TButton : public TControl {
 public:
  explicit TButton(TComponent* owner);
  // Enter on the form clicks the default button, Esc the cancel button.
  bool Default() const { return default_; }
  void SetDefault(bool isDefault);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool cancel) { cancel_ = cancel; }
  // Passed to the form on a click, before OnClick.
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result) { modalResult_ = result; }
  void Click() override;

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = mrNone;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner);
  // Below the caption, inside the frame.
  TRect AlignRect() const override;

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;
};

}  // namespace ui
