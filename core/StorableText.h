#pragma once
// Settings databases are Windows-1251 text, and so are the registry strings
// the program writes: a character outside the code page would be stored as
// "?" while the dialog still shows it. The dialogs check what they are about
// to store and keep it until the user replaces it.
#include <string>
#include <string_view>
#include <vector>

namespace core {

// True when every text can be stored.
bool IsStorableText(const std::vector<std::string>& texts);

// Empty when every text can be stored. Otherwise the message that names the
// characters that cannot (each once) and where they were to be stored:
// `place` is "в базе данных", "в реестре" and the like.
std::string UnstorableTextMessage(const std::vector<std::string>& texts, std::string_view place);

}  // namespace core
