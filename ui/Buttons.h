#pragma once
// Buttons of the standard kinds.
#include "ui/StdCtrls.h"

namespace ui {

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp };

// A button of a standard kind: OK (default, mrOk), Cancel (cancel, mrCancel)
// or Help, with the kind's caption.
class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner) : TButton(owner) {}
  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind kind);

 private:
  TBitBtnKind kind_ = bkCustom;
};

}  // namespace ui
