#pragma once
// Buttons of the standard kinds.
#include "ui/ImgList.h"
#include "ui/StdCtrls.h"

namespace ui {

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp };

// The picture of a kind at 96 DPI; empty for bkCustom.
TImage KindGlyph(TBitBtnKind kind);

// A button of a standard kind: OK (default, mrOk), Cancel (cancel, mrCancel)
// or Help, with the kind's caption and picture.
class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner) : TButton(owner) {}
  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind kind);
  // The picture left of the caption, at 96 DPI: the kind's, or one of the
  // program's own on a bkCustom button; empty for none.
  const TImage& Glyph() const { return glyph_; }
  void SetGlyph(TImage glyph);

 private:
  TBitBtnKind kind_ = bkCustom;
  TImage glyph_;
};

}  // namespace ui
