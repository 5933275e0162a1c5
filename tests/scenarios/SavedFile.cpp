#include "SavedFile.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "TempFolder.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/Text.h"
#endif

namespace testsupport {
namespace {

std::filesystem::path FromUtf8(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

#ifdef _WIN32
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
#endif

// A hidden, system or read-only file can be neither replaced nor removed.
void MakeWritable(const std::string& path) {
#ifdef _WIN32
  SetFileAttributesW(text::Widen(path).c_str(), FILE_ATTRIBUTE_NORMAL);
#else
  std::error_code ignored;
  std::filesystem::permissions(FromUtf8(path), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add, ignored);
#endif
}

void SetAttributes(const std::string& path, std::uint32_t attributes) {
#ifdef _WIN32
  SetFileAttributesW(text::Widen(path).c_str(),
                     attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes);
#else
  std::error_code ignored;
  std::filesystem::permissions(FromUtf8(path), static_cast<std::filesystem::perms>(attributes),
                               std::filesystem::perm_options::replace, ignored);
#endif
}

}  // namespace

std::uint32_t FileAttributes(const std::string& path) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(text::Widen(path).c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes & kKeptAttributes;
#else
  std::error_code ignored;
  const auto status = std::filesystem::status(FromUtf8(path), ignored);
  return static_cast<std::uint32_t>(status.permissions() & std::filesystem::perms::mask);
#endif
}

SavedFile::SavedFile(std::string path) : path_(std::move(path)) {
  std::error_code ignored;
  existed_ = std::filesystem::is_regular_file(FromUtf8(path_), ignored);
  if (!existed_) return;
  bytes_ = ReadBytes(path_);
  attributes_ = FileAttributes(path_);
}

SavedFile::~SavedFile() {
  std::error_code ignored;
  if (std::filesystem::exists(FromUtf8(path_), ignored)) MakeWritable(path_);
  if (!existed_) {
    std::filesystem::remove(FromUtf8(path_), ignored);
    return;
  }
  WriteBytes(path_, bytes_);
  SetAttributes(path_, attributes_);
}

}  // namespace testsupport
