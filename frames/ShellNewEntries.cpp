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
  ShellNewReader reader(registry);
  registry.SetRootKey(platform::RegistryRoot::ClassesRoot);
  if (registry.OpenKeyReadOnly("")) registry.GetKeyNames(reader.keys_);
  reader.listed_ = true;
  while (!reader.Step(reader.Total())) {
  }
  return reader.Take();
}

ShellNewReader::ShellNewReader(platform::TRegistry& registry) : registry_(registry) {
  registry_.SetRootKey(platform::RegistryRoot::ClassesRoot);
}

bool ShellNewReader::Step(int keys) {
  const auto count = static_cast<std::size_t>(std::max(keys, 1));
  if (!listed_) {
    // By index, the root opened anew for each piece: the names follow on in
    // the registry's order.
    std::vector<std::string> piece;
    if (registry_.OpenKeyReadOnly("")) registry_.GetKeyNames(piece, keys_.size(), count);
    registry_.CloseKey();
    listed_ = piece.size() < count;
    for (std::string& name : piece) keys_.push_back(std::move(name));
    return listed_ && keys_.empty();
  }
  for (std::size_t i = 0; i < count && next_ < keys_.size(); ++i) ReadKey(keys_[next_++]);
  registry_.CloseKey();
  return next_ >= keys_.size();
}

void ShellNewReader::ReadKey(std::string& extension) {
  // Most keys of the root are type keys: they cost nothing beyond the listing.
  if (extension.empty() || extension[0] != '.' || text::SameTextAscii(extension, ".lnk")) return;
  if (!registry_.OpenKeyReadOnly(extension)) return;
  // Absent or of another type, it names no type key.
  const auto typeKey = registry_.ReadStringValue("");
  if (!typeKey || typeKey->text.empty()) return;
  const std::optional<std::string> parent = FindShellNewParent(registry_, extension, names_);
  if (!parent) return;
  if (!registry_.OpenKeyReadOnly(typeKey->text)) return;
  std::optional<std::string> description = DefaultString(registry_);
  if (!description) return;
  entries_.Extensions.push_back(std::move(extension));
  entries_.Descriptions.push_back(std::move(*description));
  entries_.ShellNewParents.push_back(*parent);
}

}  // namespace frames
