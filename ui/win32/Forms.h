#pragma once
// The form's window, which the backend and the tool tips know by type.
#include "ui/Forms.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

class FormWindow : public WindowPeer<FormPeer> {
 public:
  explicit FormWindow(TForm& form);
  void BorderChanged() override;
  TRect FrameInsets() const override;
  void PlaceOnFirstShow() override;
  int PixelsPerInch() const override { return Dpi(); }
  TRect ScreenBounds() const override;
  void SetScreenBounds(const TRect& bounds) override;
  void VisibleChanged() override;
  void SyncBounds() override;
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

  HWND Tooltip(bool create);
  void UpdateTooltipDelay();

 private:
  DWORD Style() const;
  DWORD ExStyle() const;
  void ReportBounds();
  void RefreshDescendants(TWinControl& container);
  // The window takes the form's place, if it has not yet.
  void TakePendingPlace();

  TForm& form_;
  POINT systemPlace_{};
  // Until the window first shows it takes its place once, then: each move of
  // a hidden top-level window is a round trip to the window server, and a
  // form is sized several times while it is built.
  bool shown_ = false;
  bool placePending_ = false;
  // Null until Tooltip is first called with create set.
  HWND tooltip_ = nullptr;
};

}  // namespace ui::win32
