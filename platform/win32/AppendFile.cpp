#include <windows.h>

#include "platform/AppendFile.h"

#include "platform/Text.h"

namespace platform {

struct AppendFile::Handle {
  HANDLE file = INVALID_HANDLE_VALUE;
};

AppendFile::AppendFile(std::string_view path) : handle_(std::make_unique<Handle>()) {
  // Others may read the journal while it grows. Written at its end from the
  // one place that writes it, plain writes cost less than appending ones.
  handle_->file = CreateFileW(text::Widen(path).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (Open()) SetFilePointer(handle_->file, 0, nullptr, FILE_END);
}

AppendFile::~AppendFile() {
  if (Open()) CloseHandle(handle_->file);
}

bool AppendFile::Open() const { return handle_->file != INVALID_HANDLE_VALUE; }

bool AppendFile::Append(std::string_view bytes) {
  if (!Open()) return false;
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    if (!WriteFile(handle_->file, bytes.data(), chunk, &written, nullptr) || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

void AppendFile::Flush() {
  if (Open()) FlushFileBuffers(handle_->file);
}

}  // namespace platform
