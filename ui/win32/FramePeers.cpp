// The frame's window: a plain face whose vertical scroll bar mirrors the
// frame's scroll state, and the user's scrolling handed back to the frame.
#include "ui/Dispatch.h"
#include "ui/Forms.h"
#include "ui/win32/Peers.h"

namespace ui::win32 {

namespace {

TScrollCode ScrollCodeOf(WORD request) {
  switch (request) {
    case SB_LINEUP:
      return scLineUp;
    case SB_LINEDOWN:
      return scLineDown;
    case SB_PAGEUP:
      return scPageUp;
    case SB_PAGEDOWN:
      return scPageDown;
    case SB_TOP:
      return scTop;
    case SB_BOTTOM:
      return scBottom;
    default:
      return scTrack;
  }
}

class FrameWindow : public WindowPeer<FramePeer> {
 public:
  explicit FrameWindow(TFrame& frame) : WindowPeer(frame), frame_(frame) {
    CreateChild(kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
    ScrollChanged(frame.ScrollPosition());
  }
  void AppearanceChanged() override { InvalidateRect(handle_, nullptr, TRUE); }

  void ScrollChanged(int previousPosition) override {
    const bool visible = frame_.ScrollBarVisible();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (visible) {
      info.nMax = Scale(frame_.ContentSize().Height) - 1;
      info.nPage = static_cast<UINT>(Scale(frame_.ClientHeight()));
      info.nPos = Scale(frame_.ScrollPosition());
    }
    // The bar's own messages are many while a frame fills: only changes go out.
    if (visible != shown_ || info.nMax != told_.nMax || info.nPage != told_.nPage ||
        info.nPos != told_.nPos) {
      syncing_ = true;
      if (visible != shown_) ShowScrollBar(handle_, SB_VERT, visible ? TRUE : FALSE);
      if (visible) SetScrollInfo(handle_, SB_VERT, &info, TRUE);
      syncing_ = false;
      shown_ = visible;
      told_ = info;
    }
    const int distance = Scale(previousPosition) - Scale(frame_.ScrollPosition());
    if (distance != 0) {
      // The children's windows move with the picture: nothing is repainted
      // but the strip that comes into view.
      ScrollWindowEx(handle_, 0, distance, nullptr, nullptr, nullptr, nullptr,
                     SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    }
  }

  bool OnMessage(UINT message, WPARAM wparam, LPARAM, LRESULT& result) override {
    switch (message) {
      case WM_ERASEBKGND:
        result = 1;
        return true;
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle_, &paint);
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        EndPaint(handle_, &paint);
        result = 0;
        return true;
      }
      case WM_VSCROLL: {
        const WORD request = LOWORD(wparam);
        if (request == SB_ENDSCROLL) return true;
        int position = 0;
        if (request == SB_THUMBTRACK || request == SB_THUMBPOSITION) {
          SCROLLINFO info{};
          info.cbSize = sizeof info;
          info.fMask = SIF_TRACKPOS;
          GetScrollInfo(handle_, SB_VERT, &info);
          position = Unscale(info.nTrackPos);
        }
        frame_.NativeScroll(ScrollCodeOf(request), position);
        result = 0;
        return true;
      }
      case WM_MOUSEWHEEL:
        // Sent to the focused control, whose window passes it up to here; a
        // frame without a bar passes it on to its own parent.
        if (!frame_.NativeMouseWheel(GET_WHEEL_DELTA_WPARAM(wparam))) return false;
        result = 0;
        return true;
      default:
        return false;
    }
  }

 private:
  TFrame& frame_;
  bool shown_ = false;
  SCROLLINFO told_{};
};

}  // namespace

std::unique_ptr<FramePeer> MakeFramePeer(TFrame& frame) {
  return std::make_unique<FrameWindow>(frame);
}

}  // namespace ui::win32
