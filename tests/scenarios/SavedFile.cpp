#include "SavedFile.h"

#include <utility>

#include "TempFolder.h"
#include "platform/Files.h"

namespace testsupport {
namespace {

// Wine reports the archive attribute on every file, so it is not compared.
constexpr unsigned kKeptAttributes = platform::FileAttributes::Hidden |
                                     platform::FileAttributes::System |
                                     platform::FileAttributes::ReadOnly;

}  // namespace

std::uint32_t FileAttributes(const std::string& path) {
  const std::optional<platform::FileAttributes> attributes = platform::AttributesOf(path);
  return attributes ? attributes->Bits() & kKeptAttributes : 0;
}

SavedFile::SavedFile(std::string path) : path_(std::move(path)) {
  existed_ = platform::FileExists(path_);
  if (!existed_) return;
  bytes_ = ReadBytes(path_);
  attributes_ = FileAttributes(path_);
}

SavedFile::~SavedFile() {
  // A hidden, system or read-only file can be neither replaced nor removed.
  if (platform::AttributesOf(path_)) (void)platform::SetAttributes(path_, {});
  if (!existed_) {
    (void)platform::RemoveFile(path_);
    return;
  }
  WriteBytes(path_, bytes_);
  (void)platform::SetAttributes(path_, platform::FileAttributes(attributes_));
}

}  // namespace testsupport
