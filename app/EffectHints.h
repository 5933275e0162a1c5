#pragma once
// Each setting's hint ends with when a change of it takes effect
// ("Вступает в силу: после перезапуска Проводника"), from the place it is
// written to: a built-in frame's settings table names its controls and
// places, an external frame's items their keys and their own Effect=.
#include "core/ChangeEffects.h"
#include "database/DIniFile.h"
#include "external/ExternalFrame.h"
#include "frames/FrameSettings.h"
#include "ui/Controls.h"
#include "ui/Forms.h"

namespace app {

// The line goes below what the hint says, or stands alone.
void AppendEffectHint(ui::TControl& control, const core::ChangeEffect& effect);
core::ChangeEffect EffectOfSettingPlace(const frames::SettingPlace& place);
// Every control of `frame` that `settings` names.
void AppendSettingEffectHints(ui::TFrame& frame, frames::FrameSettings settings);
// Every check box, edit field and path editor among an external frame's own
// controls that stands for a CheckBox or EditText item.
void AppendItemEffectHints(const external::TExternalFrame& frame,
                           const database::TDIniFile& database);
// The one spot for a frame just made of the tree record `section`: an
// external frame's items, or the controls a built-in frame's catalogue row
// describes; any other frame is left as it is.
void AppendFrameEffectHints(ui::TFrame& frame, const std::string& section,
                            const database::TDIniFile& database);

}  // namespace app
