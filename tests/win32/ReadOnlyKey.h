#pragma once
// A registry key that the current user may read but not change, by its
// security descriptor, for the tests of what the program does when a write
// is refused. The key's own descriptor comes back afterwards.
#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

class ReadOnlyKey {
 public:
  // The key must exist.
  ReadOnlyKey(HKEY root, const std::wstring& path);
  ~ReadOnlyKey();
  ReadOnlyKey(const ReadOnlyKey&) = delete;
  ReadOnlyKey& operator=(const ReadOnlyKey&) = delete;

  // False when the key could not be opened or its descriptor not changed.
  bool Applied() const { return applied_; }

 private:
  // Opened before the change: its right to write the descriptor outlives it.
  HKEY key_ = nullptr;
  std::vector<BYTE> saved_;
  bool applied_ = false;
};

}  // namespace testsupport
