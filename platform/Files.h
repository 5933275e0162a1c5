#pragma once
// Files and folders. Paths are UTF-8 (Windows paths on Win32). The names avoid
// DeleteFile, CreateDirectory and the like, which <windows.h> defines as macros.
#include <string>
#include <string_view>

namespace platform {

// True for an existing file; false for a folder or nothing.
bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);

// The whole contents of a file. Throws FileOpenError when it cannot be read.
std::string ReadWholeFile(std::string_view path);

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

// The read-only attribute (on posix: the owner's write permission).
bool IsReadOnly(std::string_view path);
[[nodiscard]] bool SetReadOnly(std::string_view path, bool readOnly);

}  // namespace platform
