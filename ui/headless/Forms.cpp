#include "ui/Forms.h"

#include "ui/Dispatch.h"
#include "ui/headless/Peer.h"

namespace ui::headless {

namespace {

class FramePeerImpl : public Peer<FramePeer> {
 public:
  using Peer::Peer;
  void AppearanceChanged() override {}
  void ScrollChanged(int) override {}
};

class FormPeerImpl : public Peer<FormPeer> {
 public:
  FormPeerImpl(HeadlessBackend& backend, TForm& form) : Peer(backend, form), form_(form) {}

  void BorderChanged() override {}

  // The frame of the classic Windows look, as Wine draws it, and a menu bar
  // of one line.
  TRect FrameInsets() const override {
    TRect insets;
    switch (form_.BorderStyle()) {
      case bsNone:
        break;
      case bsSizeable:
        insets = {4, 23, 4, 4};
        break;
      case bsSingle:
      case bsDialog:
        insets = {3, 22, 3, 3};
        break;
    }
    if (form_.Menu()) insets.Top += kMenuBarHeight;
    return insets;
  }
  static constexpr int kMenuBarHeight = 19;

  void PlaceOnFirstShow() override {
    TRect bounds = form_.BoundsRect();
    int left = bounds.Left, top = bounds.Top;
    const TSize screen = backend_.ScreenSize();
    switch (form_.Position()) {
      case poDesigned:
        return;
      case poDefaultPosOnly:
        // Where a system cascade puts the first window.
        left = 26;
        top = 26;
        break;
      case poDesktopCenter:
      case poScreenCenter:
        left = (screen.Width - Scale(bounds.Width())) / 2;
        top = (screen.Height - Scale(bounds.Height())) / 2;
        break;
    }
    form_.NativeBoundsChanged({left, top, left + bounds.Width(), top + bounds.Height()});
  }

  int PixelsPerInch() const override { return backend_.PixelsPerInch(); }

  // As a window keeps the size in pixels that it was given, until the
  // form's own size changes.
  TRect ScreenBounds() const override {
    const TRect bounds = form_.BoundsRect();
    const TSize size = bounds.Width() == givenFor_.Width && bounds.Height() == givenFor_.Height
                           ? given_
                           : TSize{Scale(bounds.Width()), Scale(bounds.Height())};
    return {bounds.Left, bounds.Top, bounds.Left + size.Width, bounds.Top + size.Height};
  }

  void SetScreenBounds(const TRect& bounds) override {
    const int dpi = PixelsPerInch();
    const int width = metrics::MulDiv(bounds.Width(), metrics::kDesignDpi, dpi);
    const int height = metrics::MulDiv(bounds.Height(), metrics::kDesignDpi, dpi);
    form_.NativeBoundsChanged({bounds.Left, bounds.Top, bounds.Left + width, bounds.Top + height});
    given_ = {bounds.Width(), bounds.Height()};
    givenFor_ = {form_.Width(), form_.Height()};
  }

  void VisibleChanged() override {
    Peer::VisibleChanged();
    if (form_.Visible()) Dispatch([&] { form_.FocusInitial(); });
  }

 private:
  int Scale(int value) const {
    return metrics::MulDiv(value, PixelsPerInch(), metrics::kDesignDpi);
  }

  TForm& form_;
  // The size in pixels last given to the window, and the form's size then.
  TSize given_;
  TSize givenFor_{-1, -1};
};

}  // namespace

std::unique_ptr<FormPeer> HeadlessBackend::CreateFormPeer(TForm& form) {
  return std::make_unique<FormPeerImpl>(*this, form);
}

std::unique_ptr<FramePeer> HeadlessBackend::CreateFramePeer(TFrame& frame) {
  return std::make_unique<FramePeerImpl>(*this, frame);
}

}  // namespace ui::headless
