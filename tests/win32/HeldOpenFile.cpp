#include "HeldOpenFile.h"

#include "platform/Text.h"

namespace testsupport {

HeldOpenFile::HeldOpenFile(const std::string& path)
    : handle_(CreateFileW(text::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

HeldOpenFile::~HeldOpenFile() {
  if (Held()) CloseHandle(handle_);
}

}  // namespace testsupport
