#include "ui/win32/CommandPeers.h"

#include <windowsx.h>

#include "ui/Dispatch.h"
#include "ui/Pages.h"
#include "ui/SpeedButton.h"
#include "ui/Splitter.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

HBITMAP ImageBitmap(const TImage& image) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.Width;
  info.bmiHeader.biHeight = -image.Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    const std::uint32_t pixel = image.Pixels[i];
    const std::uint32_t alpha = pixel >> 24;
    const auto premultiply = [alpha](std::uint32_t channel) { return channel * alpha / 255; };
    pixels[i] = (alpha << 24) | (premultiply((pixel >> 16) & 0xFF) << 16) |
                (premultiply((pixel >> 8) & 0xFF) << 8) | premultiply(pixel & 0xFF);
  }
  return bitmap;
}

void DrawImage(HDC dc, const TImage& image, int x, int y) {
  HBITMAP bitmap = ImageBitmap(image);
  if (!bitmap) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, x, y, image.Width, image.Height, source, 0, 0, image.Width, image.Height, blend);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(bitmap);
}

namespace {

void FillFace(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

class PageControlWindow : public WindowPeer<PageControlPeer> {
 public:
  explicit PageControlWindow(TPageControl& pageControl)
      : WindowPeer(pageControl), pageControl_(pageControl) {
    CreateChild(WC_TABCONTROLW, WS_TABSTOP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
    TabsChanged();
  }
  void TabsChanged() override {
    syncing_ = true;
    SendMessageW(handle_, TCM_DELETEALLITEMS, 0, 0);
    for (int i = 0; i < pageControl_.PageCount(); ++i) {
      std::wstring caption = WindowText(pageControl_.Pages(i)->Caption());
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = caption.data();
      SendMessageW(handle_, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    syncing_ = false;
    ActivePageChanged();
  }
  void ActivePageChanged() override {
    SendMessageW(handle_, TCM_SETCURSEL, static_cast<WPARAM>(pageControl_.ActivePageIndex()), 0);
  }
  LRESULT OnNotify(NMHDR& header) override {
    if (header.code == TCN_SELCHANGE && !syncing_) {
      const int index = static_cast<int>(SendMessageW(handle_, TCM_GETCURSEL, 0, 0));
      pageControl_.NativeTabSelected(index);
      // A handler may have refused or chosen another page.
      ActivePageChanged();
    }
    return 0;
  }

 private:
  TPageControl& pageControl_;
};

// Tab sheets, notebooks and their pages: a plain face.
class PageWindow : public WindowPeer<ContainerPeer> {
 public:
  explicit PageWindow(TWinControl& page) : WindowPeer(page) {
    CreateChild(kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  }
  void AppearanceChanged() override { InvalidateRect(handle_, nullptr, TRUE); }
  bool OnMessage(UINT message, WPARAM wparam, LPARAM, LRESULT& result) override {
    if (message != WM_ERASEBKGND) return false;
    FillFace(handle_, reinterpret_cast<HDC>(wparam));
    result = 1;
    return true;
  }
};

class SplitterWindow : public WindowPeer<ContainerPeer> {
 public:
  explicit SplitterWindow(TSplitter& splitter) : WindowPeer(splitter), splitter_(splitter) {
    CreateChild(kPanelClass, 0, 0);
  }
  void AppearanceChanged() override { InvalidateRect(handle_, nullptr, TRUE); }

  bool OnMessage(UINT message, WPARAM, LPARAM lparam, LRESULT& result) override {
    switch (message) {
      case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, splitter_.Vertical() ? IDC_SIZEWE : IDC_SIZENS));
        result = TRUE;
        return true;
      case WM_ERASEBKGND:
        result = 1;
        return true;
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle_, &paint);
        RECT client;
        GetClientRect(handle_, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        if (splitter_.Beveled()) DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
        EndPaint(handle_, &paint);
        result = 0;
        return true;
      }
      case WM_LBUTTONDOWN:
        start_ = ScreenPoint(lparam);
        dragging_ = true;
        SetCapture(handle_);
        splitter_.NativeBeginDrag();
        result = 0;
        return true;
      case WM_MOUSEMOVE:
        if (dragging_) {
          const POINT now = ScreenPoint(lparam);
          splitter_.NativeDrag(Unscale(splitter_.Vertical() ? now.x - start_.x : now.y - start_.y));
        }
        result = 0;
        return true;
      case WM_LBUTTONUP:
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
      case WM_ERASEBKGND:
        result = 1;
        return true;
      case WM_PAINT:
        Paint();
        result = 0;
        return true;
      case WM_MOUSEMOVE: {
        if (!hot_) {
          hot_ = true;
          TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle_, 0};
          TrackMouseEvent(&track);
          InvalidateRect(handle_, nullptr, TRUE);
        }
        if (GetCapture() == handle_) {
          const bool inside = Inside(lparam);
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
      case WM_LBUTTONDBLCLK:
        pressed_ = true;
        SetCapture(handle_);
        InvalidateRect(handle_, nullptr, TRUE);
        result = 0;
        return true;
      case WM_LBUTTONUP: {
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
    const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    return PtInRect(&client, point) != FALSE;
  }

  void Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(handle_, &paint);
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
    EndPaint(handle_, &paint);
  }

  TSpeedButton& button_;
  bool hot_ = false;
  bool pressed_ = false;
};

}  // namespace

std::unique_ptr<PageControlPeer> MakePageControlPeer(TPageControl& pageControl) {
  return std::make_unique<PageControlWindow>(pageControl);
}
std::unique_ptr<ContainerPeer> MakePagePeer(TWinControl& page) {
  return std::make_unique<PageWindow>(page);
}
std::unique_ptr<ContainerPeer> MakeSplitterPeer(TSplitter& splitter) {
  return std::make_unique<SplitterWindow>(splitter);
}
std::unique_ptr<ContainerPeer> MakeSpeedButtonPeer(TSpeedButton& button) {
  return std::make_unique<SpeedButtonWindow>(button);
}

}  // namespace ui::win32
