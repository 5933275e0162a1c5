#pragma once
// A registry key with everything below it put back as it was after a test,
// also when the test fails half-way: values with their types and raw data,
// sub-keys at any depth. A key that did not exist is removed afterwards.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/RegistryStore.h"

namespace testsupport {

// A tree as it stands, for comparing: every key by its path, each with its
// values' types and data. Empty when the key does not exist.
using KeyTreeValue = std::pair<std::uint32_t, std::vector<std::uint8_t>>;
using KeyTree = std::map<std::string, std::map<std::string, KeyTreeValue>>;
KeyTree SnapshotKeyTree(platform::RegistryRoot root, const std::string& path);
// The tree as an export lists it, for comparing byte for byte and in order:
// each key's path, then its values with their types and bytes in the
// registry's order; parents before children; "(missing)" when it does not exist.
std::string KeyTreeListing(platform::RegistryRoot root, const std::string& path);

class SavedKeyTree {
 public:
  // Saves the tree in the current registry store.
  SavedKeyTree(platform::RegistryRoot root, std::string path);
  ~SavedKeyTree();
  SavedKeyTree(const SavedKeyTree&) = delete;
  SavedKeyTree& operator=(const SavedKeyTree&) = delete;

 private:
  friend KeyTree SnapshotKeyTree(platform::RegistryRoot root, const std::string& path);
  friend std::string KeyTreeListing(platform::RegistryRoot root, const std::string& path);
  // The tree as an export lists it, for comparing byte for byte and in order:
  // each key's path, then its values with their types and bytes in the
  // registry's order; parents before children; "(missing)" when it does not exist.
  std::string KeyTreeListing(platform::RegistryRoot root, const std::string& path);
  struct Key {
    std::string path;
    std::vector<std::pair<std::string, platform::RegistryValue>> values;
  };
  // Parents before their children.
  static std::vector<Key> Read(platform::RegistryRoot root, const std::string& path);

  platform::RegistryRoot root_;
  std::string path_;
  // Empty when the key did not exist.
  std::vector<Key> keys_;
};

}  // namespace testsupport
