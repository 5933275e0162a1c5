#include "ui/Buttons.h"

namespace ui {

void TBitBtn::SetKind(TBitBtnKind kind) {
  kind_ = kind;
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
