#pragma once
// The file types that the shell offers in its "New" menu: every extension
// key below HKEY_CLASSES_ROOT whose ShellNew key lies directly under it or
// under one of its sub-keys, with the description of its type.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Registry.h"

namespace frames {

// Three parallel lists: entry i of each belongs to one type.
struct ShellNewEntries {
  // The extension key's name, with its dot.
  std::vector<std::string> Extensions;
  // The default value of the type key; may be empty.
  std::vector<std::string> Descriptions;
  // The key that holds ShellNew: the extension key, or the extension key, a
  // backslash and its sub-key that holds it.
  std::vector<std::string> ShellNewParents;

  int Count() const { return static_cast<int>(Extensions.size()); }
};

inline constexpr std::string_view kShellNew = "ShellNew";

// Walks every sub-key of HKEY_CLASSES_ROOT in the registry's order. A key
// that cannot be opened, or whose default value is no string, costs only its
// own entry.
ShellNewEntries ReadShellNewEntries(platform::TRegistry& registry);

// The same walk a few keys at a time, for a load in slices: the root's
// sub-keys are listed a piece at a time, then read.
class ShellNewReader {
 public:
  explicit ShellNewReader(platform::TRegistry& registry);
  // Lists or reads the next `keys` sub-keys of the root; true when all are
  // read.
  bool Step(int keys);
  // How far the walk is, listing and reading counted alike.
  int Done() const { return static_cast<int>(keys_.size() + next_); }
  int Total() const { return static_cast<int>(2 * keys_.size() + (listed_ ? 0 : 1)); }
  // What the walk found; only once it is done.
  ShellNewEntries Take() { return std::move(entries_); }

 private:
  friend ShellNewEntries ReadShellNewEntries(platform::TRegistry& registry);
  void ReadKey(std::string& extension);

  platform::TRegistry& registry_;
  std::vector<std::string> keys_;
  bool listed_ = false;
  std::size_t next_ = 0;
  std::vector<std::string> names_;
  ShellNewEntries entries_;
};

}  // namespace frames
