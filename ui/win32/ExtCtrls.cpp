/*
 * Gives panels, bevels and timers their Win32 side, which the backend hands out as owned peers.
 * Panels and bevels are child windows that read their control's properties anew at each paint, so
 * a changed appearance needs no more than an InvalidateRect. A timer has no window of its own: it
 * holds an id on the backend's utility window, and Changed stops or restarts it from the control's
 * state.
 */
#include "ui/ExtCtrls.h"

#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

// Panels: a plain face, the bevel and the caption drawn here.
class PanelWindow : public WindowPeer<ContainerPeer> {
 public:
  explicit PanelWindow(TPanel& panel) : WindowPeer(panel), panel_(panel) {
    CreateChild(kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  }
  void AppearanceChanged() override { InvalidateRect(handle_, nullptr, TRUE); }

  bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message != WM_ERASEBKGND) return false;
    // Reports the background as erased, because OnPaint fills the whole client area; erasing first
    // would only flicker.
    result = 1;
    return true;
  }

  void OnPaint(HDC dc, const RECT&) override {
    RECT client;
    GetClientRect(handle_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (panel_.BevelOuter() != bvNone) {
      DrawEdge(dc, &client, panel_.BevelOuter() == bvLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
               BF_RECT);
    }
    if (!panel_.Caption().empty()) {
      HGDIOBJ old = SelectObject(dc, FontFor(panel_.Font(), Dpi()));
      SetBkMode(dc, TRANSPARENT);
      const TColor color = panel_.Font().Color();
      SetTextColor(dc, color == clDefault ? GetSysColor(COLOR_BTNTEXT) : ColorOf(color));
      std::wstring caption = WindowText(panel_.Caption());
      DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &client,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // The font must not stay selected in the device context after painting.
      SelectObject(dc, old);
    }
  }

 private:
  TPanel& panel_;
};

class BevelWindow : public WindowPeer<ContainerPeer> {
 public:
  explicit BevelWindow(TBevel& bevel) : WindowPeer(bevel), bevel_(bevel) {
    // WS_EX_TRANSPARENT lets the siblings beneath paint first, so that the bevel's lines end up on
    // top of them.
    CreateChild(kBevelClass, 0, WS_EX_TRANSPARENT);
  }
  void AppearanceChanged() override { InvalidateRect(handle_, nullptr, TRUE); }

  bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    switch (message) {
      case WM_NCHITTEST:
        // Passes the mouse on to the windows beneath, so a bevel laid over other controls does not
        // block them.
        result = HTTRANSPARENT;
        return true;
      case WM_ERASEBKGND:
        // Nothing is erased or filled here: what lies beneath has to stay visible between the
        // lines.
        result = 1;
        return true;
      default:
        return false;
    }
  }

  void OnPaint(HDC dc, const RECT&) override {
    RECT client;
    GetClientRect(handle_, &client);
    const bool lowered = bevel_.Style() == bsLowered;
    // Both values combine an outer and an inner edge into a double line, whereas bsBox draws a
    // single edge.
    const UINT line = lowered ? EDGE_ETCHED : EDGE_BUMP;
    switch (bevel_.Shape()) {
      case bsBox:
        DrawEdge(dc, &client, lowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        break;
      case bsFrame:
        DrawEdge(dc, &client, line, BF_RECT);
        break;
      case bsTopLine:
        DrawEdge(dc, &client, line, BF_TOP);
        break;
      case bsBottomLine:
        DrawEdge(dc, &client, line, BF_BOTTOM);
        break;
      case bsLeftLine:
        DrawEdge(dc, &client, line, BF_LEFT);
        break;
      case bsRightLine:
        DrawEdge(dc, &client, line, BF_RIGHT);
        break;
      case bsSpacer:
        break;
    }
  }

 private:
  TBevel& bevel_;
};

// Holds its timer id from construction to destruction. Construction alone does not start the
// timer; that takes a call of Changed. The backend and the control must outlive this object.
class TimerWindow : public TimerPeer {
 public:
  TimerWindow(Win32Backend& backend, TTimer& timer)
      : backend_(backend), timer_(timer), id_(backend.AddTimer(&timer)) {}
  ~TimerWindow() override { backend_.RemoveTimer(id_); }
  void Changed() override {
    // Stopping first covers both cases: an inactive timer stays stopped, an active one starts
    // afresh with the current interval.
    KillTimer(backend_.Utility(), id_);
    if (timer_.Active())
      SetTimer(backend_.Utility(), id_, static_cast<UINT>(timer_.Interval()), nullptr);
  }

 private:
  Win32Backend& backend_;
  TTimer& timer_;
  UINT_PTR id_;
};

}  // namespace

std::unique_ptr<ContainerPeer> Win32Backend::CreatePanelPeer(TPanel& panel) {
  return std::make_unique<PanelWindow>(panel);
}
std::unique_ptr<ContainerPeer> Win32Backend::CreateBevelPeer(TBevel& bevel) {
  return std::make_unique<BevelWindow>(bevel);
}
std::unique_ptr<TimerPeer> Win32Backend::CreateTimerPeer(TTimer& timer) {
  return std::make_unique<TimerWindow>(*this, timer);
}

}  // namespace ui::win32
