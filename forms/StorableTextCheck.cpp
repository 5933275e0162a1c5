#include "forms/StorableTextCheck.h"

#include "core/StorableText.h"
#include "ui/Forms.h"

namespace forms {

bool AcceptStorableText(const std::vector<std::string>& texts) {
  const std::string message = core::UnstorableTextMessage(texts, "в базе данных");
  if (message.empty()) return true;
  ui::ShowMessage(message);
  return false;
}

}  // namespace forms
