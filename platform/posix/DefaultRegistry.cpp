#include "platform/MemoryRegistry.h"

namespace platform {

// There is no registry here: the process keeps one in memory.
RegistryStore& DefaultRegistryStore() {
  static MemoryRegistryStore store;
  return store;
}

RegistryStore* DefaultRedirected32Store() { return nullptr; }

}  // namespace platform
