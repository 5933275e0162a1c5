#pragma once
// Where the shell finds its special folders, for the default profile or the
// current user, and where Windows looks for its installation files. Every
// keystroke in a path writes it.
#include <string>
#include <vector>

#include "frames/BuiltInFrame.h"
#include "platform/SystemPlaces.h"
#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"
#include "ui/ListBox.h"
#include "ui/StdCtrls.h"

namespace frames {

class TEditPathsFrame : public TBuiltInFrame {
 public:
  explicit TEditPathsFrame(ui::TComponent* owner);

  static constexpr const char* kInstallPathHint =
      "Папка, в которой Windows ищет свои установочные файлы";
  static constexpr const char* kSourcePath = "SourcePath";
  // The folder field writes the selected row's value, in the default
  // profile's keys or the current user's as the check box says; a change
  // names its folder itself.
  static constexpr FrameSetting kSettings[] = {
      {"edInstallPath",
       "Папка установочных файлов Windows",
       kInstallPathHint,
       {SettingPlace::Kind::Registry, platform::RegistryRoot::LocalMachine, platform::kSetupKey,
        kSourcePath}},
      {"edFolder",
       "Путь к системной папке",
       "",
       {SettingPlace::Kind::Registry, platform::RegistryRoot::CurrentUser,
        platform::kShellFoldersKey, ""}},
  };

  ui::TPanel* MainPanel = nullptr;
  ui::TGroupBox* gbInstallPath = nullptr;
  ui::TEdit* edInstallPath = nullptr;
  ui::TBitBtn* bbInstallPath = nullptr;
  ui::TGroupBox* GroupBox2 = nullptr;
  ui::TPanel* pAllUsers = nullptr;
  ui::TCheckBox* cbAllUsers = nullptr;
  ui::TGroupBox* GroupBox3 = nullptr;
  ui::TGroupBox* gbFolder = nullptr;
  ui::TEdit* edFolder = nullptr;
  ui::TBitBtn* bbFolder = nullptr;
  ui::TListBox* lstFolders = nullptr;

  // Row i of lstFolders belongs to entry i of both.
  const std::vector<std::string>& FolderValueNames() const { return folderValueNames_; }
  const std::vector<std::string>& FolderDisplayNames() const { return folderDisplayNames_; }

  void FrameResize(ui::TObject* sender);
  void lstFoldersClick(ui::TObject* sender);
  void edFolderChange(ui::TObject* sender);
  void edInstallPathChange(ui::TObject* sender);
  void bbFolderClick(ui::TObject* sender);
  void bbInstallPathClick(ui::TObject* sender);

 protected:
  void BuildControls() override;
  // Shows the panel, the installation path and the selected row's folder;
  // the rows are listed once, with the first one selected.
  void Load() override;

 private:
  // The value name of the selected row; empty when none is selected.
  std::string SelectedValueName() const;
  // The selected row's path, read from the profile the check box names.
  void ShowFolder();
  void Browse(ui::TEdit& edit);

  std::vector<std::string> folderValueNames_;
  std::vector<std::string> folderDisplayNames_;
};

}  // namespace frames
