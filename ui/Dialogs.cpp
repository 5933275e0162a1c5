#include "ui/Dialogs.h"

#include <utility>

#include "platform/Files.h"
#include "ui/Backend.h"
#include "ui/Forms.h"

namespace ui {

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

bool TOpenDialog::Execute() { return CurrentBackend().ExecuteOpenDialog(*this); }

std::string CreateFolderQuestion(const std::string& folder) {
  return "Папка \"" + folder + "\" не существует.\nСоздать её?";
}

std::string NearestExistingFolder(std::string folder) {
  while (!folder.empty()) {
    if (platform::DirectoryExists(folder)) return folder;
    const std::size_t end = folder.find_last_not_of("\\/");
    // A missing drive ("Q:", "Q:\\") has no parent to climb to.
    if (end == std::string::npos || (end == 1 && folder[1] == ':')) return {};
    const std::size_t cut = folder.find_last_of("\\/", end);
    if (cut == std::string::npos) return {};
    // Nor has a network share: "\\\\server" is no folder.
    const bool network =
        folder.size() > 1 && (folder[0] == '\\' || folder[0] == '/') && folder[1] == folder[0];
    if (network && folder.find_first_of("\\/", 2) >= cut) return {};
    std::string parent = folder.substr(0, cut == 0 ? 1 : cut);
    if (parent.size() == 2 && parent[1] == ':') parent += folder[cut];
    // Every step is shorter, so the climb ends.
    if (parent.size() >= folder.size()) return {};
    folder = std::move(parent);
  }
  return {};
}

bool CreateFolderWithParents(const std::string& folder) {
  if (folder.empty()) return false;
  // Every prefix that ends before a separator is a parent, except the
  // root, a drive ("C:") and the server and share of a network path.
  std::size_t start = 0;
  if (folder.size() >= 2 && (folder[0] == '\\' || folder[0] == '/') && folder[1] == folder[0]) {
    const std::size_t server = folder.find_first_of("\\/", 2);
    start = server == std::string::npos ? folder.size() : folder.find_first_of("\\/", server + 1);
    if (start == std::string::npos) return platform::DirectoryExists(folder);
  }
  for (std::size_t at = folder.find_first_of("\\/", start + 1);;
       at = folder.find_first_of("\\/", at + 1)) {
    const std::string prefix = folder.substr(0, at);
    const bool last = at == std::string::npos;
    if (!prefix.empty() && prefix.back() != ':' && !platform::DirectoryExists(prefix)) {
      if (!platform::MakeDirectory(prefix) && !platform::DirectoryExists(prefix)) return false;
    }
    if (last) break;
  }
  return platform::DirectoryExists(folder);
}

bool SelectDirectory(std::string& directory) {
  FolderDialogRequest request;
  request.caption = "Выбор папки";
  request.folder = directory;
  request.accept = [](const std::string& folder) {
    if (folder.empty()) return false;
    if (platform::DirectoryExists(folder)) return true;
    const std::string title = Application ? Application->Title() : std::string();
    if (Application->MessageBox(CreateFolderQuestion(folder), title,
                                mb::kYesNo | mb::kIconQuestion) != idYes) {
      return false;
    }
    if (CreateFolderWithParents(folder)) return true;
    Application->MessageBox("Не удалось создать папку \"" + folder + "\"", title,
                            mb::kOk | mb::kIconStop);
    return false;
  };
  if (!CurrentBackend().ExecuteFolderDialog(request)) return false;
  directory = request.folder;
  return true;
}

}  // namespace ui
