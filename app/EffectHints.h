#pragma once
// Each setting's hint ends with when a change of it takes effect
// ("Вступает в силу: после перезапуска Проводника"), from the place it is
// written to: a built-in frame's settings table names its controls and
// places, an external frame's items their keys and their own Effect=.
#include "core/ChangeEffects.h"
#include "core/FrameList.h"
#include "database/DIniFile.h"
#include "frames/FrameSettings.h"
#include "ui/Controls.h"
#include "ui/Forms.h"

namespace app {

// The line goes below what the hint says, or stands alone.
void AppendEffectHint(ui::TControl& control, const core::ChangeEffect& effect);
core::ChangeEffect EffectOfSettingPlace(const frames::SettingPlace& place);
// Every control of `frame` that `settings` names.
void AppendSettingEffectHints(ui::TFrame& frame, frames::FrameSettings settings);
// Every check box, edit field and path editor among `frame`'s own controls
// that stands for a CheckBox or EditText item; a control's Tag is its
// record's index in `items`.
void AppendItemEffectHints(ui::TFrame& frame, const core::TFrameList& items,
                           const database::TDIniFile& database);

}  // namespace app
