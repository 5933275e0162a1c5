#include "platform/ChangeSink.h"

namespace platform {
namespace {

ChangeSink* installedSink = nullptr;

void ReadInto(RegistryStore& store, RegistryRoot root, const std::string& path, RegistryKey& key,
              RegistryTree& tree) {
  for (const std::string& name : key.ValueNames()) {
    if (auto value = key.QueryValue(name)) tree.values.emplace_back(name, std::move(*value));
  }
  for (const std::string& name : key.SubKeyNames()) {
    const std::string childPath = path + "\\" + name;
    auto child = store.OpenKey(root, childPath, false, true);
    if (!child) continue;
    RegistryTree subtree;
    ReadInto(store, root, childPath, *child, subtree);
    tree.keys.emplace_back(name, std::move(subtree));
  }
}

}  // namespace

bool RegistryTree::HasValues() const {
  if (!values.empty()) return true;
  for (const auto& [name, key] : keys) {
    if (key.HasValues()) return true;
  }
  return false;
}

std::optional<RegistryTree> ReadRegistryTree(RegistryStore& store, RegistryRoot root,
                                             std::string_view path) {
  auto key = store.OpenKey(root, path, false, true);
  if (!key) return std::nullopt;
  RegistryTree tree;
  ReadInto(store, root, std::string(path), *key, tree);
  return tree;
}

std::uint64_t ContentsDigest(std::string_view bytes) {
  // FNV-1a, 64 bits.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  return hash;
}

Change RegistryValueChange(RegistryRoot root, std::string path, std::string name,
                           std::optional<RegistryValue> oldValue,
                           std::optional<RegistryValue> newValue) {
  Change change;
  change.kind = ChangeKind::RegistryValue;
  change.root = root;
  change.path = std::move(path);
  change.name = std::move(name);
  change.oldValue = std::move(oldValue);
  change.newValue = std::move(newValue);
  return change;
}

Change RegistryKeyChange(ChangeKind kind, RegistryRoot root, std::string path,
                         std::optional<RegistryTree> oldTree) {
  Change change;
  change.kind = kind;
  change.root = root;
  change.path = std::move(path);
  change.oldTree = std::move(oldTree);
  return change;
}

Change FileChange(ChangeKind kind, std::string path, std::string target) {
  Change change;
  change.kind = kind;
  change.path = std::move(path);
  change.target = std::move(target);
  return change;
}

ChangeSink* CurrentChangeSink() { return installedSink; }

void SetChangeSink(ChangeSink* sink) { installedSink = sink; }

}  // namespace platform
