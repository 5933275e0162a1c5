#pragma once
// The window "Журнал изменений": the journal's records, newest first, with
// undo of the chosen ones or of the whole session, and their export as a
// registry file.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Journal.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/ListView.h"
#include "ui/StdCtrls.h"

namespace app {

class TJournalForm : public ui::TForm {
 public:
  TJournalForm(ui::TComponent* owner, TJournal& journal);

  ui::TListView* lvChanges;
  ui::TPanel* pButtons;
  ui::TButton* bUndoChosen;
  ui::TButton* bUndoSession;
  ui::TButton* bExport;
  ui::TCheckBox* cbOldStates;
  ui::TButton* bClose;

  // Something was undone: the frame on show must read the system again.
  std::function<void()> OnUndone;

  void bUndoChosenClick(ui::TObject* sender);
  void bUndoSessionClick(ui::TObject* sender);
  void bExportClick(ui::TObject* sender);

  // The record of each row, top to bottom.
  const std::vector<std::uint64_t>& RowRecords() const { return rowRecords_; }

 private:
  void FillList();
  // The rows with a check mark; without any, the selected row.
  std::vector<std::uint64_t> ChosenRecords() const;
  void Undo(const std::vector<std::uint64_t>& ids);

  TJournal& journal_;
  std::vector<std::uint64_t> rowRecords_;
  // A command runs: its message boxes let other clicks through.
  bool busy_ = false;
};

}  // namespace app
