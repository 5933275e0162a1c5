#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/Exception.h"

namespace platform {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  bool Valid() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

bool Stat(std::string_view path, struct stat& info) {
  return stat(std::string(path).c_str(), &info) == 0;
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool FileExists(std::string_view path) {
  struct stat info {};
  return Stat(path, info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(std::string_view path) {
  struct stat info {};
  return Stat(path, info) && S_ISDIR(info.st_mode);
}

std::string ReadWholeFile(std::string_view path) {
  FileDescriptor file(open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (!file.Valid() || fstat(file.Get(), &info) != 0 || S_ISDIR(info.st_mode)) {
    throw FileOpenError(path);
  }
  std::string contents(static_cast<size_t>(info.st_size), '\0');
  size_t filled = 0;
  for (;;) {
    if (filled == contents.size()) contents.resize(contents.size() + 4096);
    const ssize_t got = read(file.Get(), contents.data() + filled, contents.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileOpenError(path);
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  contents.resize(filled);
  return contents;
}

void WriteFileAtomically(std::string_view path, std::string_view contents) {
  const std::string target(path);
  struct stat old {};
  const bool replacing = stat(target.c_str(), &old) == 0;
  if (replacing && (S_ISDIR(old.st_mode) || !(old.st_mode & S_IWUSR))) throw FileCreateError(path);

  const size_t slash = target.rfind('/');
  std::string temporary = FolderOf(target) + "/." +
                          target.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  FileDescriptor file(mkstemp(temporary.data()));
  if (!file.Valid()) throw FileCreateError(path);
  mode_t mode = old.st_mode & 07777;
  if (!replacing) {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  const bool placed = fchmod(file.Get(), mode) == 0 && WriteAll(file.Get(), contents) &&
                      fsync(file.Get()) == 0 && file.Close() &&
                      rename(temporary.c_str(), target.c_str()) == 0;
  if (!placed) {
    unlink(temporary.c_str());
    throw FileCreateError(path);
  }
  // The rename itself reaches the disk with the folder.
  FileDescriptor folder(open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) fsync(folder.Get());
}

bool RemoveFile(std::string_view path) { return unlink(std::string(path).c_str()) == 0; }

bool RenameFile(std::string_view from, std::string_view to) {
  // Windows refuses to rename onto an existing file; so do we.
  const std::string target(to);
  if (access(target.c_str(), F_OK) == 0) return false;
  return rename(std::string(from).c_str(), target.c_str()) == 0;
}

bool MakeDirectory(std::string_view path) { return mkdir(std::string(path).c_str(), 0777) == 0; }

bool IsReadOnly(std::string_view path) {
  struct stat info {};
  return Stat(path, info) && !(info.st_mode & S_IWUSR);
}

bool SetReadOnly(std::string_view path, bool readOnly) {
  struct stat info {};
  if (!Stat(path, info)) return false;
  const mode_t mode =
      readOnly ? (info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (info.st_mode | S_IWUSR);
  return chmod(std::string(path).c_str(), mode & 07777) == 0;
}

}  // namespace platform
