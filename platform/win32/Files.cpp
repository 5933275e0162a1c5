#include <windows.h>

#include "platform/Files.h"

#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/win32/Handles.h"

namespace platform {
namespace {

DWORD Attributes(std::string_view path) { return GetFileAttributesW(text::Widen(path).c_str()); }

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  // "C:\name" keeps its backslash: "C:" alone means the drive's current folder.
  if (slash == 2 && path[1] == L':') return path.substr(0, 3);
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

bool WriteAll(HANDLE file, std::string_view contents) {
  while (!contents.empty()) {
    const DWORD chunk =
        contents.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(contents.size());
    DWORD written = 0;
    if (!WriteFile(file, contents.data(), chunk, &written, nullptr) || written == 0) return false;
    contents.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool FileExists(std::string_view path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(std::string_view path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::uint64_t> FileSize(std::string_view path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(text::Widen(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string ReadWholeFile(std::string_view path) {
  FileHandle file(CreateFileW(text::Widen(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw FileOpenError(path);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x7FFFFFFF) throw FileOpenError(path);
  std::string contents(static_cast<size_t>(size.QuadPart), '\0');
  size_t filled = 0;
  while (filled < contents.size()) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), contents.data() + filled,
                  static_cast<DWORD>(contents.size() - filled), &read, nullptr)) {
      throw FileOpenError(path);
    }
    if (read == 0) break;  // the file shrank while we read it
    filled += read;
  }
  contents.resize(filled);
  return contents;
}

void detail::SystemWriteFileAtomically(std::string_view path, std::string_view contents) {
  const std::wstring target = text::Widen(path);
  const DWORD oldAttributes = GetFileAttributesW(target.c_str());
  const bool replacing = oldAttributes != INVALID_FILE_ATTRIBUTES;
  if (replacing && (oldAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
    throw FileCreateError(path);
  }
  // Wine's ReplaceFileW leaves a backup file of its own behind when it fails,
  // so a file that another program holds open is refused before it is tried.
  if (replacing) {
    FileHandle probe(CreateFileW(target.c_str(), GENERIC_WRITE | DELETE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe) throw FileCreateError(path);
  }

  wchar_t temporary[MAX_PATH + 16];
  if (!GetTempFileNameW(FolderOf(target).c_str(), L"lmb", 0, temporary))
    throw FileCreateError(path);
  bool placed = false;
  {
    FileHandle file(CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    placed = file && WriteAll(file.Get(), contents) && FlushFileBuffers(file.Get()) && file.Close();
  }
  if (placed) {
    placed = replacing ? ReplaceFileW(target.c_str(), temporary, nullptr,
                                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                       : MoveFileExW(temporary, target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }
  if (!placed) {
    DeleteFileW(temporary);
    throw FileCreateError(path);
  }
  // Windows keeps the replaced file's attributes, Wine does not; a hidden
  // system file (msdos.sys) must stay so. The contents are in place by now, so
  // a failure here is not worth an error.
  if (replacing && GetFileAttributesW(target.c_str()) != oldAttributes) {
    SetFileAttributesW(target.c_str(), oldAttributes);
  }
}

bool detail::SystemRemoveFile(std::string_view path) {
  return DeleteFileW(text::Widen(path).c_str()) != 0;
}

bool detail::SystemRenameFile(std::string_view from, std::string_view to) {
  return MoveFileW(text::Widen(from).c_str(), text::Widen(to).c_str()) != 0;
}

bool MakeDirectory(std::string_view path) {
  return CreateDirectoryW(text::Widen(path).c_str(), nullptr) != 0;
}

bool RemoveEmptyDirectory(std::string_view path) {
  return RemoveDirectoryW(text::Widen(path).c_str()) != 0;
}

bool IsReadOnly(std::string_view path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool detail::SystemSetReadOnly(std::string_view path, bool readOnly) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  const DWORD wanted = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY)
                                : (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  return wanted == attributes || SetFileAttributesW(text::Widen(path).c_str(), wanted) != 0;
}

std::optional<FileAttributes> AttributesOf(std::string_view path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return FileAttributes(attributes);
}

bool detail::SystemSetAttributes(std::string_view path, FileAttributes attributes) {
  const DWORD bits = attributes.Without(FileAttributes::Directory).Bits();
  return SetFileAttributesW(text::Widen(path).c_str(), bits ? bits : FILE_ATTRIBUTE_NORMAL) != 0;
}

std::vector<FolderEntry> ListFolder(std::string_view pattern) {
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAW found;
  const FindHandle search(FindFirstFileW(text::Widen(pattern).c_str(), &found));
  if (!search) return entries;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    entries.push_back({text::Narrow(name), FileAttributes(found.dwFileAttributes)});
  } while (FindNextFileW(search.Get(), &found));
  return entries;
}

CopyResult detail::SystemCopyNewFile(std::string_view from, std::string_view to) {
  if (CopyFileW(text::Widen(from).c_str(), text::Widen(to).c_str(), TRUE))
    return CopyResult::Copied;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CopyResult::TargetExists
                                                                     : CopyResult::Failed;
}

std::string ShortPath(std::string_view path) {
  const std::wstring wide = text::Widen(path);
  const DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (needed == 0) return std::string(path);
  std::wstring shortened(needed, L'\0');
  const DWORD length = GetShortPathNameW(wide.c_str(), shortened.data(), needed);
  if (length == 0 || length >= needed) return std::string(path);
  shortened.resize(length);
  return text::Narrow(shortened);
}

namespace detail {

std::string SystemWindowsDirectory() {
  wchar_t folder[MAX_PATH + 1];
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return {};
  return text::Narrow(std::wstring_view(folder, length));
}

}  // namespace detail

}  // namespace platform
