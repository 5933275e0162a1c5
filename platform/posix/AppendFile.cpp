#include "platform/AppendFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

struct AppendFile::Handle {
  int fd = -1;
};

AppendFile::AppendFile(std::string_view path) : handle_(std::make_unique<Handle>()) {
  handle_->fd = open(std::string(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
}

AppendFile::~AppendFile() {
  if (Open()) close(handle_->fd);
}

bool AppendFile::Open() const { return handle_->fd >= 0; }

bool AppendFile::Append(std::string_view bytes) {
  if (!Open()) return false;
  while (!bytes.empty()) {
    const ssize_t written = write(handle_->fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

void AppendFile::Flush() {
  if (Open()) fsync(handle_->fd);
}

}  // namespace platform
