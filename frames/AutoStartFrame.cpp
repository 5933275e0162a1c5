#include "frames/AutoStartFrame.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/Journal.h"
#include "forms/GetTextForm.h"
#include "ui/Dialogs.h"
#include "ui/Exception.h"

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

// A change that failed is refused as the write it could not make: the
// frame then shows what stayed, and the user is told once.
void ThrowIfFailed(const Failure& failure) {
  if (failure) throw ui::Exception(*failure);
}

// The same place: its row is brought up to date rather than made anew.
bool SameEntry(const TASHeader& a, const TASHeader& b) {
  return a.Name == b.Name && a.Location == b.Location && a.View == b.View;
}

// The journal names a change by its entry, not by the control in focus.
core::JournalContext Named(const TASHeader& entry, std::string shownOld = {},
                           std::string shownNew = {}) {
  return {{}, entry.Name, std::move(shownOld), std::move(shownNew)};
}

const char* Shown(bool enabled) { return enabled ? "включено" : "выключено"; }

// Rows made between two looks at the clock in a load in slices.
constexpr int kRowsPerSlice = 20;

}  // namespace

TAutoStartFrame::TAutoStartFrame(ui::TComponent* owner) : TBuiltInFrame(owner, kSettings) {
  SetName("AutoStartFrame");
  Build(LoadTime::AfterShow);
}

void TAutoStartFrame::BuildControls() {
  // The list first in the Tab order, then the tools below it.
  MainPanel = new ui::TPanel(this);
  MainPanel->SetName("MainPanel");
  MainPanel->SetParent(this);
  MainPanel->SetAlign(ui::alClient);

  lvMain = new ui::TListView(this);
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

  pTool = new ui::TPanel(this);
  pTool->SetName("pTool");
  pTool->SetParent(this);
  pTool->SetAlign(ui::alBottom);
  pTool->SetBevelOuter(ui::bvLowered);

  edCmdLine = new ui::TEdit(this);
  edCmdLine->SetName("edCmdLine");
  edCmdLine->SetParent(pTool);
  edCmdLine->SetHint(kCommandLineHint);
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
  MainPanelResize(MainPanel);

  pTool->OnResize = [this](ui::TObject* sender) { pToolResize(sender); };
  MainPanel->OnResize = [this](ui::TObject* sender) { MainPanelResize(sender); };
  lvMain->OnChange = [this](ui::TObject* sender, ui::TListItem* item, ui::TItemChange change) {
    lvMainChange(sender, item, change);
  };
  edCmdLine->OnChange = [this](ui::TObject* sender) { edCmdLineChange(sender); };
  bbDelete->OnClick = [this](ui::TObject* sender) { bbDeleteClick(sender); };
  bbInUser->OnClick = [this](ui::TObject* sender) { MoveInRegistryClick(sender); };
  bbInUsers->OnClick = [this](ui::TObject* sender) { MoveInRegistryClick(sender); };
  bbAdd->OnClick = [this](ui::TObject* sender) { bbAddClick(sender); };
  UpdateTools();
}

ui::TBitBtn* TAutoStartFrame::AddButton(const char* name, const std::string& caption,
                                        const std::string& hint) {
  auto* button = new ui::TBitBtn(this);
  button->SetName(name);
  button->SetParent(pTool);
  button->SetCaption(caption);
  button->SetHint(hint);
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
  if (lvMain->Columns().Count() < 2) return;
  const int width = lvMain->Width();
  lvMain->Columns()[0]->SetWidth(2 * (width / 3) - 4);
  lvMain->Columns()[1]->SetWidth(width / 3 - 4);
}

