/*
 * Declares the window behind a form, which applies the form's border, place and visibility,
 * reports the user's changes back and holds one tool tip window for the form.
 */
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

  TForm& form_;
  // The window's place right after creation, in screen pixels.
  POINT systemPlace_{};
  // Null until Tooltip is first called with create set.
  HWND tooltip_ = nullptr;
};

}  // namespace ui::win32
