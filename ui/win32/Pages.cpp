#include "ui/Pages.h"

#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

class PageControlWindow : public WindowPeer<PageControlPeer> {
 public:
  explicit PageControlWindow(TPageControl& pageControl)
      : WindowPeer(pageControl), pageControl_(pageControl) {
    CreateChild(WC_TABCONTROLW, WS_TABSTOP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
    TabsChanged();
  }
  void TabsChanged() override {
    {
      const FlagScope syncing(syncing_);
      SendMessageW(handle_, TCM_DELETEALLITEMS, 0, 0);
      for (int i = 0; i < pageControl_.PageCount(); ++i) {
        std::wstring caption = WindowText(pageControl_.Pages(i)->Caption());
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(handle_, TCM_INSERTITEMW, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
      }
    }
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
    // A nonzero result tells the system that the background is done.
    result = 1;
    return true;
  }
};

}  // namespace

std::unique_ptr<PageControlPeer> Win32Backend::CreatePageControlPeer(TPageControl& pageControl) {
  return std::make_unique<PageControlWindow>(pageControl);
}
std::unique_ptr<ContainerPeer> Win32Backend::CreatePagePeer(TWinControl& page) {
  return std::make_unique<PageWindow>(page);
}

}  // namespace ui::win32
