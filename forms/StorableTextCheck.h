#pragma once
// The check a dialog makes before a text goes to a settings database, told
// to the user in a message when it fails (core/StorableText says why).
#include <string>
#include <vector>

namespace forms {

// True when every text can be stored. Otherwise tells the user, in one
// message, which characters cannot be stored in a database, and returns false.
bool AcceptStorableText(const std::vector<std::string>& texts);

}  // namespace forms
