#include "external/ExternalFrame.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "database/DatabaseLists.h"
#include "external/EditPathFrame.h"
#include "external/PluginHost.h"
#include "external/RegistryBinding.h"
#include "platform/Files.h"
#include "platform/PhaseMarks.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "ui/StdCtrls.h"

namespace external {
namespace {

// The registry reads among the building of an external frame's controls.
platform::phases::Tally registryReads;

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

void ShowItemMessage(const std::string& text) { ui::ShowMessage(text); }

// Writes the item's change while the frame names it for the journal.
class ItemContextScope {
 public:
  ItemContextScope(std::optional<core::JournalContext>& slot, core::JournalContext context)
      : slot_(slot) {
    slot_ = std::move(context);
  }
  ~ItemContextScope() { slot_.reset(); }
  ItemContextScope(const ItemContextScope&) = delete;
  ItemContextScope& operator=(const ItemContextScope&) = delete;

 private:
  std::optional<core::JournalContext>& slot_;
};

}  // namespace

TExternalFrame::TExternalFrame(ui::TWinControl& panel, const std::string& section,
                               database::TDIniFile& database, std::string pluginFolder)
    : TFrame(&panel), database_(database), pluginFolder_(std::move(pluginFolder)) {
  // At its size in the panel from the start: the items are laid out for the
  // width left beside the scroll bar that a long frame shows.
  const ui::TRect area = panel.AlignRect();
  SetBounds(area.Left, area.Top, area.Width(), area.Height());
  ItemStack stack(*this);
  const int count = database::ReadListCount(database_, section, "Items", itemsCut_);
  for (int n = 0; n < count; ++n) {
    CreateItem(database_.ReadString(section, "Item" + std::to_string(n), ""), stack);
  }
  platform::phases::Mark("controls made");
  registryReads.Report("of which registry read");
}

// The records go before the controls: an event of a control on its way out
// finds none.
TExternalFrame::~TExternalFrame() { MarkDestroying(); }

void TExternalFrame::Shown() {
  if (itemsCut_) ShowItemMessage(database::ItemsCutMessage());
}

int TExternalFrame::AddItemRecord(const std::string& item) {
  TItemRecord record;
  record.Section = item;
  itemRecords_.push_back(std::move(record));
  return static_cast<int>(itemRecords_.size() - 1);
}

void TExternalFrame::CreateItem(const std::string& item, ItemStack& stack) {
  switch (ReadItemKind(database_, item)) {
    case ItemKind::Text:
      return CreateTextItem(item, stack);
    case ItemKind::EditText:
      return CreateEditTextItem(item, stack);
    case ItemKind::Separator:
      return stack.Separator();
    case ItemKind::CheckBox:
      return CreateCheckBoxItem(item, stack);
    case ItemKind::CheckBoxDll:
      return CreateCheckBoxDllItem(item, stack);
    case ItemKind::None:
      break;
  }
}

void TExternalFrame::CreateTextItem(const std::string& item, ItemStack& stack) {
  ui::TLabel* label = stack.NewLabel(database_.ReadString(item, "Title", ""),
                                     database_.ReadString(item, "Hint", ""));
  if (database_.ReadBool(item, "Bold", false)) label->Font().SetBold(true);
  label->SetTag(AddItemRecord(item));
  if (database_.ReadBool(item, "HyperLink", false)) {
    if (database_.ReadBool(item, "Mail", false)) {
      label->OnClick = [this](ui::TObject* sender) { MailClick(sender); };
    } else {
      label->OnClick = [this](ui::TObject* sender) { LinkClick(sender); };
    }
    label->SetLinkLook();
  }
  stack.Item(label);
}

void TExternalFrame::CreateEditTextItem(const std::string& item, ItemStack& stack) {
  const std::string title = database_.ReadString(item, "Title", "");
  const std::string hint = database_.ReadString(item, "Hint", "");
  if (!title.empty()) stack.Title(stack.NewLabel(title, hint));
  const std::string initial = [&] {
    const platform::phases::Tally::Stretch stretch(registryReads);
    return ReadEditText(database_, item);
  }();
  ui::TControl* control = nullptr;
  if (database_.ReadBool(item, "PathName", false)) {
    auto* path = new TEditPathFrame(this);
    path->SetParent(this);
    path->SetPath(initial);
    path->OnPathChange = [this](ui::TObject* sender) { ItemChanged(sender); };
    control = path;
  } else {
    ui::TEdit* edit = stack.NewEdit(initial);
    edit->OnChange = [this](ui::TObject* sender) { ItemChanged(sender); };
    control = edit;
  }
  control->SetShowHint(true);
  control->SetHint(hint);
  control->SetTag(AddItemRecord(item));
  stack.Item(control);
}

void TExternalFrame::CreateCheckBoxItem(const std::string& item, ItemStack& stack) {
  ui::TCheckBox* box = stack.NewCheckBox(database_.ReadString(item, "Title", ""),
                                         database_.ReadString(item, "Hint", ""));
  const bool checked = [&] {
    const platform::phases::Tally::Stretch stretch(registryReads);
    return ReadCheckBoxState(database_, item);
  }();
  box->SetChecked(checked);
  box->SetTag(AddItemRecord(item));
  box->OnClick = [this](ui::TObject* sender) { ItemChanged(sender); };
  stack.Item(box);
}

// The box's state comes from its plug-in library, loaded for this item alone;
// the item's record keeps that load as long as the frame lives.
void TExternalFrame::CreateCheckBoxDllItem(const std::string& item, ItemStack& stack) {
  ui::TCheckBox* box = stack.NewCheckBox(database_.ReadString(item, "Title", ""),
                                         database_.ReadString(item, "Hint", ""));
  const int tag = AddItemRecord(item);
  box->SetTag(tag);
  box->SetChecked(AskCheckBoxDll(item, itemRecords_[static_cast<size_t>(tag)]));
  box->OnClick = [this](ui::TObject* sender) { ItemChanged(sender); };
  stack.Item(box);
}

bool TExternalFrame::AskCheckBoxDll(const std::string& item, TItemRecord& record) {
  const std::string path = pluginFolder_ + database_.ReadString(item, "DLL", "");
  record.DllPath = path;
  if (!IsPluginPath(pluginFolder_, path) || !platform::FileExists(path)) {
    ui::ShowMessage(CheckBoxNotFoundMessage(path));
    return false;
  }
  record.Module = LoadPlugin(pluginFolder_, path);
  if (!record.Module) {
    ui::ShowMessage(CheckBoxLoadFailedMessage(path));
    return false;
  }
  const auto ask = record.Module.ExportAs<CheckBoxFunc>("CheckBoxFunc");
  if (!ask) {
    // The load stays with the record as long as the frame lives.
    ui::ShowMessage(CheckBoxFunctionMissingMessage(path));
    return false;
  }
  return ask(kCheckBoxAsk) != 0;
}

const TItemRecord* TExternalFrame::ItemRecordOf(ui::TObject* sender) const {
  // The Tag of a control of any other frame would name a record of this one.
  const auto* control = dynamic_cast<const ui::TControl*>(sender);
  if (Destroying() || !control || control->Parent() != this) return nullptr;
  const int tag = control->Tag();
  if (tag < 0 || static_cast<size_t>(tag) >= itemRecords_.size()) return nullptr;
  return &itemRecords_[static_cast<size_t>(tag)];
}

void TExternalFrame::ItemChanged(ui::TObject* sender) {
  const TItemRecord* record = ItemRecordOf(sender);
  if (!record) return;
  auto& control = dynamic_cast<ui::TControl&>(*sender);
  const std::string section = record->Section;
  const ItemContextScope context(itemContext_, ItemJournalContext(control, section));
  switch (ReadItemKind(database_, section)) {
    case ItemKind::EditText:
      WriteEditText(control, section);
      break;
    case ItemKind::CheckBox:
      WriteCheckBox(control, section);
      break;
    case ItemKind::CheckBoxDll: {
      const auto* box = dynamic_cast<ui::TCheckBox*>(&control);
      if (!box) break;
      const auto tell = record->Module.ExportAs<CheckBoxFunc>("CheckBoxFunc");
      if (!tell) {
        ui::ShowMessage(kCheckBoxFunctionMissingMessage);
        break;
      }
      tell(box->Checked() ? kCheckBoxChecked : kCheckBoxUnchecked);
      break;
    }
    default:
      break;
  }
}

void TExternalFrame::WriteEditText(ui::TControl& control, const std::string& section) {
  auto* path = dynamic_cast<TEditPathFrame*>(&control);
  const std::string text = path ? path->Path() : control.Text();
  try {
    external::WriteEditText(text, database_, section, ShowItemMessage);
  } catch (const platform::RegistryError&) {
    // The field shows what the registry kept, writing nothing.
    const std::string stored = ReadEditText(database_, section);
    if (path) {
      ui::TNotifyEvent handler = std::move(path->OnPathChange);
      path->OnPathChange = nullptr;
      path->SetPath(stored);
      path->OnPathChange = std::move(handler);
    } else if (auto* edit = dynamic_cast<ui::TEdit*>(&control)) {
      ui::TNotifyEvent handler = std::move(edit->OnChange);
      edit->OnChange = nullptr;
      edit->SetText(stored);
      edit->OnChange = std::move(handler);
    }
    throw;
  }
}

void TExternalFrame::WriteCheckBox(ui::TControl& control, const std::string& section) {
  auto* box = dynamic_cast<ui::TCheckBox*>(&control);
  if (!box) return;
  const auto showStored = [&] {
    // Nothing was written: show what the registry holds, writing nothing.
    ui::TNotifyEvent handler = std::move(box->OnClick);
    box->OnClick = nullptr;
    box->SetChecked(ReadCheckBoxState(database_, section));
    box->OnClick = std::move(handler);
  };
  try {
    if (!external::WriteCheckBox(box->Checked(), database_, section, ShowItemMessage)) showStored();
  } catch (const platform::RegistryError&) {
    showStored();
    throw;
  }
}

core::JournalContext TExternalFrame::ItemJournalContext(ui::TControl& control,
                                                        const std::string& section) const {
  core::JournalContext context;
  context.setting = database_.ReadString(section, "Title", "");
  context.effect = database_.ReadString(section, "Effect", "");
  if (auto* box = dynamic_cast<ui::TCheckBox*>(&control)) {
    context.shownNew = box->Checked() ? "включено" : "выключено";
    context.shownOld = box->Checked() ? "выключено" : "включено";
  } else if (auto* path = dynamic_cast<TEditPathFrame*>(&control)) {
    context.shownNew = "«" + path->Path() + "»";
  } else {
    context.shownNew = "«" + control.Text() + "»";
  }
  return context;
}

void TExternalFrame::LinkClick(ui::TObject* sender) {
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

void TExternalFrame::MailClick(ui::TObject* sender) {
  auto* label = dynamic_cast<ui::TLabel*>(sender);
  if (!label) return;
  platform::CurrentShell().Open("mailto:" + label->Caption(), platform::ShowMode::Maximized,
                                ParentFormHandle());
}

}  // namespace external
