#include "app/JournalForm.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "app/ApplyFileForm.h"
#include "app/JournalExportForm.h"
#include "core/JournalExport.h"
#include "core/JournalExportFiles.h"
#include "core/JournalTexts.h"
#include "core/JournalUndo.h"
#include "core/SettingsFileApply.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "ui/Dialogs.h"

namespace app {
namespace {

constexpr int kButtonTop = 8;

class FormUndoDialogs : public core::UndoDialogs {
 public:
  bool AskOverwrite(const std::string& text) override {
    return ui::Application->MessageBox(text, ui::Application->Title(),
                                       ui::mb::kYesNo | ui::mb::kIconWarning) == ui::idYes;
  }
  void ShowMessage(const std::string& text) override { ui::ShowMessage(text); }
};

constexpr char kUndoneMark[] = " (отменено)";
// An undo of it failed this session, and Ctrl+Z passes it by.
constexpr char kCannotUndoMark[] = " (отменить нельзя)";

const char* MarkOf(const core::JournalRecord& record) {
  if (record.undone) return kUndoneMark;
  return record.cannotUndo ? kCannotUndoMark : "";
}

// Parents first: each key of a removed tree and each of its values.
void AddTreeDetails(const platform::Change& change, const std::string& path,
                    const platform::RegistryTree& tree,
                    std::vector<std::vector<std::string>>& details) {
  platform::Change place = change;
  place.path = path;
  const std::string key = core::ShownPlace(place);
  for (const auto& [name, value] : tree.values) {
    details.push_back({key + " : " + (name.empty() ? "(по умолчанию)" : name),
                       core::ShownValue(value), "удалено"});
  }
  for (const auto& [name, child] : tree.keys) {
    place.path = path + "\\" + name;
    details.push_back({core::ShownPlace(place), "раздел", "раздел удалён"});
    AddTreeDetails(change, place.path, child, details);
  }
}

// A detail's place below the event's key, from that key's own name on: the
// column is too narrow for the whole path, whose start every detail shares.
std::string BelowKey(const std::string& place, const std::string& key) {
  const std::size_t name = key.rfind('\\');
  if (name == std::string::npos || place.compare(0, key.size(), key) != 0) return place;
  return key.substr(name + 1) + place.substr(key.size());
}

bool IsFileApply(const core::JournalRecord& record) {
  return record.context.setting.rfind(core::AppliedFileName(""), 0) == 0;
}

bool OpensToTree(const core::JournalRecord& record) {
  const auto& tree = record.change.oldTree;
  return record.change.kind == platform::ChangeKind::RegistryKeyRemoved && tree &&
         (!tree->values.empty() || !tree->keys.empty());
}

}  // namespace

TJournalForm::TJournalForm(ui::TComponent* owner, core::TJournal& journal)
    : TForm(owner), journal_(journal) {
  SetName("JournalForm");
  SetCaption(ui::Application->Title() + " : Журнал изменений");
  SetPosition(ui::poDesktopCenter);
  SetClientWidth(860);
  SetClientHeight(400);

  pButtons = new ui::TPanel(this);
  pButtons->SetName("pButtons");
  pButtons->SetParent(this);
  pButtons->SetAlign(ui::alBottom);
  pButtons->SetHeight(kButtonTop + ui::metrics::kButtonHeight + 8);

  lvChanges = new ui::TListView(this);
  lvChanges->SetName("lvChanges");
  // Thousands of records: the window asks for the rows it shows.
  lvChanges->SetOwnerData(true);
  lvChanges->SetParent(this);
  lvChanges->SetAlign(ui::alClient);
  lvChanges->SetViewStyle(ui::vsReport);
  lvChanges->SetCheckBoxes(true);
  lvChanges->SetRowSelect(true);
  lvChanges->SetHideSelection(false);
  lvChanges->SetShowHint(true);
  lvChanges->SetHint(
      "Изменения, новые сверху; отметьте те, что нужно отменить или сохранить.\r\n"
      "Строка с \"+\" открывается двойным щелчком или клавишей Enter");
  lvChanges->OnGetText = [this](int row, int column) { return CellText(row, column); };
  lvChanges->OnRowChange = [this](ui::TObject*, int row, ui::TItemChange change) {
    lvChangesRowChange(row, change);
  };
  lvChanges->OnDblClick = [this](ui::TObject*) {
    if (lvChanges->ItemIndex() >= 0) ToggleRow(lvChanges->ItemIndex());
  };
  SetKeyPreview(true);
  // Whatever else is held: Ctrl may still be down from the Ctrl+J that opened the window.
  OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState shift) {
    if (key == 'O' && (shift & ui::ssCtrl)) {
      key = 0;
      bApplyFileClick(this);
      return;
    }
    if (key != ui::vkReturn || ActiveControl() != lvChanges) return;
    if (lvChanges->ItemIndex() < 0) return;
    ToggleRow(lvChanges->ItemIndex());
    key = 0;
  };
  const std::pair<const char*, int> columns[] = {{"Время", 140}, {"Раздел", 110}, {"Параметр", 170},
                                                 {"Место", 216}, {"Было", 100},   {"Стало", 100}};
  for (const auto& [caption, width] : columns) {
    ui::TListColumn* column = lvChanges->Columns().Add();
    column->SetCaption(caption);
    column->SetWidth(width);
  }

