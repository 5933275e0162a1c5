#include "ui/Menus.h"

#include "ui/Dispatch.h"
#include "ui/headless/Commands.h"

namespace ui::headless {

namespace {

class MenuPeerImpl : public MenuPeer {
 public:
  MenuPeerImpl(HeadlessBackend& backend, TMenu& menu) : backend_(backend), menu_(menu) {}
  void ItemsChanged() override {}
  void FormChanged() override {}
  void Popup(int, int) override {
    auto& popups = backend_.Commands().popups;
    auto* popup = dynamic_cast<TPopupMenu*>(&menu_);
    if (popups.empty() || !popup) {
      backend_.Fail("an unscripted popup menu");
      return;
    }
    const auto user = std::move(popups.front());
    popups.pop_front();
    Dispatch([&] { user(*popup); });
  }

 private:
  HeadlessBackend& backend_;
  TMenu& menu_;
};

}  // namespace

std::unique_ptr<MenuPeer> HeadlessBackend::CreateMenuPeer(TMenu& menu) {
  return std::make_unique<MenuPeerImpl>(*this, menu);
}

void ExpectPopup(std::function<void(TPopupMenu&)> user) {
  Current().Commands().popups.push_back(std::move(user));
}

void ChooseMenuItem(TMenuItem& item) {
  item.NativeClick();
  AfterUserAction();
}

}  // namespace ui::headless
