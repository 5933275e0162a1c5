#pragma once
// Extension keys, type keys and ShellNew keys of the tests' own file types
// below HKEY_CLASSES_ROOT, each put back as it was (or removed) after the test.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SavedKeyTree.h"

namespace testsupport {

class ShellNewKeys {
 public:
  ShellNewKeys() = default;
  // The latest saved first: a key saved twice ends as it was before the first.
  ~ShellNewKeys();
  ShellNewKeys(const ShellNewKeys&) = delete;
  ShellNewKeys& operator=(const ShellNewKeys&) = delete;

  // Saves `path` below HKEY_CLASSES_ROOT and clears it for the test.
  void Own(const std::string& path);
  // Creates the key (and its parents) below HKEY_CLASSES_ROOT.
  void MakeKey(const std::string& path);
  void SetString(const std::string& path, const std::string& name, const std::string& value);
  void SetInteger(const std::string& path, const std::string& name, int value);
  void SetBinary(const std::string& path, const std::string& name, const std::string& bytes);
  // The common case: extension `extension` names the type key `typeKey`,
  // whose default value is `description`, and ShellNew lies below
  // extension + `below` (empty: directly under it).
  void MakeType(const std::string& extension, const std::string& typeKey,
                const std::string& description, const std::string& below = "");

 private:
  std::vector<std::unique_ptr<SavedKeyTree>> saved_;
};

bool KeyExists(const std::string& path);
// Nothing when the value is absent.
std::optional<std::string> StringValue(const std::string& path, const std::string& name);
// The raw bytes and type of a value; type 0 and no bytes when absent.
std::pair<std::uint32_t, std::string> RawValue(const std::string& path, const std::string& name);

}  // namespace testsupport