  const auto addButton = [this](const char* name, const char* caption, const char* hint, int left,
                                int width) {
    auto* button = new ui::TButton(this);
    button->SetName(name);
    button->SetParent(pButtons);
    button->SetCaption(caption);
    button->SetShowHint(true);
    button->SetHint(hint);
    button->SetBounds(left, kButtonTop, width, ui::metrics::kButtonHeight);
    return button;
  };
  bUndoChosen = addButton("bUndoChosen", "Отменить выбранные",
                          "Вернуть прежнее для отмеченных изменений", 8, 140);
  bUndoChosen->OnClick = [this](ui::TObject* sender) { bUndoChosenClick(sender); };
  bUndoSession = addButton("bUndoSession", "Отменить все за этот сеанс",
                           "Вернуть всё, что изменено с запуска программы", 154, 170);
  bUndoSession->OnClick = [this](ui::TObject* sender) { bUndoSessionClick(sender); };
  bExport = addButton("bExport", "Для других компьютеров…",
                      "Отмеченные изменения реестра — в файл .reg, папку групповой политики, "
                      "сценарий Ansible или конфигурацию WinGet",
                      330, 150);
  bExport->OnClick = [this](ui::TObject* sender) { bExportClick(sender); };
  bApplyFile = addButton("bApplyFile", "Применить файл…",
                         "Показать, что изменит файл .reg или Registry.pol, и применить его "
                         "(Ctrl+O)",
                         486, 120);
  bApplyFile->OnClick = [this](ui::TObject* sender) { bApplyFileClick(sender); };
  bClose = addButton("bClose", "Закрыть", "Закрыть журнал", ClientWidth() - 8 - 90, 90);
  bClose->SetAnchors(ui::akRight | ui::akTop);
  bClose->SetCancel(true);
  bClose->SetModalResult(ui::mrCancel);

  FillList();
  SetActiveControl(lvChanges);
}

void TJournalForm::FillList() {
  BuildGroups();
  ShowRows();
}

void TJournalForm::BuildGroups() {
  // What was open or checked stays so, by the group's newest record.
  std::unordered_set<std::uint64_t> open;
  std::unordered_set<std::uint64_t> checked;
  for (const Group& group : groups_) {
    if (group.open) open.insert(group.records.front());
    if (group.checked) checked.insert(group.records.front());
  }
  const auto holds = [](const std::unordered_set<std::uint64_t>& ids, std::uint64_t id) {
    return ids.count(id) > 0;
  };
  groups_.clear();
  const core::JournalRecord* previous = nullptr;
  const auto& records = journal_.Records();
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (it->ChangesNothing()) continue;
    // The writes of one event that undo one record are that undo, one row.
    const bool sameUndo = previous && it->undoes && it->undoes == previous->undoes &&
                          it->session == previous->session && it->action == previous->action;
    // The writes of one settings file's apply are that apply, one row.
    const bool sameApply = previous && !it->undoes && !previous->undoes &&
                           it->session == previous->session && it->action == previous->action &&
                           IsFileApply(*it) && it->context.setting == previous->context.setting;
    if (sameUndo || sameApply) {
      groups_.back().records.push_back(it->id);
    } else {
      groups_.push_back(Group{{it->id}, holds(open, it->id), holds(checked, it->id)});
    }
    previous = &*it;
  }
}

