#pragma once
// A file that only grows: each Append reaches the system before it returns,
// so a crash of the program afterwards loses nothing of it.
#include <memory>
#include <string_view>

namespace platform {

class AppendFile {
 public:
  // Opens `path` for appending, creating it; Open() is false when refused.
  explicit AppendFile(std::string_view path);
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  bool Open() const;
  // False when not all of `bytes` could be written.
  [[nodiscard]] bool Append(std::string_view bytes);
  // What was appended reaches the disk, not only the system's cache.
  void Flush();

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace platform
