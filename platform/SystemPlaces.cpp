#include "platform/SystemPlaces.h"

#include "platform/Files.h"
#include "platform/Paths.h"

namespace platform {

std::string WindowsFile(std::string_view name) {
  std::string path = WindowsDirectory();
  if (path.empty() || path.back() != kPathDelimiter) path += kPathDelimiter;
  return path.append(name);
}

TRegistry RegistryAt(RegistryRoot root, RegistryView view) {
  TRegistry registry(RegistryViewStore(view));
  registry.SetRootKey(root);
  return registry;
}

}  // namespace platform
