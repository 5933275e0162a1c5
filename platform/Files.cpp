#include "platform/Files.h"

#include <utility>

namespace platform {
namespace {

std::optional<std::string> replacedWindowsDirectory;

}  // namespace

std::string WindowsDirectory() {
  return replacedWindowsDirectory ? *replacedWindowsDirectory : detail::SystemWindowsDirectory();
}

ScopedWindowsDirectory::ScopedWindowsDirectory(std::string path)
    : previous_(std::exchange(replacedWindowsDirectory, std::move(path))) {}

ScopedWindowsDirectory::~ScopedWindowsDirectory() { replacedWindowsDirectory = previous_; }

}  // namespace platform
