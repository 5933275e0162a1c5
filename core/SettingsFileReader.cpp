#include "core/SettingsFileReader.h"

namespace app {

bool IsPolicyFile(std::string_view) { throw SettingsFileError("not yet"); }
SettingsFileContents ReadRegFile(std::string_view) { throw SettingsFileError("not yet"); }
SettingsFileContents ReadPolFile(std::string_view, platform::RegistryRoot) {
  throw SettingsFileError("not yet");
}
SettingsFileContents ReadSettingsFile(const std::string&, std::optional<platform::RegistryRoot>) {
  throw SettingsFileError("not yet");
}
std::optional<platform::RegistryRoot> PolicyRootOf(const std::string&) {
  throw SettingsFileError("not yet");
}

}  // namespace app
