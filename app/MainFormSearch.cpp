// The main window's search of settings: Ctrl+F opens the window, and a row
// chosen there selects its frame's node, shows the frame and focuses the
// setting's control, marked for a moment.
#include <string>

#include "app/BuiltInSettings.h"
#include "app/MainForm.h"
#include "app/SettingMark.h"
#include "app/SettingsSearchForm.h"
#include "external/ExternalFrame.h"
#include "platform/Files.h"
#include "ui/StdCtrls.h"

namespace app {
namespace {

// The component of `owner` by that name, at any depth of ownership.
ui::TComponent* FindOwned(const ui::TComponent& owner, std::string_view name) {
  if (ui::TComponent* found = owner.FindComponent(name)) return found;
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (ui::TComponent* found = FindOwned(*owner.Components(i), name)) return found;
  }
  return nullptr;
}

// The first control inside `control` that takes the focus, or itself.
ui::TControl* FocusableWithin(ui::TControl* control) {
  if (!control || control->CanFocus()) return control;
  auto* container = dynamic_cast<ui::TWinControl*>(control);
  if (!container) return control;
  for (int i = 0; i < container->ControlCount(); ++i) {
    ui::TControl* inner = FocusableWithin(container->Controls(i));
    if (inner && inner->CanFocus()) return inner;
  }
  return control;
}

bool IsLabel(const ui::TControl* control) { return dynamic_cast<const ui::TLabel*>(control); }

}  // namespace

void TMainForm::FindSettingActionExecute(ui::TObject*) {
  if (!FSearchForm) {
    FSearchForm = new TSettingsSearchForm(this);
    FSearchForm->BuildIndex = [this] { return BuildSettingsIndex(); };
    FSearchForm->IndexGeneration = [this] { return SettingsGeneration(); };
    FSearchForm->OnGo = [this](const core::SettingRow& row) { GoToSetting(row); };
  }
  FSearchForm->Open();
}

unsigned TMainForm::SettingsGeneration() const {
  return FDatabaseGeneration + core::PluginDescriptions::Session().Generation();
}

core::SettingsIndex TMainForm::BuildSettingsIndex() const {
  return core::SettingsIndex::Build(*FFrameList, BuiltInSettings,
                                    core::PluginDescriptions::Session());
}

void TMainForm::GoToSetting(const core::SettingRow& row) {
  if (!FFrameList || row.frame >= FFrameList->Count()) return;
  const core::TFrameHeader& record = (*FFrameList)[row.frame];
  if (!row.library.empty() && !platform::FileExists(record.DllPath)) {
    ShowSearchStatus("Фрейм «" + row.frameTitle + "» показать нельзя: нет модуля " +
                     record.DllPath);
    return;
  }
  ui::TTreeNode* node = nullptr;
  for (int i = 0; i < tvList->Items().Count() && !node; ++i) {
    ui::TTreeNode* candidate = tvList->Items().Item(i);
    if (candidate->ImageIndex() == static_cast<int>(row.frame)) node = candidate;
  }
  if (!node) return;
  for (ui::TTreeNode* parent = node->Parent(); parent; parent = parent->Parent()) {
    parent->SetExpanded(true);
  }
  FPendingSetting = row;
  if (tvList->Selected() == node && FCurrentFrame && !FChangingFrame.Active()) {
    FocusPendingSetting(row.frame);
  } else {
    tvList->SetSelected(node);
  }
}

void TMainForm::ShowSearchStatus(const std::string& text) {
  if (FSearchForm) FSearchForm->ShowStatus(text);
}

ui::TControl* TMainForm::SettingControl(const core::SettingRow& row) const {
  if (!FCurrentFrame) return nullptr;
  switch (row.kind) {
    case core::SettingKind::Frame:
      return nullptr;
    case core::SettingKind::BuiltIn:
      return dynamic_cast<ui::TControl*>(FindOwned(*FCurrentFrame, row.target));
    case core::SettingKind::Item:
    case core::SettingKind::Plugin:
      break;
  }
  // An item's controls carry its record's index: a label and its field share
  // one for a plug-in's item, and the field is what the user changes.
  const auto* items = dynamic_cast<const external::TExternalFrame*>(FCurrentFrame);
  if (row.kind == core::SettingKind::Item && !items) return nullptr;
  ui::TControl* found = nullptr;
  for (int i = 0; i < FCurrentFrame->ControlCount(); ++i) {
    ui::TControl* control = FCurrentFrame->Controls(i);
    const auto tag = static_cast<size_t>(control->Tag());
    const bool ours =
        row.kind == core::SettingKind::Plugin
            ? std::to_string(control->Tag()) == row.target
            : tag < items->ItemRecords().size() && items->ItemRecords()[tag].Section == row.target;
    if (!ours) continue;
    if (!IsLabel(control)) return control;
    // The label above a database field has Tag 0 without a record of its
    // own: the first label of a tag, which comes before those, is the item's.
    if (!found) found = control;
  }
  return found;
}

void TMainForm::FocusPendingSetting(size_t index) {
  // A plug-in's frame just built may have described what the search lists.
  if (FSearchForm) FSearchForm->Refresh();
  if (!FPendingSetting) return;
  // Another frame came first: the user went elsewhere meanwhile.
  if (FPendingSetting->frame != index) {
    FPendingSetting.reset();
    return;
  }
  const core::SettingRow row = std::move(*FPendingSetting);
  FPendingSetting.reset();
  if (row.kind == core::SettingKind::Frame) {
    if (tvList->CanFocus()) tvList->SetFocus();
    ShowSearchStatus("Показан фрейм «" + row.frameTitle + "»");
    return;
  }
  if (!FCurrentFrame) {
    ShowSearchStatus("Фрейм «" + row.frameTitle + "» не удалось показать");
    return;
  }
  ui::TControl* control = SettingControl(row);
  if (!control) {
    ShowSearchStatus(row.kind == core::SettingKind::Plugin
                         ? "Модуль фрейма «" + row.frameTitle + "» не описал эту настройку"
                         : "Во фрейме «" + row.frameTitle + "» нет элемента этой настройки");
    return;
  }
  ui::TControl* focus = FocusableWithin(control);
  // Focusing scrolls the frame to the control; a label is only shown.
  if (focus->CanFocus()) {
    focus->SetFocus();
  } else {
    FCurrentFrame->ScrollInView(*control);
  }
  // One mark at a time: the one before goes with its place.
  if (ui::TComponent* before = FCurrentFrame->FindComponent("SettingMark")) before->Free();
  new TSettingMark(FCurrentFrame, *control);
  ShowSearchStatus("«" + row.name + "»: фрейм «" + row.frameTitle + "»");
}

}  // namespace app
