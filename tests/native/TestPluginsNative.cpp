// The test plug-ins of the native tests: shared objects the build makes.
#include "TestEnvironment.h"

namespace uitest {

std::string TestPluginFolder() { return LUMBREL_TEST_PLUGINS; }

}  // namespace uitest
