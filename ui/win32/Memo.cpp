#include "ui/Memo.h"

#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

class MemoWindow : public WindowPeer<MemoPeer> {
 public:
  explicit MemoWindow(TMemo& memo) : WindowPeer(memo), memo_(memo) {
    DWORD style = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (!memo.WordWrap()) style |= ES_AUTOHSCROLL;
    if (memo.ScrollBars() == ssHorizontal || memo.ScrollBars() == ssBoth) style |= WS_HSCROLL;
    if (memo.ScrollBars() == ssVertical || memo.ScrollBars() == ssBoth) style |= WS_VSCROLL;
    CreateChild(WC_EDITW, style, WS_EX_CLIENTEDGE, false);
    // No limit but the system's, as a memo has: the text given by code may
    // be longer than the edit's default, and the user may type on.
    SendMessageW(handle_, EM_SETLIMITTEXT, 0, 0);
    ReadOnlyChanged();
    TextChanged();
  }
  ~MemoWindow() override {
    if (handle_) KillTimer(handle_, kFeedTimer);
  }
  void PasswordCharChanged() override {}
  void ReadOnlyChanged() override {
    // While the text is being fed the window stays read-only: what the user
    // typed into half a text would be written as the whole.
    const bool readOnly = memo_.ReadOnly() || Feeding();
    SendMessageW(handle_, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
  }
  void TextChanged() override {
    StopFeeding();
    feed_ = WindowText(memo_.Text());
    if (feed_.size() <= kSliceLength) {
      feed_.clear();
      SyncText();
      return;
    }
    SetWindowTextEmpty();
    StartFeeding();
  }
  // Every new size wraps the whole text again: a long one is fed anew.
  void SyncBounds() override {
    if (!handle_ || !SizeChanges() || (WindowTextLength() <= kSliceLength && !Feeding())) {
      NativeWindow::SyncBounds();
      return;
    }
    StopFeeding();
    feed_ = WindowText(memo_.Text());
    SetWindowTextEmpty();
    NativeWindow::SyncBounds();
    StartFeeding();
  }
  void OnCommand(WORD code) override {
    if (code != EN_CHANGE || syncing_) return;
    memo_.NativeMemoChanged(TextOfWindow(handle_));
  }
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    if (message == WM_TIMER && wparam == kFeedTimer) {
      FeedSlice();
      result = 0;
      return true;
    }
    // Tab reaches the memo only with WantTabs; the form moves the focus
    // otherwise. An edit in a dialog would move the focus itself and drop
    // the character, so the memo types it here.
    switch (message) {
      case WM_GETDLGCODE:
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
        if (!memo_.ReadOnly())
          SendMessageW(handle_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
        result = 0;
        return true;
      default:
        return false;
    }
  }

 private:
  // The edit control wraps a paragraph in time that grows with the square
  // of its length (65 000 characters: 5 to 12 s under Wine, again at every
  // resize). Appended at the end, a slice costs only its own lines, so a
  // long text goes in slices, one per timer tick, with input and painting
  // in between.
  static constexpr std::size_t kSliceLength = 2000;
  static constexpr UINT_PTR kFeedTimer = 0x4C4D;

  bool Feeding() const { return fed_ < feed_.size(); }
  std::size_t WindowTextLength() const {
    return static_cast<std::size_t>(GetWindowTextLengthW(handle_));
  }
  bool SizeChanges() const {
    RECT now{};
    GetWindowRect(handle_, &now);
    const RECT place = Placement(Dpi());
    return now.right - now.left != place.right - place.left ||
           now.bottom - now.top != place.bottom - place.top;
  }
  void SetWindowTextEmpty() {
    const FlagScope syncing(syncing_);
    SetWindowTextW(handle_, L"");
  }
  void StartFeeding() {
    fed_ = 0;
    ReadOnlyChanged();
    FeedSlice();
    if (Feeding()) SetTimer(handle_, kFeedTimer, USER_TIMER_MINIMUM, nullptr);
  }
  void StopFeeding() {
    if (!Feeding()) return;
    KillTimer(handle_, kFeedTimer);
    feed_.clear();
    fed_ = 0;
    ReadOnlyChanged();
  }
  void FeedSlice() {
    std::size_t end = std::min(feed_.size(), fed_ + kSliceLength);
    // A line break or a surrogate pair stays in one piece.
    if (end < feed_.size() && (feed_[end - 1] == L'\r' || IS_HIGH_SURROGATE(feed_[end - 1]))) ++end;
    const std::wstring slice = feed_.substr(fed_, end - fed_);
    {
      const FlagScope syncing(syncing_);
      // Appending scrolls to the caret at the end: the view stays where it was.
      const LRESULT top = SendMessageW(handle_, EM_GETFIRSTVISIBLELINE, 0, 0);
      SendMessageW(handle_, EM_SETSEL, fed_, fed_);
      SendMessageW(handle_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(slice.c_str()));
      SendMessageW(handle_, EM_SETSEL, 0, 0);
      const LRESULT now = SendMessageW(handle_, EM_GETFIRSTVISIBLELINE, 0, 0);
      if (now != top) SendMessageW(handle_, EM_LINESCROLL, 0, top - now);
    }
    fed_ = end;
    if (Feeding()) return;
    KillTimer(handle_, kFeedTimer);
    feed_.clear();
    fed_ = 0;
    SendMessageW(handle_, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageW(handle_, EM_SETMODIFY, FALSE, 0);
    ReadOnlyChanged();
  }

  TMemo& memo_;
  // The window's text while it is fed, and how much of it is in.
  std::wstring feed_;
  std::size_t fed_ = 0;
};

}  // namespace

std::unique_ptr<MemoPeer> Win32Backend::CreateMemoPeer(TMemo& memo) {
  return std::make_unique<MemoWindow>(memo);
}

}  // namespace ui::win32
