// The test plug-ins of the Win32 tests: the libraries the build puts in
// plugins\ beside the tests.
#include "TestEnvironment.h"
#include "platform/Process.h"

namespace uitest {

std::string TestPluginFolder() { return platform::ExecutableFolder() + "plugins\\"; }

}  // namespace uitest
