#pragma once
// The Windows registry through the W functions. Keys open in the native view
// (KEY_WOW64_64KEY), since the program tunes the system, not its own 32-bit
// corner of it; the store of the redirected view (KEY_WOW64_32KEY) reads and
// writes that corner where a place stands in both.
#include "platform/RegistryStore.h"

namespace platform {

class Win32RegistryStore : public RegistryStore {
 public:
  explicit Win32RegistryStore(RegistryView view = RegistryView::Native);

  std::unique_ptr<RegistryKey> OpenKey(RegistryRoot root, std::string_view path, bool create,
                                       bool readOnly) override;
  [[nodiscard]] bool DeleteKey(RegistryRoot root, std::string_view path) override;
  std::unique_ptr<RegistryKeyWatch> WatchKey(RegistryRoot root, std::string_view path) override;

 private:
  unsigned long view_;  // REGSAM, which needs <windows.h>
};

}  // namespace platform
