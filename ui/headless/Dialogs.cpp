#include "ui/Dialogs.h"

#include <deque>

#include "ui/Dispatch.h"
#include "ui/headless/Commands.h"

namespace ui::headless {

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

}  // namespace ui::headless
