#include "ui/Memo.h"

#include "ui/Backend.h"
#include "ui/Dispatch.h"
#include "ui/Guards.h"

namespace ui {

TMemo::TMemo(TComponent* owner) : TEdit(owner) {
  SetBounds(0, 0, 185, 89);
  lines_.OnChanged = [this](TStrings::Change, int) { LinesChanged(); };
}

std::unique_ptr<ControlPeer> TMemo::CreatePeer(Backend& backend) {
  return backend.CreateMemoPeer(*this);
}

void TMemo::LinesChanged() {
  if (loadingLines_) return;
  SetText(lines_.Text());
}

void TMemo::TextChanged() {
  {
    const FlagScope loadingLines(loadingLines_);
    lines_.SetText(Text());
  }
  TEdit::TextChanged();
}

void TMemo::NativeMemoChanged(const std::string& text) { NativeTextChanged(MemoText(text)); }

std::string MemoText(std::string_view crLfText) {
  std::string text;
  text.reserve(crLfText.size());
  for (std::size_t i = 0; i < crLfText.size(); ++i) {
    if (crLfText[i] == '\r' && i + 1 < crLfText.size() && crLfText[i + 1] == '\n') continue;
    text += crLfText[i];
  }
  return text;
}

std::string CrLfText(std::string_view memoText) {
  std::string text;
  for (char c : MemoText(memoText)) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

void TMemo::SetScrollBars(TScrollStyle scrollBars) {
  if (scrollBars_ == scrollBars) return;
  scrollBars_ = scrollBars;
  RecreateWindow();
}

void TMemo::SetWordWrap(bool wordWrap) {
  if (wordWrap_ == wordWrap) return;
  wordWrap_ = wordWrap;
  RecreateWindow();
}

void TMemo::RecreateWindow() {
  // Scroll bars and wrapping are fixed at the window's creation.
  if (!HandleAllocated()) return;
  DestroyHandle();
  CreateHandle();
}

bool TMemo::WantsKey(TKey key, TShiftState shift) const {
  // Ctrl and Alt combinations stay shortcuts.
  if (!(shift & (ssCtrl | ssAlt))) {
    if (key == vkReturn) return true;
    if (key == vkTab) return wantTabs_;
  }
  return TEdit::WantsKey(key, shift);
}

}  // namespace ui
