#include "frames/ShellNewEntries.h"

#include <algorithm>
#include <optional>

#include "platform/Text.h"

namespace frames {
namespace {

bool HasShellNew(const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(),
                     [](const std::string& name) { return text::SameTextAscii(name, kShellNew); });
}

// The open key's default value, empty when it is absent; nothing when it
// holds another type than a string: such a key is left out as one that
// cannot be opened.
std::optional<std::string> DefaultString(const platform::TRegistry& registry) {
  if (auto value = registry.ReadStringValue("")) return std::move(value->text);
  if (registry.ValueExists("")) return std::nullopt;
  return std::string();
}

// The key below `extension` that holds ShellNew; nothing when none does.
std::optional<std::string> FindShellNewParent(platform::TRegistry& registry,
                                              const std::string& extension,
                                              std::vector<std::string>& names) {
  registry.GetKeyNames(names);
  if (HasShellNew(names)) return extension;
  const std::vector<std::string> subKeys = std::move(names);
  for (const std::string& subKey : subKeys) {
    const std::string parent = extension + "\\" + subKey;
    if (!registry.OpenKeyReadOnly(parent)) continue;
    registry.GetKeyNames(names);
    if (HasShellNew(names)) return parent;
  }
  return std::nullopt;
}

}  // namespace

ShellNewEntries ReadShellNewEntries(platform::TRegistry& registry) {
  registry.SetRootKey(platform::RegistryRoot::ClassesRoot);
  std::vector<std::string> keys;
  if (registry.OpenKeyReadOnly("")) registry.GetKeyNames(keys);
  registry.CloseKey();

  ShellNewEntries entries;
  std::vector<std::string> names;
  for (std::string& extension : keys) {
    // Most keys of the root are type keys: they cost nothing beyond the listing.
    if (extension.empty() || extension[0] != '.' || text::SameTextAscii(extension, ".lnk")) {
      continue;
    }
    if (!registry.OpenKeyReadOnly(extension)) continue;
    // Absent or of another type, it names no type key.
    const auto typeKey = registry.ReadStringValue("");
    if (!typeKey || typeKey->text.empty()) continue;
    const std::optional<std::string> parent = FindShellNewParent(registry, extension, names);
    if (!parent) continue;
    if (!registry.OpenKeyReadOnly(typeKey->text)) continue;
    std::optional<std::string> description = DefaultString(registry);
    if (!description) continue;
    entries.Extensions.push_back(std::move(extension));
    entries.Descriptions.push_back(std::move(*description));
    entries.ShellNewParents.push_back(*parent);
  }
  registry.CloseKey();
  return entries;
}

}  // namespace frames
