/*
 * Draws a push button on a plain panel window. Mouse messages drive two flags, hot_ for the
 * pointer being over it and pressed_ for a held press; a change only invalidates the window, and
 * OnPaint later turns the flags and the button's properties into edge, picture and caption. A
 * press captures the mouse, so the release arrives here even from outside, and only a release
 * inside while pressed_ is set counts as a click.
 */
#include "ui/SpeedButton.h"

#include <windowsx.h>

#include "ui/Dispatch.h"
#include "ui/win32/ImgList.h"
#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

class SpeedButtonWindow : public WindowPeer<ContainerPeer> {
 public:
  explicit SpeedButtonWindow(TSpeedButton& button) : WindowPeer(button), button_(button) {
    CreateChild(kPanelClass, 0, 0);
  }
  void AppearanceChanged() override { InvalidateRect(handle_, nullptr, TRUE); }
  void EnabledChanged() override {
    WindowPeer::EnabledChanged();
    InvalidateRect(handle_, nullptr, TRUE);
  }
  void TextChanged() override { InvalidateRect(handle_, nullptr, TRUE); }
  // Speed buttons never take the focus.
  void SetFocus() override {}

  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    switch (message) {
      // OnPaint fills the whole client area itself, so the background is reported as erased; a
      // separate erase would flicker.
      case WM_ERASEBKGND:
        result = 1;
        return true;
      case WM_MOUSEMOVE: {
        if (!hot_) {
          hot_ = true;
          // A leave request is used up by one WM_MOUSELEAVE, so each new entry asks again; hot_
          // keeps the later moves from repeating it.
          TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle_, 0};
          TrackMouseEvent(&track);
          InvalidateRect(handle_, nullptr, TRUE);
        }
        if (GetCapture() == handle_) {
          const bool inside = Inside(lparam);
          // While captured, dragging out lifts the button and dragging back presses it; comparing
          // first repaints only on a crossing.
          if (inside != pressed_) {
            pressed_ = inside;
            InvalidateRect(handle_, nullptr, TRUE);
          }
        }
        result = 0;
        return true;
      }
      case WM_MOUSELEAVE:
        hot_ = false;
        InvalidateRect(handle_, nullptr, TRUE);
        result = 0;
        return true;
      case WM_LBUTTONDOWN:
      // In a window class that reports double clicks, the second press of a fast pair arrives as
      // WM_LBUTTONDBLCLK; unhandled, that press would be lost.
      case WM_LBUTTONDBLCLK:
        pressed_ = true;
        SetCapture(handle_);
        InvalidateRect(handle_, nullptr, TRUE);
        result = 0;
        return true;
      case WM_LBUTTONUP: {
        // Read before pressed_ is cleared on the next line, or no release could count as a click.
        const bool click = pressed_ && Inside(lparam);
        pressed_ = false;
        if (GetCapture() == handle_) ReleaseCapture();
        InvalidateRect(handle_, nullptr, TRUE);
        TShiftState shift = (wparam & MK_SHIFT ? ssShift : 0) | (wparam & MK_CONTROL ? ssCtrl : 0);
        // The click may destroy the button: nothing of it is touched after.
        TControl& control = control_;
        control.NativeMouseUp(mbLeft, shift, Unscale(GET_X_LPARAM(lparam)),
                              Unscale(GET_Y_LPARAM(lparam)));
        if (click) control.NativeClick();
        result = 0;
        return true;
      }
      default:
        return false;
    }
  }

 private:
  bool Inside(LPARAM lparam) const {
    RECT client;
    GetClientRect(handle_, &client);
    // Under capture the pointer can be left of or above the window, so coordinates are read as
    // signed: -5 taken as unsigned would be 65531.
    const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    return PtInRect(&client, point) != FALSE;
  }

  void OnPaint(HDC dc, const RECT&) override {
    RECT client;
    GetClientRect(handle_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const bool enabled = button_.Enabled();
    if (pressed_ && enabled) {
      DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
    } else if (!button_.Flat() || (hot_ && enabled)) {
      DrawEdge(dc, &client, button_.Flat() ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
    }
    const int shift = pressed_ && enabled ? 1 : 0;
    int glyphWidth = 0;
    TImage glyph;
    // No image list, or an index outside 0 to Count() - 1, leaves glyphWidth at 0, which the
    // layout below reads as no picture.
    if (TImageList* images = button_.Images();
        images && button_.ImageIndex() >= 0 && button_.ImageIndex() < images->Count()) {
      glyph = images->Render(button_.ImageIndex(), Scale(images->Width()));
      if (!enabled) glyph = Grayed(glyph);
      glyphWidth = glyph.Width;
    }
    std::wstring caption = WindowText(button_.Caption());
    HGDIOBJ oldFont = SelectObject(dc, FontFor(button_.Font(), Dpi()));
    SIZE textSize{0, 0};
    if (!caption.empty()) {
      RECT measure{0, 0, 0, 0};
      DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &measure,
                DT_CALCRECT | DT_SINGLELINE);
      textSize = {measure.right, measure.bottom};
    }
    const int gap = glyphWidth && textSize.cx ? Scale(4) : 0;
    const int total = glyphWidth + gap + textSize.cx;
    // With a client width of 100, a 16-pixel glyph, a gap of 4 and a 40-pixel caption, total is
    // 60: the glyph starts at 20, or 21 when pressed, and the caption at 40 or 41.
    int x = (client.right - total) / 2 + shift;
    if (glyphWidth) {
      DrawImage(dc, glyph, x, (client.bottom - glyph.Height) / 2 + shift);
      x += glyphWidth + gap;
    }
    if (textSize.cx) {
      SetBkMode(dc, TRANSPARENT);
      RECT text{x, shift, x + textSize.cx, client.bottom + shift};
      if (!enabled) {
        // The embossed look of disabled text.
        OffsetRect(&text, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(dc, caption.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER);
        OffsetRect(&text, -1, -1);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      } else {
        const TColor color = button_.Font().Color();
        SetTextColor(dc, color == clDefault ? GetSysColor(COLOR_BTNTEXT) : ColorOf(color));
      }
      DrawTextW(dc, caption.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER);
    }
    SelectObject(dc, oldFont);
  }

  TSpeedButton& button_;
  bool hot_ = false;
  bool pressed_ = false;
};

}  // namespace

std::unique_ptr<ContainerPeer> Win32Backend::CreateSpeedButtonPeer(TSpeedButton& button) {
  return std::make_unique<SpeedButtonWindow>(button);
}

}  // namespace ui::win32
