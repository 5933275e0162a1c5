#include "ui/Pages.h"

#include "ui/headless/Commands.h"
#include "ui/headless/Peer.h"

namespace ui::headless {

namespace {

class PageControlPeerImpl : public PlainPeer<PageControlPeer> {
 public:
  PageControlPeerImpl(HeadlessBackend& backend, TControl& control)
      : backend_(backend), control_(control) {}
  ~PageControlPeerImpl() override {
    if (backend_.Focused() == &control_) backend_.SetFocused(nullptr);
  }
  void TabsChanged() override {}
  void ActivePageChanged() override {}
  void SetFocus() override {
    backend_.SetFocused(&control_);
    control_.NativeFocused();
  }
  bool Focused() const override { return backend_.Focused() == &control_; }

 private:
  HeadlessBackend& backend_;
  TControl& control_;
};

}  // namespace

std::unique_ptr<PageControlPeer> HeadlessBackend::CreatePageControlPeer(TPageControl& pageControl) {
  return std::make_unique<PageControlPeerImpl>(*this, pageControl);
}

std::unique_ptr<ContainerPeer> HeadlessBackend::CreatePagePeer(TWinControl&) {
  return std::make_unique<PlainContainerPeer>();
}

void SelectTab(TPageControl& pageControl, int index) {
  if (pageControl.Enabled()) pageControl.NativeTabSelected(index);
  AfterUserAction();
}

}  // namespace ui::headless
