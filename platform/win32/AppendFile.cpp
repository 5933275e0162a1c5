#include <windows.h>

#include "platform/AppendFile.h"

#include <algorithm>

#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/win32/Handles.h"

namespace platform {

struct AppendFile::Handle {
  FileHandle file;
  std::uint64_t end = 0;
};

AppendFile::AppendFile(std::string_view path) : handle_(std::make_unique<Handle>()) {
  // Others may read the journal while it grows, but not take it away: what
  // is appended would go to a file that no longer has a name. Written at its
  // end from the one place that writes it, plain writes cost less than
  // appending ones.
  handle_->file = FileHandle(CreateFileW(text::Widen(path).c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER end{};
  if (Open() && SetFilePointerEx(handle_->file.Get(), LARGE_INTEGER{}, &end, FILE_END)) {
    handle_->end = static_cast<std::uint64_t>(end.QuadPart);
  }
}

AppendFile::~AppendFile() = default;

bool AppendFile::Open() const { return static_cast<bool>(handle_->file); }

std::uint64_t AppendFile::End() const { return handle_->end; }

bool AppendFile::Append(std::string_view bytes) {
  if (!Open()) return false;
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    if (!WriteFile(handle_->file.Get(), bytes.data(), chunk, &written, nullptr) || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

void AppendFile::Flush() {
  if (Open()) FlushFileBuffers(handle_->file.Get());
}

bool AppendFile::Lost() const {
  FILE_STANDARD_INFO information{};
  return Open() &&
         GetFileInformationByHandleEx(handle_->file.Get(), FileStandardInfo, &information,
                                      sizeof information) &&
         (information.NumberOfLinks == 0 || information.DeletePending);
}

FilePart ReadFileTail(std::string_view path, std::uint64_t end, std::uint64_t length) {
  const FileHandle owned(CreateFileW(text::Widen(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!owned) throw FileOpenError(path);
  const HANDLE file = owned.Get();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) throw FileOpenError(path);
  end = std::min(end, static_cast<std::uint64_t>(size.QuadPart));
  FilePart part;
  part.offset = end > length ? end - length : 0;
  if (end - part.offset > 0x7FFFFFFF) throw FileOpenError(path);
  LARGE_INTEGER offset{};
  offset.QuadPart = static_cast<LONGLONG>(part.offset);
  if (!SetFilePointerEx(file, offset, nullptr, FILE_BEGIN)) throw FileOpenError(path);
  part.bytes.resize(static_cast<size_t>(end - part.offset));
  size_t filled = 0;
  while (filled < part.bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(file, part.bytes.data() + filled, static_cast<DWORD>(part.bytes.size() - filled),
                  &read, nullptr)) {
      throw FileOpenError(path);
    }
    if (read == 0) break;  // the file shrank while we read it
    filled += read;
  }
  part.bytes.resize(filled);
  return part;
}

void WriteFileUnrecorded(std::string_view path, std::string_view contents) {
  detail::SystemWriteFileAtomically(path, contents);
}

bool ReplaceFileUnrecorded(std::string_view from, std::string_view to) {
  const std::wstring target = text::Widen(to);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (!MoveFileExW(text::Widen(from).c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return false;
  }
  // The file keeps the attributes it had; the contents are in place anyway.
  if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(target.c_str(), attributes);
  return true;
}

}  // namespace platform
