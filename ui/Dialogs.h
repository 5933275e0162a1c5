#pragma once
// The file-open dialog and the folder selection dialog.
#include <functional>
#include <string>

#include "ui/Component.h"

namespace ui {

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner);
  // Pairs of description and pattern, separated by '|':
  // "Ini-файлы|*.ini|Все файлы|*.*".
  const std::string& Filter() const { return filter_; }
  void SetFilter(const std::string& filter) { filter_ = filter; }
  // The name the dialog starts with and, after Execute, the full name chosen.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& fileName) { fileName_ = fileName; }
  // The caption; empty for the system's.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& InitialDir() const { return initialDir_; }
  void SetInitialDir(const std::string& folder) { initialDir_ = folder; }
  // The dialog that saves: the file need not exist, an existing one is
  // replaced only after the user agrees, and a name typed without an
  // extension gets DefaultExt ("reg", no dot).
  bool ForSaving() const { return forSaving_; }
  void SetForSaving(bool forSaving) { forSaving_ = forSaving; }
  const std::string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const std::string& extension) { defaultExt_ = extension; }

  // Shows the dialog modally; true when the user chose a file (an existing
  // one unless ForSaving), whose full name is then FileName. Cancelling
  // changes nothing.
  bool Execute();

 private:
  bool forSaving_ = false;
  std::string defaultExt_;
  std::string filter_;
  std::string fileName_;
  std::string title_;
  std::string initialDir_;
};

// What a backend's folder dialog needs: where to start, and the check that
// runs when the user confirms a folder (it may ask and create it); the
// dialog closes only when the check accepts.
struct FolderDialogRequest {
  std::string caption;
  std::string folder;
  std::function<bool(const std::string& folder)> accept;
};

// The folder selection dialog: a drive list, the folders of the current
// folder and an editable folder name, starting at `directory`. A folder that
// does not exist yet is created, with its parents, after the user agrees.
// True when confirmed; `directory` is then the chosen folder.
bool SelectDirectory(std::string& directory);

// Where the folder dialog opens for `folder`: the folder itself when it
// exists, else its nearest existing parent; empty when none exists (a drive
// that is gone, a name without a folder), and the dialog shows the drives.
std::string NearestExistingFolder(std::string folder);

// The question asked before a missing folder is created.
std::string CreateFolderQuestion(const std::string& folder);
// Creates the folder and every missing parent; false when one cannot be made.
[[nodiscard]] bool CreateFolderWithParents(const std::string& folder);

}  // namespace ui
