#pragma once
// Where the shell finds its special folders, for the default profile or the
// current user, and where Windows looks for its installation files. Every
// keystroke in a path writes it.
#include <functional>
#include <string>
#include <vector>

#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Guards.h"
#include "ui/ListBox.h"
#include "ui/StdCtrls.h"

namespace frames {

class TEditPathsFrame : public ui::TFrame {
 public:
  explicit TEditPathsFrame(ui::TComponent* owner);

  ui::TPanel* MainPanel;
  ui::TGroupBox* gbInstallPath;
  ui::TEdit* edInstallPath;
  ui::TBitBtn* bbInstallPath;
  ui::TGroupBox* GroupBox2;
  ui::TPanel* pAllUsers;
  ui::TCheckBox* cbAllUsers;
  ui::TGroupBox* GroupBox3;
  ui::TListBox* lstFolders;
  ui::TGroupBox* gbFolder;
  ui::TEdit* edFolder;
  ui::TBitBtn* bbFolder;
  ui::TTimer* Timer;

  // Row i of lstFolders belongs to entry i of both.
  std::vector<std::string> FolderValueNames;
  std::vector<std::string> FolderDisplayNames;

  void FrameResize(ui::TObject* sender);
  void TimerTimer(ui::TObject* sender);
  void lstFoldersClick(ui::TObject* sender);
  void edFolderChange(ui::TObject* sender);
  void edInstallPathChange(ui::TObject* sender);
  void bbFolderClick(ui::TObject* sender);
  void bbInstallPathClick(ui::TObject* sender);

 private:
  void CreateControls();
  // The value name of the selected row; empty when none is selected.
  std::string SelectedValueName() const;
  void Browse(ui::TEdit& edit);
  // After a refused write: the field shows the registry as it stayed.
  static void ShowStored(const std::function<void()>& show) noexcept;

  // Set while the frame fills its own fields: their changes write nothing.
  bool Updating = false;
  // Held while the folder dialog runs.
  ui::ReentryFlag Browsing;
};

}  // namespace frames
