#pragma once
// A file put back as it was after a test, also when the test fails half-way:
// its bytes and its attributes (hidden, system, read-only). A file that did
// not exist is removed afterwards.
#include <cstdint>
#include <string>

namespace testsupport {

class SavedFile {
 public:
  // `path` in UTF-8.
  explicit SavedFile(std::string path);
  ~SavedFile();
  SavedFile(const SavedFile&) = delete;
  SavedFile& operator=(const SavedFile&) = delete;

 private:
  std::string path_;
  bool existed_ = false;
  std::string bytes_;
  std::uint32_t attributes_ = 0;
};

// The attributes that SavedFile brings back, for comparing: Wine reports the
// archive attribute on every file, so it is left out.
std::uint32_t FileAttributes(const std::string& path);

}  // namespace testsupport
