// The main window's plug-in libraries: DLL frames, in item mode (the library
// describes items that become controls) or window mode (the library builds
// inside the frame's window), and the libraries of CheckBoxDll items.
#include <memory>

#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "database/DatabaseLists.h"
#include "external/PluginHost.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "ui/StdCtrls.h"

namespace app {

std::string TMainForm::PluginFolder() const {
  return Environment().ExeDir + "dll" + platform::kPathDelimiter;
}

void TMainForm::FreePlugins() {
  if (!FFrameList) return;
  for (size_t i = 0; i < FFrameList->Count(); ++i) {
    core::TModule& module = (*FFrameList)[i].Module;
    if (!module) continue;
    external::CallFreeResource(module.View());
    module.Release();
  }
  // The item records of a described frame hold copies of a handle that is
  // gone now; a click that arrives before the frame is destroyed finds none.
  if (FItemList) {
    for (size_t i = 0; i < FItemList->Count(); ++i) {
      core::TModule& module = (*FItemList)[i].Module;
      if (!module.Owns()) module.Release();
    }
  }
}

void TMainForm::CreateDllFrame(size_t index) {
  DiscardFrame();
  auto* frame = new ui::TFrame(MainPanel);
  FCurrentFrame = frame;
  // Described items are stacked before the frame joins the panel, as the
  // external frames' are, so that both kinds lay out their items alike.
  const auto place = [this, frame] {
    frame->SetParent(MainPanel);
    frame->SetAlign(ui::alClient);
  };

  core::TFrameHeader& record = (*FFrameList)[index];
  const std::string path = record.DllPath;
  record.Module.Own(external::LoadPlugin(PluginFolder(), path));
  if (!record.Module) {
    place();
    ui::ShowMessage(external::FrameLoadFailedMessage(path));
    return;
  }
  const platform::LibraryView library = record.Module.View();
  const external::ItemFunctions items = external::ItemFunctions::Find(library);
  const auto createFrame = library.ExportAs<external::CreateFrameFunc>("CreateFrameFunc");

  if (items) {
    const bool any = items.GetItemCount() != 0;
    const bool cut = any && CreateDescribedItems(items, record);
    place();
    if (any) MainPanelResize(MainPanel);
    // Told once the frame stands, as for a database's items.
    if (cut) ShowItemMessage(database::ItemsCutMessage());
    return;
  }

  place();
  if (createFrame) {
    // The frame window is shown and sized before the library builds in it.
    ui::Application->ProcessMessages();
    // What ran meanwhile may have replaced the frame or released the library.
    if (FCurrentFrame != frame || index >= FFrameList->Count() ||
        (*FFrameList)[index].Module.View().Module() != library.Module()) {
      return;
    }
    createFrame(frame->Peer() ? frame->Peer()->NativeHandle() : nullptr, frame);
    return;
  }

  ui::ShowMessage(external::FrameFormatMessage(path));
  record.Module.Release();
}

bool TMainForm::CreateDescribedItems(const external::ItemFunctions& items,
                                     const core::TFrameHeader& frameRecord) {
  const auto info = std::make_unique<external::TItemInfo>();
  int top = FirstItemTop();
  // The count is asked again before every item: a library may grow it. A
  // library's count is held to the limit of a database's, so that a wrong
  // one (0xFFFFFFFF) cannot make the frame build until memory runs out.
  const auto limit = static_cast<std::uint32_t>(database::kListLimit);
  for (std::uint32_t n = 0; n < items.GetItemCount(); ++n) {
    if (n == limit) return true;
    items.GetItemInfo(static_cast<std::int32_t>(n), info.get());
    top = CreateDescribedItem(*info, static_cast<int>(FItemList->Count()), top);
    auto item = std::make_unique<core::TFrameHeader>();
    item->FileName = frameRecord.FileName;
    item->Module.Refer(frameRecord.Module.View());
    FItemList->Add(std::move(item));
  }
  return false;
}

int TMainForm::CreateDescribedItem(const external::TItemInfo& info, int tag, int top) {
  const std::string title = external::FieldText(info.ItemTitle);
  const std::string hint = external::FieldText(info.ItemHint);
  switch (info.ItemKind) {
    case external::ikLabel: {
      ui::TLabel* label = NewItemLabel(title, hint);
      label->SetTag(tag);
      return StackItem(label, top);
    }
    case external::ikCheckBox: {
      ui::TCheckBox* box = NewItemCheckBox(title, hint);
      box->SetTag(tag);
      box->SetChecked(external::ItemChecked(info));
      box->OnClick = [this](ui::TObject* sender) { DllItemChanged(sender); };
      return StackItem(box, top);
    }
    case external::ikEdit: {
      ui::TLabel* label = NewItemLabel(title, hint);
      label->SetTag(tag);
      top = StackTitle(label, top);
      ui::TEdit* edit = NewItemEdit(external::FieldText(info.ItemValue));
      edit->SetTag(tag);
      edit->OnChange = [this](ui::TObject* sender) { DllItemChanged(sender); };
      return StackItem(edit, top);
    }
    case external::ikSeparator:
      return StackSeparator(top);
    default:
      return top;
  }
}

void TMainForm::DllItemChanged(ui::TObject* sender) {
  const core::TFrameHeader* record = ItemRecordOf(sender);
  if (!record) return;
  auto* control = dynamic_cast<ui::TControl*>(sender);
  const core::TModule& module = record->Module;
  if (!module) return;  // the frame's library was released; the frame is going
  const external::ItemFunctions items = external::ItemFunctions::Find(module.View());
  if (!items) {
    ui::ShowMessage(external::kItemFormatMessage);
    return;
  }
  const auto info = std::make_unique<external::TItemInfo>();
  items.GetItemInfo(control->Tag(), info.get());
  // The library's answer decides what is sent, not the kind of control.
  if (info->ItemKind == external::ikCheckBox) {
    const auto* box = dynamic_cast<ui::TCheckBox*>(control);
    external::SetItemChecked(*info, box && box->Checked());
    items.SetItemInfo(control->Tag(), info.get());
  } else if (info->ItemKind == external::ikEdit) {
    external::SetItemText(*info, control->Text());
    items.SetItemInfo(control->Tag(), info.get());
  }
}

bool TMainForm::AskCheckBoxDll(const std::string& item, database::TDIniFile& database,
                               core::TFrameHeader& record) {
  const std::string folder = PluginFolder();
  const std::string path = folder + database.ReadString(item, "DLL", "");
  record.Section = item;
  record.DllPath = path;
  if (!external::IsPluginPath(folder, path) || !platform::FileExists(path)) {
    ui::ShowMessage(external::CheckBoxNotFoundMessage(path));
    return false;
  }
  record.Module.Own(external::LoadPlugin(folder, path));
  if (!record.Module) {
    ui::ShowMessage(external::CheckBoxLoadFailedMessage(path));
    return false;
  }
  const auto ask = record.Module.View().ExportAs<external::CheckBoxFunc>("CheckBoxFunc");
  if (!ask) {
    // The load stays with the record until the frame changes.
    ui::ShowMessage(external::CheckBoxFunctionMissingMessage(path));
    return false;
  }
  return ask(external::kCheckBoxAsk) != 0;
}

void TMainForm::CallCheckBoxFunc(bool checked, platform::LibraryView library) {
  const auto tell = library.ExportAs<external::CheckBoxFunc>("CheckBoxFunc");
  if (!tell) {
    ui::ShowMessage(external::kCheckBoxFunctionMissingMessage);
    return;
  }
  tell(checked ? external::kCheckBoxChecked : external::kCheckBoxUnchecked);
}

}  // namespace app
