#include <deque>

#include "ui/Backend.h"
#include "ui/Dialogs.h"
#include "ui/Dispatch.h"
#include "ui/Menus.h"
#include "ui/Pages.h"
#include "ui/Splitter.h"
#include "ui/headless/Commands.h"

namespace ui::headless {

namespace {

// Only the focus has to be kept for these kinds; they take none.
template <class Interface>
class PlainPeer : public Interface {
 public:
  void BoundsChanged() override {}
  void VisibleChanged() override {}
  void EnabledChanged() override {}
  void TextChanged() override {}
  void FontChanged() override {}
  void HintChanged() override {}
  void CursorChanged() override {}
  void SetFocus() override {}
  bool Focused() const override { return false; }
};

class ContainerPeerImpl : public PlainPeer<ContainerPeer> {
 public:
  void AppearanceChanged() override {}
};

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

bool FolderDialog::Confirm(const std::string& folder) {
  if (confirmed_) return true;
  bool accepted = false;
  Dispatch([&] { accepted = request_.accept(folder); });
  if (accepted) {
    request_.folder = folder;
    confirmed_ = true;
  }
  return accepted;
}

bool RunFolderDialog(FolderDialogRequest& request) {
  HeadlessBackend& backend = Current();
  auto& folders = backend.Commands().folderDialogs;
  if (folders.empty()) {
    backend.Fail("an unscripted folder dialog starting at \"" + request.folder + "\"");
    return false;
  }
  const auto user = std::move(folders.front());
  folders.pop_front();
  FolderDialog dialog(request);
  dialog.initial_ = request.folder;
  Dispatch([&] { user(dialog); });
  // A dialog the user did not confirm was cancelled.
  return dialog.confirmed_;
}

HeadlessBackend::CommandScript& HeadlessBackend::Commands() {
  if (!commandScript_) commandScript_ = std::make_shared<CommandScript>();
  return *commandScript_;
}

std::unique_ptr<PageControlPeer> HeadlessBackend::CreatePageControlPeer(TPageControl& pageControl) {
  return std::make_unique<PageControlPeerImpl>(*this, pageControl);
}
std::unique_ptr<ContainerPeer> HeadlessBackend::CreatePagePeer(TWinControl&) {
  return std::make_unique<ContainerPeerImpl>();
}
std::unique_ptr<ContainerPeer> HeadlessBackend::CreateSplitterPeer(TSplitter&) {
  return std::make_unique<ContainerPeerImpl>();
}
std::unique_ptr<ContainerPeer> HeadlessBackend::CreateSpeedButtonPeer(TSpeedButton&) {
  return std::make_unique<ContainerPeerImpl>();
}
std::unique_ptr<MenuPeer> HeadlessBackend::CreateMenuPeer(TMenu& menu) {
  return std::make_unique<MenuPeerImpl>(*this, menu);
}

bool HeadlessBackend::ExecuteOpenDialog(TOpenDialog& dialog) {
  auto& dialogs = Commands().openDialogs;
  if (dialogs.empty()) {
    Fail("an unscripted file dialog for \"" + dialog.FileName() + "\"");
    return false;
  }
  const auto user = std::move(dialogs.front());
  dialogs.pop_front();
  // The user works on a copy: cancelling leaves the dialog's state as it was.
  const std::string before = dialog.FileName();
  bool confirmed = false;
  Dispatch([&] { confirmed = user(dialog); });
  if (!confirmed) dialog.SetFileName(before);
  return confirmed;
}

bool HeadlessBackend::ExecuteFolderDialog(FolderDialogRequest& request) {
  return RunFolderDialog(request);
}

void ExpectOpenDialog(std::function<bool(TOpenDialog&)> user) {
  Current().Commands().openDialogs.push_back(std::move(user));
}

void ExpectFolderDialog(std::function<void(FolderDialog&)> user) {
  Current().Commands().folderDialogs.push_back(std::move(user));
}

void ExpectPopup(std::function<void(TPopupMenu&)> user) {
  Current().Commands().popups.push_back(std::move(user));
}

int PendingCommandAnswers() { return Current().Commands().Pending(); }

void SelectTab(TPageControl& pageControl, int index) {
  if (pageControl.Enabled()) pageControl.NativeTabSelected(index);
  AfterUserAction();
}

void ChooseMenuItem(TMenuItem& item) {
  item.NativeClick();
  AfterUserAction();
}

void DragSplitter(TSplitter& splitter, int offset, int steps) {
  splitter.NativeBeginDrag();
  for (int step = 1; step <= steps; ++step) splitter.NativeDrag(offset * step / steps);
  splitter.NativeEndDrag();
  AfterUserAction();
}

}  // namespace ui::headless