void TJournalForm::ShowRows() {
  // The row selected stays selected: found again by its group's newest record.
  std::optional<std::pair<std::uint64_t, int>> selected;
  if (const int at = lvChanges->ItemIndex();
      at >= 0 && static_cast<std::size_t>(at) < rows_.size()) {
    const Row& row = rows_[static_cast<std::size_t>(at)];
    if (row.group < shownGroups_.size()) selected.emplace(shownGroups_[row.group], row.detail);
  }
  // Looked up by id once per filling: a journal of 10 000 records is searched
  // once, not once a row.
  byId_.clear();
  byId_.reserve(journal_.Records().size());
  for (const core::JournalRecord& record : journal_.Records()) byId_[record.id] = &record;
  const ui::FlagScope filling(filling_);
  rows_.clear();
  details_.clear();
  shownGroups_.clear();
  cachedRow_ = -1;
  for (std::size_t index = 0; index < groups_.size(); ++index) {
    const Group& group = groups_[index];
    shownGroups_.push_back(group.records.front());
    rows_.push_back({index, -1});
    if (!group.open || !Opens(group)) continue;
    std::vector<std::vector<std::string>>& details = details_[index];
    details = Details(group);
    for (std::size_t i = 0; i < details.size(); ++i) rows_.push_back({index, static_cast<int>(i)});
  }
  // The window asks for the texts of the rows it shows, when it shows them.
  lvChanges->Items().BeginUpdate();
  lvChanges->SetRowCount(static_cast<int>(rows_.size()));
  int reselect = -1;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Group& group = groups_[rows_[i].group];
    if (group.checked) lvChanges->SetRowChecked(static_cast<int>(i), true);
    if (selected && group.records.front() == selected->first &&
        rows_[i].detail == selected->second) {
      reselect = static_cast<int>(i);
    }
  }
  lvChanges->SetItemIndex(reselect);
  lvChanges->Items().EndUpdate();
}

std::string TJournalForm::CellText(int row, int column) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || column < 0 || column >= 6) {
    return {};
  }
  // The window asks cell by cell: a row's texts are made once for its six cells.
  if (row != cachedRow_) {
    const Row& shown = rows_[static_cast<std::size_t>(row)];
    const Group& group = groups_[shown.group];
    if (shown.detail < 0) {
      cachedTexts_ = GroupRowTexts(group, Opens(group));
    } else {
      const std::string key = GroupRowTexts(group, true)[3];
      const std::vector<std::string>& detail =
          details_[shown.group][static_cast<std::size_t>(shown.detail)];
      cachedTexts_ = {"", "", "", BelowKey(detail[0], key), detail[1], detail[2]};
    }
    cachedRow_ = row;
  }
  return cachedTexts_[static_cast<std::size_t>(column)];
}

std::array<std::string, 6> TJournalForm::GroupRowTexts(const Group& group, bool opens) const {
  std::array<std::string, 6> texts;
  const core::JournalRecord* newest = Record(group.records.front());
  if (!newest) return texts;
  // An undo of many writes is shown as what it put back: the record it undid.
  const core::JournalRecord* undid = group.records.size() > 1 ? Record(newest->undoes) : nullptr;
  const core::JournalRecord& shown = undid ? *undid : *newest;
  const char* mark = kUndoneMark;
  for (const std::uint64_t id : group.records) {
    const core::JournalRecord* record = Record(id);
    if (record && !record->undone) mark = record->cannotUndo ? kCannotUndoMark : "";
    if (!*mark) break;
  }
  texts[0] = (opens ? (group.open ? "- " : "+ ") : "") + core::ShownTime(newest->time);
  texts[1] = newest->context.frame;
  std::string setting = newest->context.setting;
  if (newest->undoes) setting = setting.empty() ? "Отмена" : "Отмена: " + setting;
  texts[2] = setting;
  texts[3] = core::ShownPlace(shown.change);
  texts[4] = core::ShownState(shown, !undid);
  texts[5] = core::ShownState(shown, static_cast<bool>(undid)) + mark;
  return texts;
}

