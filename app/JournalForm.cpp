#include "app/JournalForm.h"

#include <utility>

#include "core/JournalExport.h"
#include "core/JournalUndo.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "ui/Dialogs.h"

namespace app {
namespace {

constexpr int kButtonTop = 32;

class FormUndoDialogs : public UndoDialogs {
 public:
  bool AskOverwrite(const std::string& text) override {
    return ui::Application->MessageBox(text, ui::Application->Title(),
                                       ui::mb::kYesNo | ui::mb::kIconWarning) == ui::idYes;
  }
  void ShowMessage(const std::string& text) override { ui::ShowMessage(text); }
};

// Sets a flag for its lifetime; false when it was set already.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy), entered_(!busy) { busy_ = true; }
  ~BusyScope() {
    if (entered_) busy_ = false;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  bool Entered() const { return entered_; }

 private:
  bool& busy_;
  bool entered_;
};

}  // namespace

TJournalForm::TJournalForm(ui::TComponent* owner, TJournal& journal)
    : TForm(owner), journal_(journal) {
  SetName("JournalForm");
  SetCaption(ui::Application->Title() + " : Журнал изменений");
  SetPosition(ui::poDesktopCenter);
  Font().SetName("MS Sans Serif");
  Font().SetSize(8);
  SetClientWidth(860);
  SetClientHeight(400);

  pButtons = new ui::TPanel(this);
  pButtons->SetName("pButtons");
  pButtons->SetParent(this);
  pButtons->SetAlign(ui::alBottom);
  pButtons->SetHeight(kButtonTop + ui::metrics::kButtonHeight + 8);

  lvChanges = new ui::TListView(this);
  lvChanges->SetName("lvChanges");
  lvChanges->SetParent(this);
  lvChanges->SetAlign(ui::alClient);
  lvChanges->SetViewStyle(ui::vsReport);
  lvChanges->SetCheckBoxes(true);
  lvChanges->SetRowSelect(true);
  lvChanges->SetHideSelection(false);
  lvChanges->SetShowHint(true);
  lvChanges->SetHint("Изменения, новые сверху; отметьте те, что нужно отменить или сохранить");
  const std::pair<const char*, int> columns[] = {{"Время", 126}, {"Раздел", 110}, {"Параметр", 170},
                                                 {"Место", 230}, {"Было", 100},   {"Стало", 100}};
  for (const auto& [caption, width] : columns) {
    ui::TListColumn* column = lvChanges->Columns().Add();
    column->SetCaption(caption);
    column->SetWidth(width);
  }

  cbOldStates = new ui::TCheckBox(this);
  cbOldStates->SetName("cbOldStates");
  cbOldStates->SetParent(pButtons);
  cbOldStates->SetCaption("В файл .reg — прежние значения (файл отката)");
  cbOldStates->SetShowHint(true);
  cbOldStates->SetHint("Сохранить то, что было до отмеченных изменений, а не то, что стало");
  cbOldStates->SetBounds(8, 8, 400, ui::metrics::kCheckBoxHeight);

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
  bExport = addButton("bExport", "Сохранить как .reg…",
                      "Отмеченные изменения реестра — в файл для других компьютеров", 330, 140);
  bExport->OnClick = [this](ui::TObject* sender) { bExportClick(sender); };
  bClose = addButton("bClose", "Закрыть", "Закрыть журнал", ClientWidth() - 8 - 90, 90);
  bClose->SetAnchors(ui::akRight | ui::akTop);
  bClose->SetCancel(true);
  bClose->SetModalResult(ui::mrCancel);

  FillList();
  SetActiveControl(lvChanges);
}

void TJournalForm::FillList() {
  lvChanges->Items().Clear();
  rowRecords_.clear();
  const auto& records = journal_.Records();
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (it->ChangesNothing()) continue;
    ui::TListItem* row = lvChanges->Items().Add();
    row->SetCaption(ShownTime(it->time));
    row->SubItems().Add(it->context.frame);
    row->SubItems().Add((it->undoes ? "Отмена: " : "") + it->context.setting);
    row->SubItems().Add(ShownPlace(it->change));
    row->SubItems().Add(ShownState(*it, true));
    row->SubItems().Add(ShownState(*it, false) + (it->undone ? " (отменено)" : ""));
    rowRecords_.push_back(it->id);
  }
}

std::vector<std::uint64_t> TJournalForm::ChosenRecords() const {
  std::vector<std::uint64_t> chosen;
  for (int i = 0; i < lvChanges->Items().Count(); ++i) {
    if (lvChanges->Items()[i]->Checked()) chosen.push_back(rowRecords_[static_cast<size_t>(i)]);
  }
  if (chosen.empty() && lvChanges->ItemIndex() >= 0) {
    chosen.push_back(rowRecords_[static_cast<size_t>(lvChanges->ItemIndex())]);
  }
  return chosen;
}

void TJournalForm::Undo(const std::vector<std::uint64_t>& ids) {
  FormUndoDialogs dialogs;
  const int undone = UndoRecords(journal_, ids, dialogs);
  FillList();
  if (undone > 0 && OnUndone) OnUndone();
}

void TJournalForm::bUndoChosenClick(ui::TObject*) {
  const BusyScope busy(busy_);
  if (!busy.Entered()) return;
  const std::vector<std::uint64_t> chosen = ChosenRecords();
  if (chosen.empty()) {
    ui::ShowMessage("Отметьте изменения, которые нужно отменить.");
    return;
  }
  Undo(chosen);
}

void TJournalForm::bUndoSessionClick(ui::TObject*) {
  const BusyScope busy(busy_);
  if (!busy.Entered()) return;
  const std::vector<std::uint64_t> session = SessionChanges(journal_);
  if (session.empty()) {
    ui::ShowMessage("За этот сеанс отменять нечего.");
    return;
  }
  Undo(session);
}

void TJournalForm::bExportClick(ui::TObject*) {
  const BusyScope busy(busy_);
  if (!busy.Entered()) return;
  std::vector<const JournalRecord*> records;
  for (const std::uint64_t id : ChosenRecords()) {
    if (const JournalRecord* record = journal_.Find(id)) records.push_back(record);
  }
  if (records.empty()) {
    ui::ShowMessage("Отметьте изменения, которые нужно сохранить в файл .reg.");
    return;
  }
  const bool oldStates = cbOldStates->Checked();
  const std::string text = RegFileText(records, oldStates);
  ui::Owned<ui::TOpenDialog> dialog(new ui::TOpenDialog(nullptr));
  dialog->SetForSaving(true);
  dialog->SetDefaultExt("reg");
  dialog->SetFilter("Файлы реестра (*.reg)|*.reg|Все файлы (*.*)|*.*");
  dialog->SetTitle("Сохранить как .reg");
  dialog->SetFileName(oldStates ? "Откат.reg" : "Изменения.reg");
  if (!dialog->Execute()) return;
  try {
    const TJournal::PauseScope pause(journal_);
    platform::WriteFileAtomically(dialog->FileName(), RegFileBytes(text));
  } catch (const platform::FileCreateError&) {
    ui::ShowMessage("Не удалось записать файл " + dialog->FileName());
  }
}

}  // namespace app
