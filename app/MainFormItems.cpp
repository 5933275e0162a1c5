// The main window's external frames: items of a database section become
// controls stacked from the top, each bound to its registry value. The
// stacking is shared with the items that a frame library describes.
#include <algorithm>
#include <string_view>

#include "app/EffectHints.h"
#include "app/MainForm.h"
#include "database/DatabaseLists.h"
#include "external/EditPathFrame.h"
#include "external/RegistryBinding.h"
#include "platform/PhaseMarks.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "ui/StdCtrls.h"

namespace app {
namespace {

// The registry reads among the building of an external frame's controls.
platform::phases::Tally registryReads;

constexpr int kFirstTop = 4;
constexpr int kItemSpacing = 4;
constexpr int kLabelSpacing = 2;
constexpr int kSeparatorHeight = 8;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text::SameTextAscii(text.substr(0, prefix.size()), prefix);
}

// "host:8080" and "host:8080/path": a colon that only digits follow, up to
// the end or a '/', begins a port, not a scheme.
bool IsPortAt(std::string_view caption, size_t colon) {
  const size_t end = std::min(caption.find('/', colon), caption.size());
  const std::string_view digits = caption.substr(colon + 1, end - colon - 1);
  return colon > 0 && !digits.empty() &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A link opens only as a web address: a database from anywhere must not be
// able to make a click start a program or open a local file.
bool WebAddressOf(const std::string& caption, std::string& address) {
  if (StartsWithNoCase(caption, "http://") || StartsWithNoCase(caption, "https://")) {
    address = caption;
    return true;
  }
  const size_t colon = caption.find(':');
  const size_t slash = caption.find_first_of("/\\");
  const bool hasScheme = colon != std::string::npos &&
                         (slash == std::string::npos || colon < slash) && !IsPortAt(caption, colon);
  if (hasScheme || caption.empty()) return false;
  address = "http://" + caption;
  return true;
}

}  // namespace

void TMainForm::ShowItemMessage(const std::string& text) { ui::ShowMessage(text); }

int TMainForm::AddItemRecord(const std::string& item) {
  auto record = std::make_unique<core::TFrameHeader>();
  record->FileName = FCurrentIni ? FCurrentIni->FileName() : std::string();
  record->Section = item;
  return static_cast<int>(FItemList->Add(std::move(record)));
}

void TMainForm::CreateExternalFrame(const std::string& section, database::TDIniFile& database) {
  DiscardFrame();
  auto* frame = new ui::TFrame(MainPanel);
  FCurrentFrame = frame;
  // At its size in the panel from the start: the items are laid out for the
  // width left beside the scroll bar that a long frame shows.
  const ui::TRect area = MainPanel->AlignRect();
  frame->SetBounds(area.Left, area.Top, area.Width(), area.Height());
  int top = kFirstTop;
  bool cut = false;
  const int count = database::ReadListCount(database, section, "Items", cut);
  for (int n = 0; n < count; ++n) {
    top = CreateItem(database.ReadString(section, "Item" + std::to_string(n), ""), database, top);
  }
  AppendItemEffectHints(*frame, *FItemList, database);
  platform::phases::Mark("controls made");
  registryReads.Report("of which registry read");
  // Laid out before the windows exist, so each is created in its place.
  MainPanelResize(MainPanel);
  // Built hidden and shown once: no child is painted while the others arrive.
  frame->SetVisible(false);
  frame->SetParent(MainPanel);
  frame->SetAlign(ui::alClient);
  frame->SetVisible(true);
  // Told once the frame stands: the message box lets other events run.
  if (cut) ShowItemMessage(database::ItemsCutMessage());
}

int TMainForm::CreateItem(const std::string& item, database::TDIniFile& database, int top) {
  switch (external::ReadItemKind(database, item)) {
    case external::ItemKind::Text:
      return CreateTextItem(item, database, top);
    case external::ItemKind::EditText:
      return CreateEditTextItem(item, database, top);
    case external::ItemKind::Separator:
      return StackSeparator(top);
    case external::ItemKind::CheckBox:
      return CreateCheckBoxItem(item, database, top);
    case external::ItemKind::CheckBoxDll:
      return CreateCheckBoxDllItem(item, database, top);
    case external::ItemKind::None:
      break;
  }
  return top;
}

int TMainForm::CreateTextItem(const std::string& item, database::TDIniFile& database, int top) {
  ui::TLabel* label =
      NewItemLabel(database.ReadString(item, "Title", ""), database.ReadString(item, "Hint", ""));
  if (database.ReadBool(item, "Bold", false)) label->Font().SetBold(true);
  label->SetTag(AddItemRecord(item));
  if (database.ReadBool(item, "HyperLink", false)) {
    if (database.ReadBool(item, "Mail", false)) {
      label->OnClick = [this](ui::TObject* sender) { MailClick(sender); };
    } else {
      label->OnClick = [this](ui::TObject* sender) { LinkClick(sender); };
    }
    label->SetLinkLook();
  }
  return StackItem(label, top);
}

int TMainForm::CreateEditTextItem(const std::string& item, database::TDIniFile& database, int top) {
  const std::string title = database.ReadString(item, "Title", "");
  const std::string hint = database.ReadString(item, "Hint", "");
  if (!title.empty()) top = StackTitle(NewItemLabel(title, hint), top);
  const std::string initial = [&] {
    const platform::phases::Tally::Stretch stretch(registryReads);
    return external::ReadEditText(database, item);
  }();
  ui::TControl* control = nullptr;
  if (database.ReadBool(item, "PathName", false)) {
    auto* path = new external::TEditPathFrame(FCurrentFrame);
    path->SetParent(FCurrentFrame);
    path->SetPath(initial);
    path->OnPathChange = [this](ui::TObject* sender) { ItemChanged(sender); };
    control = path;
  } else {
    ui::TEdit* edit = NewItemEdit(initial);
    edit->OnChange = [this](ui::TObject* sender) { ItemChanged(sender); };
    control = edit;
  }
  control->SetShowHint(true);
  control->SetHint(hint);
  control->SetTag(AddItemRecord(item));
  return StackItem(control, top);
}

int TMainForm::FirstItemTop() { return kFirstTop; }

int TMainForm::StackItem(ui::TControl* control, int top) {
  control->SetTop(top);
  return top + control->Height() + kItemSpacing;
}

int TMainForm::StackTitle(ui::TControl* title, int top) {
  title->SetTop(top);
  return top + title->Height() + kLabelSpacing;
}

int TMainForm::StackSeparator(int top) { return top + kSeparatorHeight; }

ui::TLabel* TMainForm::NewItemLabel(const std::string& caption, const std::string& hint) {
  auto* label = new ui::TLabel(FCurrentFrame);
  label->SetParent(FCurrentFrame);
  // One line as wide as the frame gives it; a longer caption ends in "…".
  label->SetEndEllipsis(true);
  label->SetCaption(caption);
  label->SetShowHint(true);
  label->SetHint(hint);
  return label;
}

ui::TCheckBox* TMainForm::NewItemCheckBox(const std::string& caption, const std::string& hint) {
  auto* box = new ui::TCheckBox(FCurrentFrame);
  box->SetParent(FCurrentFrame);
  box->SetCaption(caption);
  box->SetShowHint(true);
  box->SetHint(hint);
  return box;
}

ui::TEdit* TMainForm::NewItemEdit(const std::string& text) {
  auto* edit = new ui::TEdit(FCurrentFrame);
  edit->SetParent(FCurrentFrame);
  edit->SetText(text);
  return edit;
}

ui::TCheckBox* TMainForm::NewItemCheckBox(const std::string& item, database::TDIniFile& database) {
  return NewItemCheckBox(database.ReadString(item, "Title", ""),
                         database.ReadString(item, "Hint", ""));
}

int TMainForm::CreateCheckBoxItem(const std::string& item, database::TDIniFile& database, int top) {
  ui::TCheckBox* box = NewItemCheckBox(item, database);
  const bool checked = [&] {
    const platform::phases::Tally::Stretch stretch(registryReads);
    return external::ReadCheckBoxState(database, item);
  }();
  box->SetChecked(checked);
  box->SetTag(AddItemRecord(item));
  box->OnClick = [this](ui::TObject* sender) { ItemChanged(sender); };
  return StackItem(box, top);
}

// The box's state comes from its plug-in library, loaded for this item alone;
// the item's record keeps that load until the frame changes.
int TMainForm::CreateCheckBoxDllItem(const std::string& item, database::TDIniFile& database,
                                     int top) {
  ui::TCheckBox* box = NewItemCheckBox(item, database);
  const int tag = AddItemRecord(item);
  box->SetTag(tag);
  box->SetChecked(AskCheckBoxDll(item, database, (*FItemList)[static_cast<size_t>(tag)]));
  box->OnClick = [this](ui::TObject* sender) { ItemChanged(sender); };
  return StackItem(box, top);
}

const core::TFrameHeader* TMainForm::ItemRecordOf(ui::TObject* sender) const {
  // The Tag of a control of any other frame would name a record of this one.
  const auto* control = dynamic_cast<const ui::TControl*>(sender);
  if (!control || !FCurrentFrame || control->Parent() != FCurrentFrame) return nullptr;
  const int tag = control->Tag();
  if (tag < 0 || static_cast<size_t>(tag) >= FItemList->Count()) return nullptr;
  return &(*FItemList)[static_cast<size_t>(tag)];
}

void TMainForm::ItemChanged(ui::TObject* sender) {
  const core::TFrameHeader* record = ItemRecordOf(sender);
  if (!record || !FCurrentIni) return;
  auto* control = dynamic_cast<ui::TControl*>(sender);
  const std::string section = record->Section;
  const auto show = [this](const std::string& text) { ShowItemMessage(text); };
  const ItemContextScope context(*this, ItemJournalContext(*control, *FCurrentIni, section));
  switch (external::ReadItemKind(*FCurrentIni, section)) {
    case external::ItemKind::EditText: {
      auto* path = dynamic_cast<external::TEditPathFrame*>(control);
      const std::string text = path ? path->Path() : control->Text();
      try {
        external::WriteEditText(text, *FCurrentIni, section, show);
      } catch (const platform::RegistryError&) {
        // The field shows what the registry kept, writing nothing.
        const std::string stored = external::ReadEditText(*FCurrentIni, section);
        if (path) {
          ui::TNotifyEvent handler = std::move(path->OnPathChange);
          path->OnPathChange = nullptr;
          path->SetPath(stored);
          path->OnPathChange = std::move(handler);
        } else if (auto* edit = dynamic_cast<ui::TEdit*>(control)) {
          ui::TNotifyEvent handler = std::move(edit->OnChange);
          edit->OnChange = nullptr;
          edit->SetText(stored);
          edit->OnChange = std::move(handler);
        }
        throw;
      }
      break;
    }
    case external::ItemKind::CheckBox: {
      auto* box = dynamic_cast<ui::TCheckBox*>(control);
      if (!box) break;
      const auto showStored = [&] {
        // Nothing was written: show what the registry holds, writing nothing.
        ui::TNotifyEvent handler = std::move(box->OnClick);
        box->OnClick = nullptr;
        box->SetChecked(external::ReadCheckBoxState(*FCurrentIni, section));
        box->OnClick = std::move(handler);
      };
      try {
        if (!external::WriteCheckBox(box->Checked(), *FCurrentIni, section, show)) showStored();
      } catch (const platform::RegistryError&) {
        showStored();
        throw;
      }
      break;
    }
    case external::ItemKind::CheckBoxDll: {
      const auto* box = dynamic_cast<ui::TCheckBox*>(control);
      if (box) CallCheckBoxFunc(box->Checked(), record->Module.View());
      break;
    }
    default:
      break;
  }
}

core::JournalContext TMainForm::ItemJournalContext(ui::TControl& control,
                                                   database::TDIniFile& database,
                                                   const std::string& section) const {
  core::JournalContext context;
  context.setting = database.ReadString(section, "Title", "");
  context.effect = database.ReadString(section, "Effect", "");
  if (auto* box = dynamic_cast<ui::TCheckBox*>(&control)) {
    context.shownNew = box->Checked() ? "включено" : "выключено";
    context.shownOld = box->Checked() ? "выключено" : "включено";
  } else if (auto* path = dynamic_cast<external::TEditPathFrame*>(&control)) {
    context.shownNew = "«" + path->Path() + "»";
  } else {
    context.shownNew = "«" + control.Text() + "»";
  }
  return context;
}

void TMainForm::LinkClick(ui::TObject* sender) {
  auto* label = dynamic_cast<ui::TLabel*>(sender);
  if (!label) return;
  std::string address;
  if (!WebAddressOf(label->Caption(), address)) {
    ShowItemMessage("Ссылка «" + label->Caption() +
                    "» не открыта: открываются только адреса веб-страниц (http:// и https://).");
    return;
  }
  platform::CurrentShell().Open(address, platform::ShowMode::Maximized, ParentFormHandle());
}

void TMainForm::MailClick(ui::TObject* sender) {
  auto* label = dynamic_cast<ui::TLabel*>(sender);
  if (!label) return;
  platform::CurrentShell().Open("mailto:" + label->Caption(), platform::ShowMode::Maximized,
                                ParentFormHandle());
}

}  // namespace app
