#include "platform/RegistryStore.h"

namespace platform {

// Defined by the platform's own implementation.
RegistryStore& DefaultRegistryStore();

namespace {
RegistryStore* current = nullptr;
}  // namespace

RegistryStore& CurrentRegistryStore() { return current ? *current : DefaultRegistryStore(); }

void SetCurrentRegistryStore(RegistryStore* store) { current = store; }

}  // namespace platform
