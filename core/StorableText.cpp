#include "core/StorableText.h"

#include "platform/Text.h"
#include "ui/Forms.h"

namespace app {
namespace {

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined.append(text).push_back('\n');
  return joined;
}

}  // namespace

bool IsStorableText(const std::vector<std::string>& texts) {
  return text::CharactersOutsideCp1251(Joined(texts)).empty();
}

bool AcceptStorableText(const std::vector<std::string>& texts) {
  const std::string outside = text::CharactersOutsideCp1251(Joined(texts));
  if (outside.empty()) return true;
  const bool one = text::CodePoints(outside).size() == 1;
  ui::ShowMessage(std::string(one ? "Символ «" : "Символы «") + outside +
                  "» нельзя сохранить в базе данных (кодировка Windows-1251). " +
                  (one ? "Замените его." : "Замените их."));
  return false;
}

}  // namespace app
