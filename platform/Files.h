#pragma once
// Files and folders. Paths are UTF-8 (Windows paths on Win32). The names avoid
// DeleteFile, CreateDirectory and the like, which <windows.h> defines as macros.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True for an existing file; false for a folder or nothing.
bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);

// The whole contents of a file. Throws FileOpenError when it cannot be read.
std::string ReadWholeFile(std::string_view path);
// The size in bytes of an existing file; nothing for a folder or nothing.
// Lets a caller refuse a file too large before reading any of it.
std::optional<std::uint64_t> FileSize(std::string_view path);

// Replaces the file at `path` by `contents`, or creates it. The data goes to a
// temporary file in the same folder, is flushed to disk, and then takes the old
// file's place in one step, keeping the old file's attributes; a crash or a
// full disk leaves the old file whole. A read-only file is not replaced. On any
// failure the old file stays as it was, the temporary file is removed, and
// FileCreateError is thrown.
void WriteFileAtomically(std::string_view path, std::string_view contents);

[[nodiscard]] bool RemoveFile(std::string_view path);
// Fails when `to` exists.
[[nodiscard]] bool RenameFile(std::string_view from, std::string_view to);
// Creates one folder; its parent must exist.
[[nodiscard]] bool MakeDirectory(std::string_view path);
// Removes a folder that holds nothing; fails for any other.
[[nodiscard]] bool RemoveEmptyDirectory(std::string_view path);

// The read-only attribute (on posix: the owner's write permission).
bool IsReadOnly(std::string_view path);
[[nodiscard]] bool SetReadOnly(std::string_view path, bool readOnly);

// A file's attribute set. The bits are Windows' own, so the Win32 part passes
// them through.
class FileAttributes {
 public:
  enum Bit : unsigned {
    ReadOnly = 0x1,
    Hidden = 0x2,
    System = 0x4,
    Directory = 0x10,
    Archive = 0x20
  };

  // Normal: no attribute at all.
  constexpr FileAttributes() = default;
  constexpr explicit FileAttributes(unsigned bits) : bits_(bits & kKnown) {}

  constexpr bool Has(Bit bit) const { return (bits_ & bit) != 0; }
  constexpr FileAttributes With(Bit bit) const { return FileAttributes(bits_ | bit); }
  constexpr FileAttributes Without(Bit bit) const { return FileAttributes(bits_ & ~bit); }
  constexpr bool Normal() const { return bits_ == 0; }
  constexpr unsigned Bits() const { return bits_; }
  constexpr bool operator==(const FileAttributes&) const = default;

 private:
  static constexpr unsigned kKnown = ReadOnly | Hidden | System | Directory | Archive;
  unsigned bits_ = 0;
};

// The attributes of a file or folder; nothing when it does not exist. On posix
// read-only is the owner's write permission, and hidden, system and archive
// live in a table of this process keyed by the path as given, since the file
// system has no place for them; a file removed or renamed here takes its entry
// along.
std::optional<FileAttributes> AttributesOf(std::string_view path);
// Replaces the whole set (Directory is ignored); Normal() clears every one.
[[nodiscard]] bool SetAttributes(std::string_view path, FileAttributes attributes);

struct FolderEntry {
  std::string Name;
  FileAttributes Attributes;
};
// The entries that `pattern` matches: a folder, a delimiter, and a name in
// which '*' stands for any characters and '?' for one, compared without regard
// to ASCII case ("*.*" matches every name). Hidden entries and subfolders are
// included, "." and ".." are not. Empty when the folder does not exist.
std::vector<FolderEntry> ListFolder(std::string_view pattern);

enum class CopyResult { Copied, TargetExists, Failed };
// Copies `from` to a new file `to`, with its attributes; an existing `to` is
// left as it is and reported.
CopyResult CopyNewFile(std::string_view from, std::string_view to);

// The short (8.3) form of an existing path; the path itself where the volume
// keeps no short names (always on posix) or the path does not exist.
std::string ShortPath(std::string_view path);

// The Windows folder as the system reports it (no closing delimiter unless it
// is a drive's root). The headless build has none and reports the system's
// temporary folder, so that nothing lands in a real system folder.
std::string WindowsDirectory();

// Replaces the Windows folder for its lifetime, for tests.
class ScopedWindowsDirectory {
 public:
  explicit ScopedWindowsDirectory(std::string path);
  ~ScopedWindowsDirectory();
  ScopedWindowsDirectory(const ScopedWindowsDirectory&) = delete;
  ScopedWindowsDirectory& operator=(const ScopedWindowsDirectory&) = delete;

 private:
  std::optional<std::string> previous_;
};

namespace detail {
// The platform part of WindowsDirectory.
std::string SystemWindowsDirectory();
// The platform parts of the changes above, which tell the change sink
// (platform/ChangeSink.h) about each one.
void SystemWriteFileAtomically(std::string_view path, std::string_view contents);
bool SystemRemoveFile(std::string_view path);
bool SystemRenameFile(std::string_view from, std::string_view to);
bool SystemSetReadOnly(std::string_view path, bool readOnly);
bool SystemSetAttributes(std::string_view path, FileAttributes attributes);
CopyResult SystemCopyNewFile(std::string_view from, std::string_view to);
}  // namespace detail

}  // namespace platform