bool TJournalForm::Opens(const Group& group) const {
  if (group.records.size() > 1) return true;
  const core::JournalRecord* record = Record(group.records.front());
  return record && OpensToTree(*record);
}

std::vector<std::vector<std::string>> TJournalForm::Details(const Group& group) const {
  std::vector<std::vector<std::string>> details;
  if (group.records.size() == 1) {
    const core::JournalRecord* record = Record(group.records.front());
    if (record && OpensToTree(*record)) {
      AddTreeDetails(record->change, record->change.path, *record->change.oldTree, details);
    }
    return details;
  }
  // In the order written: the key before what is in it.
  for (auto id = group.records.rbegin(); id != group.records.rend(); ++id) {
    const core::JournalRecord* record = Record(*id);
    if (!record) continue;
    details.push_back({core::ShownPlace(record->change), core::ShownState(*record, true),
                       core::ShownState(*record, false) + MarkOf(*record)});
  }
  return details;
}

void TJournalForm::ToggleRow(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
  const std::size_t index = rows_[static_cast<std::size_t>(row)].group;
  if (!Opens(groups_[index])) return;
  groups_[index].open = !groups_[index].open;
  ShowRows();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].group == index && rows_[i].detail < 0) {
      lvChanges->SetItemIndex(static_cast<int>(i));
    }
  }
}

// A check mark on any row of a group is the group's: it is undone or saved whole.
void TJournalForm::lvChangesRowChange(int row, ui::TItemChange change) {
  if (filling_ || change != ui::ctState) return;
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
  const std::size_t index = rows_[static_cast<std::size_t>(row)].group;
  Group& group = groups_[index];
  const bool checked = lvChanges->RowChecked(row);
  if (checked == group.checked) return;
  group.checked = checked;
  const ui::FlagScope filling(filling_);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].group == index) lvChanges->SetRowChecked(static_cast<int>(i), checked);
  }
}

const core::JournalRecord* TJournalForm::Record(std::uint64_t id) const {
  const auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : found->second;
}

std::vector<std::uint64_t> TJournalForm::RowRecords(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return {};
  return groups_[rows_[static_cast<std::size_t>(row)].group].records;
}

std::vector<std::uint64_t> TJournalForm::ChosenRecords() const {
  std::vector<std::uint64_t> chosen;
  for (const Group& group : groups_) {
    if (group.checked) chosen.insert(chosen.end(), group.records.begin(), group.records.end());
  }
  if (chosen.empty()) chosen = RowRecords(lvChanges->ItemIndex());
  return chosen;
}

void TJournalForm::Undo(const std::vector<std::uint64_t>& ids) {
  FormUndoDialogs dialogs;
  const int undone = core::UndoRecords(journal_, ids, dialogs);
  FillList();
  if (undone > 0 && OnUndone) OnUndone();
}

void TJournalForm::bUndoChosenClick(ui::TObject*) {
  const ui::ReentryGuard busy(busy_);
  if (!busy.Entered()) return;
  const std::vector<std::uint64_t> chosen = ChosenRecords();
  if (chosen.empty()) {
    ui::ShowMessage("Отметьте изменения, которые нужно отменить.");
    return;
  }
  const bool allUndone = std::all_of(chosen.begin(), chosen.end(), [this](std::uint64_t id) {
    const core::JournalRecord* record = journal_.Find(id);
    return !record || record->undone;
  });
  if (allUndone) {
    ui::ShowMessage("Выбранные изменения уже отменены.");
    return;
  }
  Undo(chosen);
}