void TAutoStartFrame::Load() {
  TASList fresh;
  LoadAutoStartEntries(fresh);
  bool same = fresh.Count() == entries_.Count() && lvMain->Items().Count() == entries_.Count();
  for (int i = 0; same && i < fresh.Count(); ++i) same = SameEntry(fresh[i], entries_[i]);
  const int selected = SelectedIndex();
  std::optional<TASHeader> selectedEntry;
  if (selected >= 0) selectedEntry = entries_[selected];
  entries_ = std::move(fresh);
  if (same) {
    for (int i = 0; i < entries_.Count(); ++i) ShowRow(i);
    ShowSelected();
    return;
  }
  lvMain->Items().BeginUpdate();
  lvMain->Items().Clear();
  lvMain->Items().EndUpdate();
  // Making a row costs more than reading its entry: the rows are made in
  // slices, the tools still until the rows and entries are in step again.
  pTool->SetEnabled(false);
  auto made = std::make_shared<int>(0);
  LoadInSlices(*lvMain, [this, made, selectedEntry] {
    const int end = std::min(*made + kRowsPerSlice, entries_.Count());
    lvMain->Items().BeginUpdate();
    for (; *made < end; ++*made) AddRow(entries_[*made]);
    lvMain->Items().EndUpdate();
    if (*made < entries_.Count()) return LoadProgress{*made, entries_.Count()};
    pTool->SetEnabled(true);
    for (int i = 0; selectedEntry && i < entries_.Count(); ++i) {
      if (SameEntry(entries_[i], *selectedEntry)) {
        lvMain->SetItemIndex(i);
        break;
      }
    }
    ShowSelected();
    return LoadProgress{*made, entries_.Count()};
  });
}

void TAutoStartFrame::ShowSelected() {
  if (const int index = SelectedIndex(); index >= 0) edCmdLine->SetText(entries_[index].Command);
  UpdateTools();
}

void TAutoStartFrame::AddRow(const TASHeader& entry) {
  ui::TListItem* row = lvMain->Items().Add();
  row->SetCaption(entry.Name);
  row->SubItems().Add(PlaceCaption(entry.Location));
  row->SetChecked(entry.Enabled);
}

void TAutoStartFrame::ShowRow(int index) {
  const TASHeader& entry = entries_[index];
  ui::TListItem* row = lvMain->Items()[index];
  row->SetCaption(entry.Name);
  row->SubItems().SetStrings(0, PlaceCaption(entry.Location));
  row->SetChecked(entry.Enabled);
}

int TAutoStartFrame::SelectedIndex() const {
  const int index = lvMain->ItemIndex();
  return index < entries_.Count() ? index : -1;
}

void TAutoStartFrame::UpdateTools() {
  const int index = SelectedIndex();
  const TASHeader* entry = index >= 0 ? &entries_[index] : nullptr;
  const std::string location = entry ? entry->Location : "";
  const bool editable = entry && !IsFolderEntry(*entry);
  const bool toUser = location == kRegUsers || location == kIni;
  const bool toCommon = location == kRegUser || location == kIni;
  // A disabled button or a hidden edit takes no keys: the focus goes back to the list.
  if (((!editable && edCmdLine->Focused()) || (!entry && bbDelete->Focused()) ||
       (!toUser && bbInUser->Focused()) || (!toCommon && bbInUsers->Focused())) &&
      lvMain->CanFocus()) {
    lvMain->SetFocus();
  }
  edCmdLine->SetVisible(editable);
  bbDelete->SetEnabled(entry != nullptr);
  bbInUser->SetEnabled(toUser);
  bbInUsers->SetEnabled(toCommon);
}

void TAutoStartFrame::lvMainChange(ui::TObject*, ui::TListItem*, ui::TItemChange) {
  UpdateTools();
  if (Filling()) return;
  {
    const auto filling = FillingScope();
    if (const int index = SelectedIndex(); index >= 0) edCmdLine->SetText(entries_[index].Command);
  }
  ApplyCheckChange();
}

void TAutoStartFrame::ApplyCheckChange() {
  UpdateTools();
  if (Filling()) return;
  int index = 0;
  while (index < entries_.Count() && lvMain->Items()[index]->Checked() == entries_[index].Enabled) {
    ++index;
  }
  if (index == entries_.Count()) return;
  TASHeader changed = entries_[index];
  changed.Enabled = lvMain->Items()[index]->Checked();
  if (changed.MarkedOff) {
    // Switched off by the system's mark: switched on where it stands.
    changed.MarkedOff = false;
  } else if (IsRegistryEntry(changed)) {
    changed.Source = changed.Enabled ? changed.Source.substr(0, changed.Source.size() - 1)
                                     : changed.Source + "-";
  }
  WriteChange([&] {
    const core::JournalNameScope named(
        Named(changed, Shown(!changed.Enabled), Shown(changed.Enabled)));
    ThrowIfFailed(MoveEntry(entries_[index], changed));
    entries_.Replace(index, std::move(changed));
  });
}

