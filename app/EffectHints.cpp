#include "app/EffectHints.h"

#include <string>

#include "external/EditPathFrame.h"
#include "external/ItemEffect.h"
#include "external/RegistryBinding.h"
#include "frames/FrameCatalogue.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "ui/StdCtrls.h"

namespace app {

void AppendEffectHint(ui::TControl& control, const core::ChangeEffect& effect) {
  const std::string line = core::EffectHintLine(effect, platform::RunsNtFamily());
  const std::string& hint = control.Hint();
  control.SetHint(hint.empty() ? line : hint + "\n" + line);
  control.SetShowHint(true);
}

core::ChangeEffect EffectOfSettingPlace(const frames::SettingPlace& place) {
  if (place.kind == frames::SettingPlace::Kind::File) return core::EffectOfFile(place.key);
  return core::EffectOfRegistryPlace(place.root, place.key, place.value);
}

void AppendSettingEffectHints(ui::TFrame& frame, frames::FrameSettings settings) {
  for (const frames::FrameSetting& setting : settings) {
    auto* control = dynamic_cast<ui::TControl*>(frame.FindComponent(setting.control));
    if (control) AppendEffectHint(*control, EffectOfSettingPlace(setting.place));
  }
}

void AppendItemEffectHints(const external::TExternalFrame& frame,
                           const database::TDIniFile& database) {
  const auto& items = frame.ItemRecords();
  for (int i = 0; i < frame.ControlCount(); ++i) {
    ui::TControl* control = frame.Controls(i);
    // A title's label carries no record of its own.
    const bool bound = dynamic_cast<ui::TCheckBox*>(control) || dynamic_cast<ui::TEdit*>(control) ||
                       dynamic_cast<external::TEditPathFrame*>(control);
    const int tag = control->Tag();
    if (!bound || tag < 0 || static_cast<std::size_t>(tag) >= items.size()) continue;
    const std::string& section = items[static_cast<std::size_t>(tag)].Section;
    const external::ItemKind kind = external::ReadItemKind(database, section);
    if (kind != external::ItemKind::CheckBox && kind != external::ItemKind::EditText) continue;
    AppendEffectHint(*control, external::ItemEffect(database, section));
  }
}

void AppendFrameEffectHints(ui::TFrame& frame, const std::string& section,
                            const database::TDIniFile& database) {
  if (const auto* external = dynamic_cast<const external::TExternalFrame*>(&frame)) {
    AppendItemEffectHints(*external, database);
    return;
  }
  if (!text::SameTextAscii(database.ReadString(section, "Type", ""), "Internal")) return;
  const frames::CatalogueFrame* row =
      frames::FindBuiltInFrame(database.ReadString(section, "NameFrame", ""));
  if (row) AppendSettingEffectHints(frame, row->settings);
}

}  // namespace app
