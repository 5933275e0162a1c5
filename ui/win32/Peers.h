/*
 * Exposes one peer class by its type, FormWindow, and a set of maker functions that each take a
 * control by reference and return an owning pointer to a peer interface. The concrete type matters
 * where a caller needs more than the virtual interface, as Win32Backend does for tooltips.
 */
#pragma once
// The Win32 peers that other parts of the backend need to know by type.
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
  // Win32Backend::HintHidePauseChanged calls this for each form in Screen whose peer is a
  // FormWindow.
  void UpdateTooltipDelay();

 private:
  DWORD Style() const;
  DWORD ExStyle() const;
  void ReportBounds();
  void RefreshDescendants(TWinControl& container);

  // Held by reference, so the form has to outlive its peer.
  TForm& form_;
  POINT systemPlace_{};
  HWND tooltip_ = nullptr;
};

// One maker per control kind; the backend's factory calls them.
std::unique_ptr<FormPeer> MakeFormPeer(TForm& form);
std::unique_ptr<FramePeer> MakeFramePeer(TFrame& frame);
std::unique_ptr<ContainerPeer> MakePanelPeer(TPanel& panel);
std::unique_ptr<ControlPeer> MakeGroupBoxPeer(TGroupBox& groupBox);
std::unique_ptr<ContainerPeer> MakeBevelPeer(TBevel& bevel);
std::unique_ptr<LabelPeer> MakeLabelPeer(TLabel& label);
std::unique_ptr<EditPeer> MakeEditPeer(TEdit& edit);
std::unique_ptr<CheckPeer> MakeCheckBoxPeer(TCheckBox& checkBox);
std::unique_ptr<CheckPeer> MakeRadioButtonPeer(TRadioButton& radioButton);
std::unique_ptr<ButtonPeer> MakeButtonPeer(TButton& button);

}  // namespace ui::win32
