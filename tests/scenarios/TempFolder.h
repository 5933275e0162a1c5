#pragma once
// A fresh folder for a test's files under the system's temporary folder,
// removed with everything in it, read-only parts too; and the bytes of the
// files in it.
#include <string>

namespace testsupport {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // UTF-8, ending in the platform's delimiter.
  const std::string& Path() const { return path_; }
  // A path below the folder ('/' between its parts), in the platform's form.
  std::string File(const std::string& relative) const;

 private:
  std::string path_;
};

// Paths in UTF-8.
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

}  // namespace testsupport
