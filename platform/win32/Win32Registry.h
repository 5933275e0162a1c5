#pragma once
// The Windows registry through the W functions. Every key opens in the native
// view (KEY_WOW64_64KEY), since the program tunes the system, not its own
// 32-bit corner of it.
#include "platform/RegistryStore.h"

namespace platform {

class Win32RegistryStore : public RegistryStore {
 public:
  std::unique_ptr<RegistryKey> OpenKey(RegistryRoot root, std::string_view path, bool create,
                                       bool readOnly) override;
  [[nodiscard]] bool DeleteKey(RegistryRoot root, std::string_view path) override;
  std::unique_ptr<RegistryKeyWatch> WatchKey(RegistryRoot root, std::string_view path) override;
};

}  // namespace platform
