#pragma once
// The headless user of pages, splitters, menus and the file and folder
// dialogs. Dialogs and popup menus are answered by the script, in the order
// the program meets them; one that nothing answers fails the test.
#include <functional>
#include <string>

#include "ui/headless/Headless.h"

namespace ui {
class TMenuItem;
class TOpenDialog;
class TPageControl;
class TPopupMenu;
class TRadioGroup;
class TSpeedButton;
class TSplitter;
}  // namespace ui

namespace ui::headless {

// The folder dialog as the script's user sees it.
class FolderDialog {
 public:
  explicit FolderDialog(FolderDialogRequest& request) : request_(request) {}
  // The folder the dialog started at.
  const std::string& InitialFolder() const { return initial_; }
  // Types `folder` and presses OK; true when the dialog accepted it and
  // closed (a missing folder is first asked about and created).
  bool Confirm(const std::string& folder);
  bool Confirmed() const { return confirmed_; }

 private:
  friend bool RunFolderDialog(FolderDialogRequest&);
  FolderDialogRequest& request_;
  std::string initial_;
  bool confirmed_ = false;
};

struct HeadlessBackend::CommandScript {
  // Each returns true to confirm (the open dialog's user sets FileName).
  std::deque<std::function<bool(TOpenDialog&)>> openDialogs;
  std::deque<std::function<void(FolderDialog&)>> folderDialogs;
  // The user may choose an item (ChooseMenuItem) or dismiss the menu.
  std::deque<std::function<void(TPopupMenu&)>> popups;
  int Pending() const {
    return static_cast<int>(openDialogs.size() + folderDialogs.size() + popups.size());
  }
};

// The next file-open dialog runs `user`; true confirms with its FileName.
void ExpectOpenDialog(std::function<bool(TOpenDialog&)> user);
void ExpectFolderDialog(std::function<void(FolderDialog&)> user);
void ExpectPopup(std::function<void(TPopupMenu&)> user);
// Answers of this kind that nothing met yet.
int PendingCommandAnswers();

// The user's actions; each ends with an idle pass.
void SelectTab(TPageControl& pageControl, int index);
void ChooseMenuItem(TMenuItem& item);
// Presses the splitter, moves the mouse by `offset` (right or down) in the
// given steps, and releases it.
void DragSplitter(TSplitter& splitter, int offset, int steps = 4);

}  // namespace ui::headless
