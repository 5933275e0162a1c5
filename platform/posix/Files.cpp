#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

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

// Hidden, system and archive by path: the file system keeps no such bits.
std::map<std::string, unsigned, std::less<>>& StoredAttributes() {
  static std::map<std::string, unsigned, std::less<>> stored;
  return stored;
}

constexpr unsigned kStoredBits =
    FileAttributes::Hidden | FileAttributes::System | FileAttributes::Archive;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Matches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern.front() == '*') {
    for (size_t skip = 0; skip <= name.size(); ++skip) {
      if (Matches(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern.front() != '?' && LowerAscii(pattern.front()) != LowerAscii(name.front())) {
    return false;
  }
  return Matches(pattern.substr(1), name.substr(1));
}

bool CopyContents(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(to, std::string_view(buffer, static_cast<size_t>(got)))) return false;
  }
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

std::optional<std::uint64_t> FileSize(std::string_view path) {
  struct stat info {};
  if (!Stat(path, info) || S_ISDIR(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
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

void detail::SystemWriteFileAtomically(std::string_view path, std::string_view contents) {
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

bool detail::SystemRemoveFile(std::string_view path) {
  if (unlink(std::string(path).c_str()) != 0) return false;
  if (const auto entry = StoredAttributes().find(path); entry != StoredAttributes().end()) {
    StoredAttributes().erase(entry);
  }
  return true;
}

bool detail::SystemRenameFile(std::string_view from, std::string_view to) {
  // Windows refuses to rename onto an existing file; so do we.
  const std::string target(to);
  if (access(target.c_str(), F_OK) == 0) return false;
  if (rename(std::string(from).c_str(), target.c_str()) != 0) return false;
  if (const auto entry = StoredAttributes().find(from); entry != StoredAttributes().end()) {
    const unsigned bits = entry->second;
    StoredAttributes().erase(entry);
    StoredAttributes()[target] = bits;
  }
  return true;
}

bool MakeDirectory(std::string_view path) { return mkdir(std::string(path).c_str(), 0777) == 0; }

bool RemoveEmptyDirectory(std::string_view path) { return rmdir(std::string(path).c_str()) == 0; }

bool IsReadOnly(std::string_view path) {
  struct stat info {};
  return Stat(path, info) && !(info.st_mode & S_IWUSR);
}

bool detail::SystemSetReadOnly(std::string_view path, bool readOnly) {
  struct stat info {};
  if (!Stat(path, info)) return false;
  const mode_t mode =
      readOnly ? (info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (info.st_mode | S_IWUSR);
  return chmod(std::string(path).c_str(), mode & 07777) == 0;
}

std::optional<FileAttributes> AttributesOf(std::string_view path) {
  struct stat info {};
  if (!Stat(path, info)) return std::nullopt;
  FileAttributes attributes;
  if (const auto entry = StoredAttributes().find(path); entry != StoredAttributes().end()) {
    attributes = FileAttributes(entry->second);
  }
  if (S_ISDIR(info.st_mode)) attributes = attributes.With(FileAttributes::Directory);
  if (!(info.st_mode & S_IWUSR)) attributes = attributes.With(FileAttributes::ReadOnly);
  return attributes;
}

bool detail::SystemSetAttributes(std::string_view path, FileAttributes attributes) {
  if (!detail::SystemSetReadOnly(path, attributes.Has(FileAttributes::ReadOnly))) return false;
  const unsigned stored = attributes.Bits() & kStoredBits;
  if (stored) {
    StoredAttributes()[std::string(path)] = stored;
  } else if (const auto entry = StoredAttributes().find(path); entry != StoredAttributes().end()) {
    StoredAttributes().erase(entry);
  }
  return true;
}

std::vector<FolderEntry> ListFolder(std::string_view pattern) {
  const size_t slash = pattern.rfind('/');
  const std::string prefix(slash == std::string_view::npos ? "" : pattern.substr(0, slash + 1));
  std::string_view namePattern = pattern.substr(prefix.size());
  if (namePattern == "*.*") namePattern = "*";  // as on Windows, names without a dot too

  std::vector<FolderEntry> entries;
  DIR* folder = opendir(prefix.empty() ? "." : prefix.c_str());
  if (!folder) return entries;
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !Matches(namePattern, name)) continue;
    if (const auto attributes = AttributesOf(prefix + std::string(name))) {
      entries.push_back({std::string(name), *attributes});
    }
  }
  closedir(folder);
  return entries;
}

CopyResult detail::SystemCopyNewFile(std::string_view from, std::string_view to) {
  FileDescriptor source(open(std::string(from).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (!source.Valid() || fstat(source.Get(), &info) != 0 || S_ISDIR(info.st_mode)) {
    return CopyResult::Failed;
  }
  const std::string target(to);
  // O_EXCL: an existing target, whatever it is, stays untouched.
  FileDescriptor copy(
      open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777));
  if (!copy.Valid()) return errno == EEXIST ? CopyResult::TargetExists : CopyResult::Failed;
  if (!CopyContents(source.Get(), copy.Get()) || !copy.Close()) {
    unlink(target.c_str());
    return CopyResult::Failed;
  }
  if (const auto entry = StoredAttributes().find(from); entry != StoredAttributes().end()) {
    StoredAttributes()[target] = entry->second;
  }
  return CopyResult::Copied;
}

std::string ShortPath(std::string_view path) { return std::string(path); }

namespace detail {

std::string SystemWindowsDirectory() {
  const char* temporary = std::getenv("TMPDIR");
  return temporary && *temporary ? temporary : "/tmp";
}

}  // namespace detail

}  // namespace platform
