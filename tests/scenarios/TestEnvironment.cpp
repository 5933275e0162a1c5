#include "TestEnvironment.h"

#include "core/RegistryKeys.h"

namespace uitest {

SavedProgramKey::SavedProgramKey() : saved_(platform::RegistryRoot::CurrentUser, app::kProgramKey) {
  (void)platform::CurrentRegistryStore().DeleteKey(platform::RegistryRoot::CurrentUser,
                                                   app::kProgramKey);
}

}  // namespace uitest
