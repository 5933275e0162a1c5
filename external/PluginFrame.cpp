#include "external/PluginFrame.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/SettingsIndex.h"
#include "database/DatabaseLists.h"
#include "ui/StdCtrls.h"

namespace external {

TPluginFrame::TPluginFrame(ui::TWinControl& panel, const std::string& pluginFolder,
                           std::string path)
    : TFrame(&panel), path_(std::move(path)) {
  // At its size in the panel from the start, as an external frame: both
  // kinds lay out their items alike.
  const ui::TRect area = panel.AlignRect();
  SetBounds(area.Left, area.Top, area.Width(), area.Height());
  library_ = LoadPlugin(pluginFolder, path_);
  if (!library_) return;
  const ItemFunctions items = ItemFunctions::Find(library_.View());
  if (items) {
    mode_ = Mode::Items;
    itemsCut_ = items.GetItemCount() != 0 && CreateDescribedItems(items);
  } else if (library_.ExportAs<CreateFrameFunc>("CreateFrameFunc")) {
    mode_ = Mode::OwnWindow;
  } else {
    mode_ = Mode::WrongFormat;
  }
}

// The library's own controls live in the frame's window: it cleans up
// while that still stands, before the controls of the frame go.
TPluginFrame::~TPluginFrame() {
  MarkDestroying();
  FreeLibrary();
}

void TPluginFrame::FreeLibrary() {
  if (!library_) return;
  CallFreeResource(library_.View());
  library_.Release();
}

void TPluginFrame::Shown() {
  switch (mode_) {
    case Mode::LoadFailed:
      ui::ShowMessage(FrameLoadFailedMessage(path_));
      break;
    case Mode::WrongFormat:
      // Neither way of building a frame: the library is of no use.
      ui::ShowMessage(FrameFormatMessage(path_));
      library_.Release();
      break;
    case Mode::Items:
      // Told once the frame stands, as for a database's items.
      if (itemsCut_) ui::ShowMessage(database::ItemsCutMessage());
      break;
    case Mode::OwnWindow:
      BuildInWindow();
      break;
  }
}

void TPluginFrame::BuildInWindow() {
  const ui::ReentryGuard showing(showing_);
  if (!showing.Entered()) return;
  const platform::LibraryView library = library_.View();
  // The frame window is shown and sized before the library builds in it.
  ui::Application->ProcessMessages();
  // What ran meanwhile may have freed the frame or released the library.
  if (!showing.OwnerAlive() || library_.View().Module() != library.Module()) return;
  const auto createFrame = library.ExportAs<CreateFrameFunc>("CreateFrameFunc");
  createFrame(Peer() ? Peer()->NativeHandle() : nullptr, this);
}

bool TPluginFrame::CreateDescribedItems(const ItemFunctions& items) {
  const auto info = std::make_unique<TItemInfo>();
  ItemStack stack(*this);
  // The count is asked again before every item: a library may grow it. A
  // library's count is held to the limit of a database's, so that a wrong
  // one (0xFFFFFFFF) cannot make the frame build until memory runs out.
  const auto limit = static_cast<std::uint32_t>(database::kListLimit);
  // What the library described, for the search of settings: a library is
  // asked only here, when its frame is built.
  std::vector<core::DescribedPluginItem> described;
  bool cut = false;
  for (std::uint32_t n = 0; n < items.GetItemCount(); ++n) {
    if (n == limit) {
      cut = true;
      break;
    }
    items.GetItemInfo(static_cast<std::int32_t>(n), info.get());
    if (info->ItemKind >= ikLabel && info->ItemKind <= ikEdit) {
      described.push_back(
          {static_cast<int>(n), FieldText(info->ItemTitle), FieldText(info->ItemHint)});
    }
    CreateDescribedItem(*info, static_cast<int>(n), stack);
    ++itemCount_;
  }
  core::PluginDescriptions::Session().Remember(path_, std::move(described));
  return cut;
}

void TPluginFrame::CreateDescribedItem(const TItemInfo& info, int tag, ItemStack& stack) {
  const std::string title = FieldText(info.ItemTitle);
  const std::string hint = FieldText(info.ItemHint);
  switch (info.ItemKind) {
    case ikLabel: {
      ui::TLabel* label = stack.NewLabel(title, hint);
      label->SetTag(tag);
      stack.Item(label);
      break;
    }
    case ikCheckBox: {
      ui::TCheckBox* box = stack.NewCheckBox(title, hint);
      box->SetTag(tag);
      box->SetChecked(ItemChecked(info));
      box->OnClick = [this](ui::TObject* sender) { ItemChanged(sender); };
      stack.Item(box);
      break;
    }
    case ikEdit: {
      ui::TLabel* label = stack.NewLabel(title, hint);
      label->SetTag(tag);
      stack.Title(label);
      ui::TEdit* edit = stack.NewEdit(FieldText(info.ItemValue));
      edit->SetTag(tag);
      edit->OnChange = [this](ui::TObject* sender) { ItemChanged(sender); };
      stack.Item(edit);
      break;
    }
    case ikSeparator:
      stack.Separator();
      break;
    default:
      break;
  }
}

void TPluginFrame::ItemChanged(ui::TObject* sender) {
  // The Tag of a control of any other frame would name an item of this one.
  auto* control = dynamic_cast<ui::TControl*>(sender);
  if (Destroying() || !control || control->Parent() != this) return;
  const int tag = control->Tag();
  if (tag < 0 || static_cast<size_t>(tag) >= itemCount_) return;
  if (!library_) return;  // freed; the frame is going
  const ItemFunctions items = ItemFunctions::Find(library_.View());
  const auto info = std::make_unique<TItemInfo>();
  items.GetItemInfo(tag, info.get());
  // The library's answer decides what is sent, not the kind of control.
  if (info->ItemKind == ikCheckBox) {
    const auto* box = dynamic_cast<ui::TCheckBox*>(control);
    SetItemChecked(*info, box && box->Checked());
    items.SetItemInfo(tag, info.get());
  } else if (info->ItemKind == ikEdit) {
    SetItemText(*info, control->Text());
    items.SetItemInfo(tag, info.get());
  }
}

}  // namespace external