void TAutoStartFrame::edCmdLineChange(ui::TObject*) {
  if (Filling()) return;
  const int index = SelectedIndex();
  if (index < 0 || IsFolderEntry(entries_[index])) return;
  TASHeader changed = entries_[index];
  changed.Command = edCmdLine->Text();
  if (changed.Location == kIni) changed.Name = changed.Command;
  WriteChange([&] {
    const core::JournalNameScope named(Named(entries_[index]));
    ThrowIfFailed(RewriteCommand(changed));
    const auto filling = FillingScope();
    lvMain->Items()[index]->SetCaption(changed.Name);
    entries_.Replace(index, std::move(changed));
  });
}

void TAutoStartFrame::bbDeleteClick(ui::TObject*) {
  const int index = SelectedIndex();
  if (index < 0) return;
  WriteChange(
      [&] {
        const core::JournalNameScope named(Named(entries_[index]));
        ThrowIfFailed(RemoveEntry(entries_[index]));
        const auto filling = FillingScope();
        // The row first: the list view's events look up the entry of a row.
        lvMain->Items().Delete(index);
        entries_.Delete(index);
      },
      [this] { UpdateTools(); });
}

void TAutoStartFrame::MoveInRegistryClick(ui::TObject* sender) {
  const char* target = sender == bbInUsers ? kRegUsers : kRegUser;
  const int index = SelectedIndex();
  if (index < 0 || IsFolderEntry(entries_[index])) return;
  const TASHeader from = entries_[index];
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
    std::optional<std::string> name;
    if (!RunModal([&] { name = AskText("Введите название ключа", from.Name); })) return;
    if (!name) {
      UpdateTools();
      return;
    }
    to.Name = *name;
    to.Source = std::string(platform::kRunKey) + (from.Enabled ? "" : "-");
  }
  WriteChange(
      [&] {
        const core::JournalNameScope named(
            Named(to, PlaceCaption(from.Location), PlaceCaption(to.Location)));
        ThrowIfFailed(MoveEntry(from, to));
        const auto filling = FillingScope();
        ui::TListItem* row = lvMain->Items()[index];
        row->SetCaption(to.Name);
        row->SubItems().SetStrings(0, PlaceCaption(to.Location));
        entries_.Replace(index, std::move(to));
      },
      [this] { UpdateTools(); });
}

void TAutoStartFrame::bbAddClick(ui::TObject*) {
  std::string path;
  bool chosen = false;
  if (!RunModal([&] {
        ui::Owned<ui::TOpenDialog> dialog(new ui::TOpenDialog(ui::Application));
        dialog->SetTitle("Укажите программу, которая будет автозапускаться");
        dialog->SetFilter("Программы (*.exe)|*.exe");
        dialog->SetInitialDir("c:\\");
        chosen = dialog->Execute();
        if (chosen) path = dialog->FileName();
      })) {
    return;
  }
  if (!chosen) {
    UpdateTools();
    return;
  }
  std::optional<std::string> name;
  if (!RunModal([&] { name = AskText("Введите название программы", path); })) return;
  if (!name) {
    UpdateTools();
    return;
  }
  const TASHeader entry{*name, kRegUser, CommandLineOf(path), platform::kRunKey, true};
  WriteChange(
      [&] {
        const core::JournalNameScope named(Named(entry));
        ThrowIfFailed(AddEntry(entry));
        {
          const auto filling = FillingScope();
          entries_.Add(entry);
          AddRow(entry);
        }
        lvMain->SetItemIndex(lvMain->Items().Count() - 1);
      },
      [this] { UpdateTools(); });
}

}  // namespace frames
