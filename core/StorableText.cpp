#include "core/StorableText.h"

#include "platform/Text.h"

namespace core {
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

std::string UnstorableTextMessage(const std::vector<std::string>& texts, std::string_view place) {
  const std::string outside = text::CharactersOutsideCp1251(Joined(texts));
  if (outside.empty()) return {};
  const bool one = text::CodePoints(outside).size() == 1;
  return std::string(one ? "Символ «" : "Символы «") + outside + "» нельзя сохранить " +
         std::string(place) + " (кодировка Windows-1251). " +
         (one ? "Замените его." : "Замените их.");
}

}  // namespace core
