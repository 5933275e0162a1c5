#pragma once
// The file types of the shell's "New" menu: one row per type, removed here,
// edited or added in TEditCreateForm.
#include "frames/BuiltInFrame.h"
#include "frames/ShellNewEntries.h"
#include "ui/ExtCtrls.h"
#include "ui/ImgList.h"
#include "ui/ListBox.h"
#include "ui/SpeedButton.h"

namespace frames {

class TMenuCreateFrame : public TBuiltInFrame {
 public:
  explicit TMenuCreateFrame(ui::TComponent* owner);

  // The list shows the ShellNew key below each extension key of the root
  // (".txt\ShellNew"); the entry editor writes them.
  static constexpr FrameSetting kSettings[] = {
      {"lstMenuCreate",
       "Меню \"Создать\"",
       "",
       {SettingPlace::Kind::Registry, platform::RegistryRoot::ClassesRoot, kShellNew, ""}},
  };

  ui::TImageList* ImageList1 = nullptr;
  ui::TBevel* Bevel1 = nullptr;
  ui::TPanel* Panel1 = nullptr;
  ui::TSpeedButton* sbAdd = nullptr;
  ui::TSpeedButton* sbDelete = nullptr;
  ui::TSpeedButton* sbEdit = nullptr;
  ui::TListBox* lstMenuCreate = nullptr;

  // Row i of lstMenuCreate is entry i.
  const ShellNewEntries& Entries() const { return entries_; }

  void lstMenuCreateClick(ui::TObject* sender);
  void sbDeleteClick(ui::TObject* sender);
  void sbEditClick(ui::TObject* sender);
  void sbAddClick(ui::TObject* sender);

  // Reads the list anew from the registry; no row stays selected.
  void BuildList();

 protected:
  void BuildControls() override;
  // Reads the list anew, in slices over a large root; the row of the same
  // text as the one selected before is selected again.
  void Load() override;

 private:
  void UpdateButtons();
  // Shows `entries`, row i for entry i; no row stays selected.
  void ShowEntries(ShellNewEntries entries);
  // Runs the editor on row `row`, or on a new entry for -1, then loads the
  // list again.
  void RunEditor(int row);

  ShellNewEntries entries_;
  bool built_ = false;
};

}  // namespace frames
