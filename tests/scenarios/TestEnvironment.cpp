#include "TestEnvironment.h"

#include "core/RegistryKeys.h"

namespace uitest {

SavedProgramKey::SavedProgramKey()
    : saved_(platform::RegistryRoot::CurrentUser, core::kProgramKey) {
  (void)platform::CurrentRegistryStore().DeleteKey(platform::RegistryRoot::CurrentUser,
                                                   core::kProgramKey);
}

}  // namespace uitest
