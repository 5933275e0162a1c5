#pragma once
// Every program that Windows starts by itself, one row with a check box
// each: switched off and on, its command line edited, deleted, moved between
// the personal and the common registry, or added. Every change is written at
// once.
#include "frames/AutoStartEntries.h"
#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Guards.h"
#include "ui/ListView.h"
#include "ui/StdCtrls.h"

namespace frames {

class TAutoStartFrame : public ui::TFrame {
 public:
  explicit TAutoStartFrame(ui::TComponent* owner);

  ui::TPanel* pTool;
  ui::TEdit* edCmdLine;
  ui::TBitBtn* bbDelete;
  ui::TBitBtn* bbInUser;
  ui::TBitBtn* bbInUsers;
  ui::TBitBtn* bbAdd;
  ui::TPanel* MainPanel;
  ui::TTimer* Timer;
  // Null until the first tick of Timer, so that the frame shows before the
  // places are read.
  ui::TListView* lvMain = nullptr;
  TASList Entries;

  void TimerTimer(ui::TObject* sender);
  void MainPanelResize(ui::TObject* sender);
  void pToolResize(ui::TObject* sender);
  void edCmdLineChange(ui::TObject* sender);
  void bbDeleteClick(ui::TObject* sender);
  void MoveInRegistryClick(ui::TObject* sender);
  void bbAddClick(ui::TObject* sender);

  void LoadEntries();
  void FillList();
  void lvMainChange(ui::TObject* sender, ui::TListItem* item, ui::TItemChange change);
  void UpdateTools();
  void ApplyCheckChange();

 private:
  ui::TBitBtn* AddButton(const char* name, const std::string& caption, const std::string& hint);
  void AddRow(const TASHeader& entry);
  // The selected row's index, -1 when none is.
  int SelectedIndex() const;
  // The change events that the frame's own changes of the list view and the
  // edit raise are ignored while this is set.
  bool Updating = false;
  // Held while a prompt or the file dialog runs; a handler that let its
  // modal loop run asks it whether the frame is still there.
  ui::ReentryFlag asking_;
};

}  // namespace frames
