#pragma once
// A registry kept in memory that behaves like the Windows registry: names
// compare without regard to case, sub-keys enumerate in the order the real
// registry gives them (by name, compared in lower case), values in the order
// they were created, data is raw bytes of any type. Used where there is no
// Windows registry, and by tests.
#include <array>
#include <memory>

#include "platform/RegistryStore.h"

namespace platform {

class MemoryRegistryStore : public RegistryStore {
 public:
  MemoryRegistryStore();
  ~MemoryRegistryStore() override;
  MemoryRegistryStore(const MemoryRegistryStore&) = delete;
  MemoryRegistryStore& operator=(const MemoryRegistryStore&) = delete;

  std::unique_ptr<RegistryKey> OpenKey(RegistryRoot root, std::string_view path, bool create,
                                       bool readOnly) override;
  [[nodiscard]] bool DeleteKey(RegistryRoot root, std::string_view path) override;
  std::unique_ptr<RegistryKeyWatch> WatchKey(RegistryRoot root, std::string_view path) override;

  // Marks an existing key as one the user may only read: opening it with full
  // access, creating keys in it, and deleting it or a key above it are refused.
  [[nodiscard]] bool SetKeyReadOnly(RegistryRoot root, std::string_view path, bool readOnly);

  struct Node;

 private:
  std::array<std::shared_ptr<Node>, 6> roots_;
};

}  // namespace platform
