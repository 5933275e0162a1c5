#include "SavedKeyTree.h"

#include <cstdio>
#include <string>

namespace testsupport {

std::string KeyTreeListing(platform::RegistryRoot root, const std::string& path) {
  std::string listing;
  for (const auto& key : SavedKeyTree::Read(root, path)) {
    listing += "[" + key.path + "]\n";
    for (const auto& [name, value] : key.values) {
      listing += "\"" + name + "\"=" + std::to_string(value.type) + ":";
      for (const std::uint8_t byte : value.data) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", byte);
        listing += hex;
      }
      listing += "\n";
    }
  }
  return listing.empty() ? "(missing)" : listing;
}

SavedKeyTree::SavedKeyTree(platform::RegistryRoot root, std::string path)
    : root_(root), path_(std::move(path)), keys_(Read(root_, path_)) {}

std::vector<SavedKeyTree::Key> SavedKeyTree::Read(platform::RegistryRoot root,
                                                  const std::string& path) {
  platform::RegistryStore& store = platform::CurrentRegistryStore();
  std::vector<Key> keys;
  std::vector<std::string> pending{path};
  while (!pending.empty()) {
    const std::string keyPath = pending.back();
    pending.pop_back();
    auto key = store.OpenKey(root, keyPath, false, true);
    if (!key) continue;
    Key saved{keyPath, {}};
    for (const std::string& name : key->ValueNames()) {
      if (auto value = key->QueryValue(name)) saved.values.emplace_back(name, std::move(*value));
    }
    keys.push_back(std::move(saved));
    for (const std::string& child : key->SubKeyNames()) pending.push_back(keyPath + "\\" + child);
  }
  return keys;
}

SavedKeyTree::~SavedKeyTree() {
  platform::RegistryStore& store = platform::CurrentRegistryStore();
  if (keys_.empty()) {
    (void)store.DeleteKey(root_, path_);
    return;
  }
  // The top key itself stays (a system key keeps its security); only what
  // is below it goes, and then the saved tree is written again.
  if (auto top = store.OpenKey(root_, path_, true, false)) {
    for (const std::string& child : top->SubKeyNames()) {
      (void)store.DeleteKey(root_, path_ + "\\" + child);
    }
    for (const std::string& name : top->ValueNames()) (void)top->DeleteValue(name);
  }
  for (const Key& saved : keys_) {
    auto key = store.OpenKey(root_, saved.path, true, false);
    if (!key) continue;
    for (const auto& [name, value] : saved.values) {
      (void)key->SetValue(name, value.type, value.data);
    }
  }
}

KeyTree SnapshotKeyTree(platform::RegistryRoot root, const std::string& path) {
  KeyTree tree;
  for (SavedKeyTree::Key& saved : SavedKeyTree::Read(root, path)) {
    auto& values = tree[saved.path];
    for (auto& [name, value] : saved.values) values[name] = {value.type, std::move(value.data)};
  }
  return tree;
}

}  // namespace testsupport
