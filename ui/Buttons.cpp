#include "ui/Buttons.h"

#include "ui/Backend.h"

namespace ui {

namespace {

TImage KindPicture(TBitBtnKind kind) {
  if (kind == bkCustom) return {};
  const auto images = MakeOwned<TImageList>(nullptr);
  AddProgramImages(*images);
  return images->Image(kind == bkOK ? piOk : kind == bkCancel ? piDelete : piHelp);
}

}  // namespace

void TBitBtn::SetKind(TBitBtnKind kind) {
  kind_ = kind;
  glyph_ = KindPicture(kind);
  if (auto* peer = PeerAs<ButtonPeer>()) peer->GlyphChanged();
  switch (kind) {
    case bkOK:
      SetCaption("OK");
      SetModalResult(mrOk);
      SetDefault(true);
      break;
    case bkCancel:
      SetCaption("Cancel");
      SetModalResult(mrCancel);
      SetCancel(true);
      break;
    case bkHelp:
      SetCaption("&Help");
      SetModalResult(mrNone);
      break;
    case bkCustom:
      break;
  }
}

}  // namespace ui
