#pragma once
// A form with every control kind, Cyrillic captions, to look at.
#include "ui/Forms.h"

namespace uitest {

ui::TForm* BuildGallery(ui::TComponent* owner);

}  // namespace uitest
