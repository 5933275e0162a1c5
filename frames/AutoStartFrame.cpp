#include "frames/AutoStartFrame.h"

#include <string>
#include <utility>

#include "core/Journal.h"
#include "forms/GetTextForm.h"
#include "ui/Dialogs.h"
#include "ui/Guards.h"

namespace frames {
namespace {

// The registry value name typed into the prompt; nothing when it was
// cancelled.
std::optional<std::string> AskText(const std::string& prompt, const std::string& initialText) {
  ui::Owned<forms::TGetTextForm> form(new forms::TGetTextForm(ui::Application, prompt));
  form->SetStorableOnly(false);
  form->SetInitialText(initialText);
  if (form->ShowModal() != ui::mrOk) return std::nullopt;
  return form->GetEnteredText();
}

void Tell(const Failure& failure) {
  if (failure) ui::ShowMessage(*failure);
}

// The journal names a change by its entry, not by the control in focus.
core::JournalContext Named(const TASHeader& entry, std::string shownOld = {},
                           std::string shownNew = {}) {
  return {{}, entry.Name, std::move(shownOld), std::move(shownNew)};
}

const char* Shown(bool enabled) { return enabled ? "включено" : "выключено"; }

}  // namespace

TAutoStartFrame::TAutoStartFrame(ui::TComponent* owner) : TFrame(owner) {
  SetName("AutoStartFrame");

  // The list first in the Tab order, then the tools below it.
  MainPanel = new ui::TPanel(this);
  MainPanel->SetName("MainPanel");
  MainPanel->SetParent(this);
  MainPanel->SetAlign(ui::alClient);

  pTool = new ui::TPanel(this);
  pTool->SetName("pTool");
  pTool->SetParent(this);
  pTool->SetAlign(ui::alBottom);
  pTool->SetBevelOuter(ui::bvLowered);

  edCmdLine = new ui::TEdit(this);
  edCmdLine->SetName("edCmdLine");
  edCmdLine->SetParent(pTool);
  edCmdLine->SetHint("Командная строка запуска");
  edCmdLine->SetShowHint(true);
  bbDelete = AddButton("bbDelete", "Удалить", "Удалить запись");
  bbInUser = AddButton("bbInUser", "в личный", "Переместить в \"Личный\" реестр");
  bbInUsers = AddButton("bbInUsers", "в общий", "Переместить в \"Общий\" реестр");
  bbAdd = AddButton("bbAdd", "добавить",
                    "Добавить запись\r\nЗапись будет добавлена в \"личный реестр\",\r\n"
                    "если необходимо ее можно будет перенести\r\nв общий...");

  // Two rows of two buttons under the command line.
  edCmdLine->SetTop(2);
  bbDelete->SetTop(edCmdLine->Height() + 6);
  bbInUser->SetTop(bbDelete->Top());
  bbInUsers->SetTop(bbInUser->Top() + bbInUser->Height() + 4);
  bbAdd->SetTop(bbInUsers->Top());
  pTool->SetHeight(bbAdd->Top() + bbAdd->Height() + 4);
  pToolResize(pTool);

  pTool->OnResize = [this](ui::TObject* sender) { pToolResize(sender); };
  MainPanel->OnResize = [this](ui::TObject* sender) { MainPanelResize(sender); };
  edCmdLine->OnChange = [this](ui::TObject* sender) { edCmdLineChange(sender); };
  bbDelete->OnClick = [this](ui::TObject* sender) { bbDeleteClick(sender); };
  bbInUser->OnClick = [this](ui::TObject* sender) { MoveInRegistryClick(sender); };
  bbInUsers->OnClick = [this](ui::TObject* sender) { MoveInRegistryClick(sender); };
  bbAdd->OnClick = [this](ui::TObject* sender) { bbAddClick(sender); };

  // The places are read on the first tick, once the frame has been painted.
  Timer = new ui::TTimer(this);
  Timer->SetName("Timer");
  Timer->SetInterval(10);
  Timer->OnTimer = [this](ui::TObject* sender) { TimerTimer(sender); };
  UpdateTools();
}

ui::TBitBtn* TAutoStartFrame::AddButton(const char* name, const std::string& caption,
                                        const std::string& hint) {
  auto* button = new ui::TBitBtn(this);
  button->SetName(name);
  button->SetParent(pTool);
  button->SetCaption(caption);
  button->SetHint(hint);
  button->SetShowHint(true);
  return button;
}

void TAutoStartFrame::pToolResize(ui::TObject*) {
  const int width = pTool->Width();
  edCmdLine->SetLeft(2);
  edCmdLine->SetWidth(width - 4);
  bbDelete->SetLeft(2);
  bbDelete->SetWidth(width / 2 - 4);
  bbInUser->SetLeft(width / 2 + 2);
  bbInUser->SetWidth(bbDelete->Width());
  bbInUsers->SetLeft(2);
  bbInUsers->SetWidth(bbDelete->Width());
  bbAdd->SetLeft(bbInUser->Left());
  bbAdd->SetWidth(bbInUser->Width());
}

void TAutoStartFrame::MainPanelResize(ui::TObject*) {
  if (!lvMain || lvMain->Columns().Count() < 2) return;
  const int width = lvMain->Width();
  lvMain->Columns()[0]->SetWidth(2 * (width / 3) - 4);
  lvMain->Columns()[1]->SetWidth(width / 3 - 4);
}

void TAutoStartFrame::TimerTimer(ui::TObject*) {
  Timer->SetEnabled(false);
  if (lvMain) return;
  lvMain = new ui::TListView(MainPanel);
  lvMain->SetName("lvMain");
  lvMain->SetParent(MainPanel);
  lvMain->SetAlign(ui::alClient);
  lvMain->SetViewStyle(ui::vsReport);
  lvMain->SetRowSelect(true);
  lvMain->SetGridLines(true);
  lvMain->SetHideSelection(false);
  lvMain->SetCheckBoxes(true);
  lvMain->Columns().Add()->SetCaption("Программа");
  lvMain->Columns().Add()->SetCaption("Место");
  MainPanelResize(MainPanel);
  LoadEntries();
  FillList();
}

void TAutoStartFrame::LoadEntries() {
  Entries.Clear();
  LoadAutoStartEntries(Entries);
}

void TAutoStartFrame::AddRow(const TASHeader& entry) {
  ui::TListItem* row = lvMain->Items().Add();
  row->SetCaption(entry.Name);
  row->SubItems().Add(PlaceCaption(entry.Location));
  row->SetChecked(entry.Enabled);
}

void TAutoStartFrame::FillList() {
  {
    ui::FlagScope updating(Updating);
    lvMain->Items().BeginUpdate();
    for (int i = 0; i < Entries.Count(); ++i) AddRow(Entries[i]);
    lvMain->Items().EndUpdate();
  }
  UpdateTools();
  // Only now: the check marks set while filling are not the user's.
  lvMain->OnChange = [this](ui::TObject* sender, ui::TListItem* item, ui::TItemChange change) {
    lvMainChange(sender, item, change);
  };
}

int TAutoStartFrame::SelectedIndex() const {
  const int index = lvMain ? lvMain->ItemIndex() : -1;
  return index < Entries.Count() ? index : -1;
}

void TAutoStartFrame::UpdateTools() {
  const int index = SelectedIndex();
  const TASHeader* entry = index >= 0 ? &Entries[index] : nullptr;
  const std::string location = entry ? entry->Location : "";
  const bool editable = entry && !IsFolderEntry(*entry);
  const bool toUser = location == kRegUsers || location == kIni;
  const bool toCommon = location == kRegUser || location == kIni;
  // A disabled button or a hidden edit takes no keys: the focus goes back to the list.
  if (((!editable && edCmdLine->Focused()) || (!entry && bbDelete->Focused()) ||
       (!toUser && bbInUser->Focused()) || (!toCommon && bbInUsers->Focused())) &&
      lvMain && lvMain->CanFocus()) {
    lvMain->SetFocus();
  }
  edCmdLine->SetVisible(editable);
  bbDelete->SetEnabled(entry != nullptr);
  bbInUser->SetEnabled(toUser);
  bbInUsers->SetEnabled(toCommon);
}

void TAutoStartFrame::lvMainChange(ui::TObject*, ui::TListItem*, ui::TItemChange) {
  UpdateTools();
  if (Updating) return;
  {
    ui::FlagScope updating(Updating);
    if (const int index = SelectedIndex(); index >= 0) edCmdLine->SetText(Entries[index].Command);
  }
  ApplyCheckChange();
}

void TAutoStartFrame::ApplyCheckChange() {
  UpdateTools();
  if (Updating || !lvMain) return;
  int index = 0;
  while (index < Entries.Count() && lvMain->Items()[index]->Checked() == Entries[index].Enabled) {
    ++index;
  }
  if (index == Entries.Count()) return;
  Failure failure;
  {
    ui::FlagScope updating(Updating);
    ui::TListItem* row = lvMain->Items()[index];
    TASHeader changed = Entries[index];
    changed.Enabled = row->Checked();
    const core::JournalNameScope named(
        Named(changed, Shown(!changed.Enabled), Shown(changed.Enabled)));
    if (changed.MarkedOff) {
      // Switched off by the system's mark: switched on where it stands.
      changed.MarkedOff = false;
    } else if (IsRegistryEntry(changed)) {
      changed.Source = changed.Enabled ? changed.Source.substr(0, changed.Source.size() - 1)
                                       : changed.Source + "-";
    }
    failure = MoveEntry(Entries[index], changed);
    if (failure) {
      row->SetChecked(Entries[index].Enabled);
    } else {
      Entries.Replace(index, std::move(changed));
    }
  }
  Tell(failure);
}

void TAutoStartFrame::edCmdLineChange(ui::TObject*) {
  if (Updating) return;
  const int index = SelectedIndex();
  if (index < 0 || IsFolderEntry(Entries[index])) return;
  Failure failure;
  {
    ui::FlagScope updating(Updating);
    TASHeader changed = Entries[index];
    changed.Command = edCmdLine->Text();
    if (changed.Location == kIni) changed.Name = changed.Command;
    const core::JournalNameScope named(Named(Entries[index]));
    failure = RewriteCommand(changed);
    if (failure) {
      edCmdLine->SetText(Entries[index].Command);
    } else {
      lvMain->Items()[index]->SetCaption(changed.Name);
      Entries.Replace(index, std::move(changed));
    }
  }
  Tell(failure);
}

void TAutoStartFrame::bbDeleteClick(ui::TObject*) {
  const int index = SelectedIndex();
  if (index < 0) return;
  Failure failure;
  {
    ui::FlagScope updating(Updating);
    const core::JournalNameScope named(Named(Entries[index]));
    failure = RemoveEntry(Entries[index]);
    if (!failure) {
      // The row first: the list view's events look up the entry of a row.
      lvMain->Items().Delete(index);
      Entries.Delete(index);
    }
    UpdateTools();
  }
  Tell(failure);
}

void TAutoStartFrame::MoveInRegistryClick(ui::TObject* sender) {
  const char* target = sender == bbInUsers ? kRegUsers : kRegUser;
  const int index = SelectedIndex();
  if (index < 0 || IsFolderEntry(Entries[index])) return;
  const TASHeader from = Entries[index];
  TASHeader to = from;
  to.Location = target;
  // HKEY_CURRENT_USER has one view; the common registry takes it in the native one.
  to.View = platform::RegistryView::Native;
  if (from.MarkedOff) {
    // The mark stays in the old root: the entry is parked to stay off.
    to.Source = std::string(platform::kRunKey) + "-";
    to.MarkedOff = false;
  }
  if (from.Location == kIni) {
    const ui::ReentryGuard asking(asking_);
    if (!asking.Entered()) return;
    const std::optional<std::string> name = AskText("Введите название ключа", from.Name);
    if (!asking.OwnerAlive()) return;
    if (!name) {
      UpdateTools();
      return;
    }
    to.Name = *name;
    to.Source = std::string(platform::kRunKey) + (from.Enabled ? "" : "-");
  }
  Failure failure;
  {
    ui::FlagScope updating(Updating);
    const core::JournalNameScope named(
        Named(to, PlaceCaption(from.Location), PlaceCaption(to.Location)));
    failure = MoveEntry(from, to);
    if (!failure) {
      ui::TListItem* row = lvMain->Items()[index];
      row->SetCaption(to.Name);
      row->SubItems().SetStrings(0, PlaceCaption(to.Location));
      Entries.Replace(index, std::move(to));
    }
  }
  UpdateTools();
  Tell(failure);
}

void TAutoStartFrame::bbAddClick(ui::TObject*) {
  if (!lvMain) return;
  const ui::ReentryGuard asking(asking_);
  if (!asking.Entered()) return;
  std::string path;
  {
    ui::Owned<ui::TOpenDialog> dialog(new ui::TOpenDialog(ui::Application));
    dialog->SetTitle("Укажите программу, которая будет автозапускаться");
    dialog->SetFilter("Программы (*.exe)|*.exe");
    dialog->SetInitialDir("c:\\");
    const bool chosen = dialog->Execute();
    if (!asking.OwnerAlive()) return;
    if (!chosen) {
      UpdateTools();
      return;
    }
    path = dialog->FileName();
  }
  const std::optional<std::string> name = AskText("Введите название программы", path);
  if (!asking.OwnerAlive()) return;
  Failure failure;
  if (name) {
    const TASHeader entry{*name, kRegUser, CommandLineOf(path), platform::kRunKey, true};
    const core::JournalNameScope named(Named(entry));
    failure = AddEntry(entry);
    if (!failure) {
      {
        ui::FlagScope updating(Updating);
        Entries.Add(entry);
        AddRow(entry);
      }
      lvMain->SetItemIndex(lvMain->Items().Count() - 1);
    }
  }
  UpdateTools();
  Tell(failure);
}

}  // namespace frames
