#include "platform/Library.h"

#include <utility>

namespace platform {

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // ':' also stands for a drive ("C:x.dll") and for an alternate data stream.
  return name.find_first_of("\\/:") == std::string_view::npos;
}

Library& Library::operator=(Library&& other) noexcept {
  if (this != &other) {
    Release();
    module_ = std::exchange(other.module_, nullptr);
  }
  return *this;
}

}  // namespace platform
