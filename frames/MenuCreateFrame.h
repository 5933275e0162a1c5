#pragma once
// The file types of the shell's "New" menu: one row per type, removed here,
// edited or added in TEditCreateForm.
#include "frames/ShellNewEntries.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Guards.h"
#include "ui/ImgList.h"
#include "ui/ListBox.h"
#include "ui/SpeedButton.h"

namespace frames {

class TMenuCreateFrame : public ui::TFrame {
 public:
  explicit TMenuCreateFrame(ui::TComponent* owner);

  ui::TBevel* Bevel1;
  ui::TPanel* Panel1;
  ui::TSpeedButton* sbAdd;
  ui::TSpeedButton* sbDelete;
  ui::TSpeedButton* sbEdit;
  ui::TListBox* lstMenuCreate;
  ui::TTimer* Timer;
  ui::TImageList* ImageList1;

  // Row i of lstMenuCreate is entry i.
  const ShellNewEntries& Entries() const { return FEntries; }

  void TimerTimer(ui::TObject* sender);
  void lstMenuCreateClick(ui::TObject* sender);
  void sbDeleteClick(ui::TObject* sender);
  void sbEditClick(ui::TObject* sender);
  void sbAddClick(ui::TObject* sender);

  // Reads the list anew from the registry; no row stays selected.
  void BuildList();

 private:
  void CreateControls();
  void UpdateButtons();
  // Runs the editor on row `row`, or on a new entry for -1, then rebuilds
  // the list and selects the row of the same text again.
  void RunEditor(int row);

  ShellNewEntries FEntries;
  bool FBuilt = false;
  // Set while the editor runs: its modal loop lets a second click through.
  ui::ReentryFlag FEditing;
};

}  // namespace frames
