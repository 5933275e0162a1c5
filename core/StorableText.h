#pragma once
// Settings databases are Windows-1251 text: a character outside the code page
// would reach the file as "?" while the dialog still shows it. The dialogs
// check what they are about to store and keep it until the user replaces it.
#include <string>
#include <vector>

namespace app {

// True when every text can be stored.
bool IsStorableText(const std::vector<std::string>& texts);

// True when every text can be stored. Otherwise tells the user, in one
// message, which characters cannot (each once), and returns false.
bool AcceptStorableText(const std::vector<std::string>& texts);

}  // namespace app
