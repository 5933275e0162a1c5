// The factory database for the Win32 tests: the resource of the real program
// that the build puts beside the tests.
#include "TestEnvironment.h"
#include "platform/Process.h"
#include "platform/Resources.h"

namespace uitest {

std::string FactoryDatabaseBytes() {
  return platform::ResourceBytesOf(platform::ExecutableFolder() + "Lumbrel.exe", "INIDB",
                                   "ORIGINAL_DB");
}

}  // namespace uitest
