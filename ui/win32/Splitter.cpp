/*
 * Turns a mouse drag on a panel window into calls on the TSplitter: NativeBeginDrag at the press,
 * NativeDrag at each move, NativeEndDrag when the capture goes. The window moves nothing itself.
 * Releasing the button and losing the capture to another window end the drag by the same path,
 * WM_CAPTURECHANGED.
 */
#include "ui/Splitter.h"

#include <windowsx.h>

#include "ui/Dispatch.h"
#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

class SplitterWindow : public WindowPeer<ContainerPeer> {
 public:
  explicit SplitterWindow(TSplitter& splitter) : WindowPeer(splitter), splitter_(splitter) {
    CreateChild(kPanelClass, 0, 0);
  }
  void AppearanceChanged() override { InvalidateRect(handle_, nullptr, TRUE); }

  void OnPaint(HDC dc, const RECT&) override {
    RECT client;
    GetClientRect(handle_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (splitter_.Beveled()) DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
  }

  bool OnMessage(UINT message, WPARAM, LPARAM lparam, LRESULT& result) override {
    switch (message) {
      case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, splitter_.Vertical() ? IDC_SIZEWE : IDC_SIZENS));
        result = TRUE;
        return true;
      case WM_ERASEBKGND:
        result = 1;
        return true;
      case WM_LBUTTONDOWN:
        // Kept in screen coordinates: if the splitter's window moves during the drag, client
        // coordinates would move with it and falsify the distance.
        start_ = ScreenPoint(lparam);
        dragging_ = true;
        SetCapture(handle_);
        splitter_.NativeBeginDrag();
        result = 0;
        return true;
      case WM_MOUSEMOVE:
        if (dragging_) {
          const POINT now = ScreenPoint(lparam);
          // The distance counts from the press, not from the last move: pressed at x 500 and now
          // at 530, a vertical splitter passes on Unscale(30).
          splitter_.NativeDrag(Unscale(splitter_.Vertical() ? now.x - start_.x : now.y - start_.y));
        }
        result = 0;
        return true;
      case WM_LBUTTONUP:
        // ReleaseCapture sends WM_CAPTURECHANGED before it returns, and that case ends the drag.
        if (dragging_) ReleaseCapture();
        result = 0;
        return true;
      case WM_CAPTURECHANGED:
        if (dragging_) {
          dragging_ = false;
          splitter_.NativeEndDrag();
        }
        result = 0;
        return true;
      default:
        return false;
    }
  }

 private:
  POINT ScreenPoint(LPARAM lparam) const {
    POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    ClientToScreen(handle_, &point);
    return point;
  }
  TSplitter& splitter_;
  POINT start_{};
  bool dragging_ = false;
};

}  // namespace

std::unique_ptr<ContainerPeer> Win32Backend::CreateSplitterPeer(TSplitter& splitter) {
  return std::make_unique<SplitterWindow>(splitter);
}

}  // namespace ui::win32