void TJournalForm::bUndoSessionClick(ui::TObject*) {
  const ui::ReentryGuard busy(busy_);
  if (!busy.Entered()) return;
  const std::vector<std::uint64_t> session = core::SessionChanges(journal_);
  if (session.empty()) {
    ui::ShowMessage("За этот сеанс отменять нечего.");
    return;
  }
  Undo(session);
}

namespace {

struct SavedFileKind {
  const char* extension;
  const char* filter;
  const char* title;
};

SavedFileKind FileKindOf(core::ExportFormat format) {
  switch (format) {
    case core::ExportFormat::Ansible:
      return {"yml", "Сценарии Ansible (*.yml)|*.yml|Все файлы (*.*)|*.*",
              "Сохранить как сценарий Ansible"};
    case core::ExportFormat::WinGet:
      return {"winget", "Конфигурации WinGet (*.winget)|*.winget|Все файлы (*.*)|*.*",
              "Сохранить как конфигурацию WinGet"};
    default:
      return {"reg", "Файлы реестра (*.reg)|*.reg|Все файлы (*.*)|*.*", "Сохранить как .reg"};
  }
}

}  // namespace

std::optional<std::string> TJournalForm::ExportTarget(core::ExportFormat format, bool revert) {
  if (format == core::ExportFormat::Pol) {
    std::string folder = lastPolicyFolder_;
    if (!ui::SelectDirectory(folder)) return std::nullopt;
    lastPolicyFolder_ = folder;
    return folder;
  }
  const SavedFileKind kind = FileKindOf(format);
  ui::Owned<ui::TOpenDialog> dialog(new ui::TOpenDialog(nullptr));
  dialog->SetForSaving(true);
  dialog->SetDefaultExt(kind.extension);
  dialog->SetFilter(kind.filter);
  dialog->SetTitle(kind.title);
  dialog->SetFileName(std::string(revert ? "Откат." : "Изменения.") + kind.extension);
  if (!dialog->Execute()) return std::nullopt;
  return dialog->FileName();
}

void TJournalForm::bExportClick(ui::TObject*) {
  const ui::ReentryGuard busy(busy_);
  if (!busy.Entered()) return;
  std::vector<const core::JournalRecord*> records;
  for (const std::uint64_t id : ChosenRecords()) {
    if (const core::JournalRecord* record = journal_.Find(id)) records.push_back(record);
  }
  if (records.empty()) {
    ui::ShowMessage("Отметьте изменения, которые нужно сохранить для других компьютеров.");
    return;
  }
  core::ExportFormat format;
  bool revert;
  {
    ui::Owned<TJournalExportForm> form(new TJournalExportForm(this, records.size()));
    form->SetFormat(lastFormat_);
    form->SetRevert(lastRevert_);
    if (form->ShowModal() != ui::mrOk) return;
    format = lastFormat_ = form->Format();
    revert = lastRevert_ = form->Revert();
  }
  const std::optional<std::string> target = ExportTarget(format, revert);
  if (!target) return;
  const core::ExportResult result = core::ExportRecords(format, records, revert);
  try {
    const core::TJournal::PauseScope pause(journal_);
    core::WriteExport(format, *target, result);
  } catch (const core::ExportWriteError& error) {
    ui::ShowMessage(error.Message());
    return;
  }
  // What the format could not carry is told; a whole export needs no word.
  if (!result.notCarried.empty()) {
    ui::ShowMessage(core::ExportDoneMessage(*target, result.notCarried.size(), "\n"));
  }
}

void TJournalForm::bApplyFileClick(ui::TObject*) {
  const ui::ReentryGuard busy(busy_);
  if (!busy.Entered()) return;
  const std::optional<std::string> path = ChooseSettingsFile();
  if (!path || ApplySettingsFile(this, *path, &journal_) != ApplyEnd::Applied) return;
  FillList();
  // The frame on show reads the system again, as after an undo.
  if (OnUndone) OnUndone();
}

}  // namespace app
