#pragma once
// The window "Журнал изменений": the journal's records, newest first, with
// undo of the chosen ones or of the whole session, and their export for
// other machines.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Journal.h"
#include "core/JournalExport.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Guards.h"
#include "ui/ListView.h"
#include "ui/StdCtrls.h"

namespace app {

class TJournalForm : public ui::TForm {
 public:
  TJournalForm(ui::TComponent* owner, core::TJournal& journal);

  ui::TListView* lvChanges;
  ui::TPanel* pButtons;
  ui::TButton* bUndoChosen;
  ui::TButton* bUndoSession;
  ui::TButton* bExport;
  ui::TButton* bApplyFile;
  ui::TButton* bClose;

  // Something was undone: the frame on show must read the system again.
  std::function<void()> OnUndone;

  void bUndoChosenClick(ui::TObject* sender);
  void bUndoSessionClick(ui::TObject* sender);
  void bExportClick(ui::TObject* sender);
  // Ctrl+O as well: the preview of a settings file the user picks.
  void bApplyFileClick(ui::TObject* sender);

  // The records that a row stands for: a row of its own, or an event's row
  // and the rows it opens to.
  std::vector<std::uint64_t> RowRecords(int row) const;
  // Opens an event's row to its keys and values, or closes it; a double
  // click or Enter on the row does it.
  void ToggleRow(int row);

 private:
  // The records shown in one row that opens to the details: an undo of a
  // key removed, which writes each key and value again, or the removal itself.
  struct Group {
    std::vector<std::uint64_t> records;  // newest first
    bool open = false;
    bool checked = false;
  };
  // The rows on show: the group's own row (detail -1) or one of its details.
  struct Row {
    std::size_t group;
    int detail;
  };

  void FillList();
  void BuildGroups();
  void ShowRows();
  // The texts of a row's six cells, as the window asks for them.
  std::string CellText(int row, int column);
  std::array<std::string, 6> GroupRowTexts(const Group& group, bool opens) const;
  bool Opens(const Group& group) const;
  // The details a group opens to; none for a group that does not open.
  std::vector<std::vector<std::string>> Details(const Group& group) const;
  // A record of the journal as the rows were last filled.
  const core::JournalRecord* Record(std::uint64_t id) const;
  void lvChangesRowChange(int row, ui::TItemChange change);
  // The rows with a check mark; without any, the selected row.
  std::vector<std::uint64_t> ChosenRecords() const;
  void Undo(const std::vector<std::uint64_t>& ids);
  // The file or, for a policy, the folder the user picks; nothing when cancelled.
  std::optional<std::string> ExportTarget(core::ExportFormat format, bool revert);

  core::TJournal& journal_;
  std::vector<Group> groups_;
  std::vector<Row> rows_;
  std::unordered_map<std::uint64_t, const core::JournalRecord*> byId_;
  // The details of each open group, by group, as the rows were last filled.
  std::unordered_map<std::size_t, std::vector<std::vector<std::string>>> details_;
  // Each group's newest record, as the rows were last filled.
  std::vector<std::uint64_t> shownGroups_;
  // The last row whose texts the window asked for.
  int cachedRow_ = -1;
  std::array<std::string, 6> cachedTexts_;
  // The list is refilled: its check marks are not the user's.
  bool filling_ = false;
  // A command runs: its message boxes let other clicks through.
  ui::ReentryFlag busy_;
  // The export dialog starts where the last export of this window left it.
  core::ExportFormat lastFormat_ = core::ExportFormat::Reg;
  bool lastRevert_ = false;
  std::string lastPolicyFolder_;
};

}  // namespace app
