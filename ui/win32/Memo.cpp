/*
 * Backs a memo with a multiline system edit control. The memo's properties choose the styles when
 * the window is created; afterwards ReadOnlyChanged pushes the read-only state into the window,
 * and each EN_CHANGE that arrives while syncing_ is clear carries the whole text back to the memo.
 */
#include "ui/Memo.h"

#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

class MemoWindow : public WindowPeer<MemoPeer> {
 public:
  explicit MemoWindow(TMemo& memo) : WindowPeer(memo), memo_(memo) {
    DWORD style = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    // A multiline edit with neither ES_AUTOHSCROLL nor a horizontal scroll bar wraps at its right
    // edge, so word wrap is switched on by leaving the style out.
    if (!memo.WordWrap()) style |= ES_AUTOHSCROLL;
    if (memo.ScrollBars() == ssHorizontal || memo.ScrollBars() == ssBoth) style |= WS_HSCROLL;
    if (memo.ScrollBars() == ssVertical || memo.ScrollBars() == ssBoth) style |= WS_VSCROLL;
    CreateChild(WC_EDITW, style, WS_EX_CLIENTEDGE);
    ReadOnlyChanged();
  }
  void PasswordCharChanged() override {}
  void ReadOnlyChanged() override {
    SendMessageW(handle_, EM_SETREADONLY, memo_.ReadOnly() ? TRUE : FALSE, 0);
  }
  void OnCommand(WORD code) override {
    if (code != EN_CHANGE || syncing_) return;
    memo_.NativeMemoChanged(TextOfWindow(handle_));
  }
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    // Tab reaches the memo only with WantTabs; the form moves the focus
    // otherwise. An edit in a dialog would move the focus itself and drop
    // the character, so the memo types it here.
    switch (message) {
      case WM_GETDLGCODE:
        // The edit's own answer is kept and only the tab bit changes, so its claims on arrows and
        // characters survive.
        result = CallOriginal(message, wparam, lparam);
        if (memo_.WantTabs()) {
          result |= DLGC_WANTTAB;
        } else {
          result &= ~DLGC_WANTTAB;
        }
        return true;
      case WM_KEYDOWN:
        if (wparam != VK_TAB || !memo_.WantTabs()) return false;
        result = 0;
        return true;
      case WM_CHAR:
        if (wparam != L'\t' || !memo_.WantTabs()) return false;
        // EM_REPLACESEL changes even a read-only edit, so the check must be made here. TRUE makes
        // the tab undoable.
        if (!memo_.ReadOnly())
          SendMessageW(handle_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
        result = 0;
        return true;
      default:
        return false;
    }
  }

 private:
  TMemo& memo_;
};

}  // namespace

std::unique_ptr<MemoPeer> Win32Backend::CreateMemoPeer(TMemo& memo) {
  return std::make_unique<MemoWindow>(memo);
}

}  // namespace ui::win32
