#pragma once
// What the tests of rapid frame changes check on both backends: the check
// boxes on show stand for the items of the selected frame, and a click on
// each writes that item's own registry value.
#include <string>
#include <vector>

#include "UiDriver.h"
#include "database/DIniFile.h"
#include "ui/StdCtrls.h"

namespace uitest {

// Every check box inside `container`, at any depth.
std::vector<ui::TCheckBox*> CheckBoxesWithin(ui::TWinControl& container);

// Matches each box to the CheckBox item of `frameSection` that it is
// captioned after (one box per item, none left over), clicks it, and expects
// that item's KeyValue to have changed. The values are put back afterwards.
void ExpectEachBoxWritesItsOwnValue(UiDriver& user, const database::TDIniFile& database,
                                    const std::string& frameSection,
                                    const std::vector<ui::TCheckBox*>& boxes);

}  // namespace uitest
