#pragma once
// A file that only grows: each Append reaches the system before it returns,
// so a crash of the program afterwards loses nothing of it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class AppendFile {
 public:
  // Opens `path` for appending, creating it; Open() is false when refused.
  // While it is open, others may read and write the file but not remove or
  // rename it, where the system keeps such a share mode.
  explicit AppendFile(std::string_view path);
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  bool Open() const;
  // The file's size when it was opened: where the first append goes.
  std::uint64_t End() const;
  // False when not all of `bytes` could be written.
  [[nodiscard]] bool Append(std::string_view bytes);
  // What was appended reaches the disk, not only the system's cache.
  void Flush();
  // The file was removed while open (a system without share modes lets
  // anyone do it): what is appended reaches no file that anyone can read.
  bool Lost() const;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

struct FilePart {
  // Where the bytes begin in the file.
  std::uint64_t offset = 0;
  std::string bytes;
};
// The last `length` bytes before `end` of the file at `path`, or before its
// end when it is shorter. Throws FileOpenError when it cannot be read.
FilePart ReadFileTail(std::string_view path, std::uint64_t end, std::uint64_t length);

// Such a file written anew by its owner, which records nothing of its own
// file: neither tells the change sink, which belongs to the window's thread,
// so the first may run on another thread.
// Writes `contents` as the whole file at `path`, flushed to disk, as
// WriteFileAtomically does; throws FileCreateError and leaves no file of its
// own when refused.
void WriteFileUnrecorded(std::string_view path, std::string_view contents);
// Puts the file `from` in the place of `to` in one step; false when refused,
// and `to` is then as it was.
[[nodiscard]] bool ReplaceFileUnrecorded(std::string_view from, std::string_view to);

}  // namespace platform
