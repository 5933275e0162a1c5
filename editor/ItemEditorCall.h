#pragma once
// How the database editor opens the item editor on one item of its document.
#include <functional>
#include <string>

#include "database/DIniFile.h"
#include "ui/Component.h"

namespace editor {

// Runs the item editor modally on `id` in `document`; true when the user
// confirmed, and the item's section has then been rewritten.
using TEditItemCall = std::function<bool(ui::TComponent* owner, const std::string& id,
                                         database::TDIniFile& document)>;

// The item editor dialog of the program.
bool OpenItemEditor(ui::TComponent* owner, const std::string& id, database::TDIniFile& document);

}  // namespace editor
