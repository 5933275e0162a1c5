#include "TestEnvironment.h"

#include "core/RegistryKeys.h"

namespace uitest {

SavedProgramKey::SavedProgramKey() {
  platform::RegistryStore& store = platform::CurrentRegistryStore();
  std::vector<std::string> pending{app::kProgramKey};
  while (!pending.empty()) {
    const std::string path = pending.back();
    pending.pop_back();
    auto key = store.OpenKey(platform::RegistryRoot::CurrentUser, path, false, true);
    if (!key) continue;
    Key saved{path, {}};
    for (const std::string& name : key->ValueNames()) {
      if (auto value = key->QueryValue(name)) saved.values.emplace_back(name, std::move(*value));
    }
    keys_.push_back(std::move(saved));
    for (const std::string& child : key->SubKeyNames()) pending.push_back(path + "\\" + child);
  }
  (void)store.DeleteKey(platform::RegistryRoot::CurrentUser, app::kProgramKey);
}

SavedProgramKey::~SavedProgramKey() {
  platform::RegistryStore& store = platform::CurrentRegistryStore();
  (void)store.DeleteKey(platform::RegistryRoot::CurrentUser, app::kProgramKey);
  // Parents were saved before their children.
  for (const Key& saved : keys_) {
    auto key = store.OpenKey(platform::RegistryRoot::CurrentUser, saved.path, true, false);
    if (!key) continue;
    for (const auto& [name, value] : saved.values) {
      (void)key->SetValue(name, value.type, value.data);
    }
  }
}

}  // namespace uitest
