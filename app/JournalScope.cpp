#include "app/JournalScope.h"

#include "core/RegistryKeys.h"
#include "platform/Text.h"

namespace app {
namespace {

bool Below(std::string_view path, std::string_view folder) {
  return path.size() >= folder.size() && text::SameTextAscii(path.substr(0, folder.size()), folder);
}

// `path` is `key` or a key below it.
bool AtOrBelow(std::string_view path, std::string_view key) {
  return Below(path, key) && (path.size() == key.size() || path[key.size()] == '\\');
}

}  // namespace

// The maker's key above the program's is made with it where there was none,
// and an undo of that would take the program's settings along.
bool ProgramOwnChange(const platform::Change& change, const std::string& iniFolder) {
  switch (change.kind) {
    case platform::ChangeKind::RegistryValue:
    case platform::ChangeKind::RegistryKeyCreated:
    case platform::ChangeKind::RegistryKeyRemoved: {
      const std::string_view key = core::kProgramKey;
      return (change.root == platform::RegistryRoot::CurrentUser ||
              change.root == platform::RegistryRoot::LocalMachine) &&
             AtOrBelow(change.path, key.substr(0, key.rfind('\\')));
    }
    default:
      return Below(change.path, iniFolder) &&
             (change.target.empty() || Below(change.target, iniFolder));
  }
}

}  // namespace app
