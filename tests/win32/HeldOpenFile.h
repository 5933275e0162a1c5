#pragma once
// A file that another program holds open, sharing it for reading only, as a
// running editor or the system itself does: it cannot be removed, replaced
// or written, while its attributes can still be set.
#include <windows.h>

#include <string>

namespace testsupport {

class HeldOpenFile {
 public:
  // `path` in UTF-8; the file must exist.
  explicit HeldOpenFile(const std::string& path);
  ~HeldOpenFile();
  HeldOpenFile(const HeldOpenFile&) = delete;
  HeldOpenFile& operator=(const HeldOpenFile&) = delete;

  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace testsupport
