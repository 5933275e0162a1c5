#include "platform/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/Exception.h"
#include "platform/Files.h"

namespace platform {

struct AppendFile::Handle {
  int fd = -1;
  std::uint64_t end = 0;
};

AppendFile::AppendFile(std::string_view path) : handle_(std::make_unique<Handle>()) {
  handle_->fd = open(std::string(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (Open()) {
    const off_t end = lseek(handle_->fd, 0, SEEK_END);
    handle_->end = end > 0 ? static_cast<std::uint64_t>(end) : 0;
  }
}

AppendFile::~AppendFile() {
  if (Open()) close(handle_->fd);
}

bool AppendFile::Open() const { return handle_->fd >= 0; }

std::uint64_t AppendFile::End() const { return handle_->end; }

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

bool AppendFile::Lost() const {
  struct stat information {};
  return Open() && fstat(handle_->fd, &information) == 0 && information.st_nlink == 0;
}

FilePart ReadFileTail(std::string_view path, std::uint64_t end, std::uint64_t length) {
  const int fd = open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileOpenError(path);
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat information {};
  if (fstat(fd, &information) != 0 || S_ISDIR(information.st_mode)) throw FileOpenError(path);
  end = std::min(end, static_cast<std::uint64_t>(information.st_size));
  FilePart part;
  part.offset = end > length ? end - length : 0;
  part.bytes.resize(static_cast<size_t>(end - part.offset));
  size_t filled = 0;
  while (filled < part.bytes.size()) {
    const ssize_t got = pread(fd, part.bytes.data() + filled, part.bytes.size() - filled,
                              static_cast<off_t>(part.offset + filled));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileOpenError(path);
    if (got == 0) break;  // the file shrank while we read it
    filled += static_cast<size_t>(got);
  }
  part.bytes.resize(filled);
  return part;
}

void WriteFileUnrecorded(std::string_view path, std::string_view contents) {
  detail::SystemWriteFileAtomically(path, contents);
}

bool ReplaceFileUnrecorded(std::string_view from, std::string_view to) {
  return rename(std::string(from).c_str(), std::string(to).c_str()) == 0;
}

}  // namespace platform
