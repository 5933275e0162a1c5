#pragma once
// Values below HKEY_LOCAL_MACHINE, where the system's own settings live, for
// the tests of the frames that tune them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace uitest {

inline platform::TRegistry MachineRegistry() {
  platform::TRegistry registry;
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  return registry;
}

// A string value, made with its key when missing.
inline void StoreString(const std::string& path, const std::string& name,
                        const std::string& value) {
  platform::TRegistry registry = MachineRegistry();
  registry.OpenKeyForWriting(path);
  registry.WriteString(name, value);
}

// The string a value holds, which must be a REG_SZ; nothing when absent.
inline std::optional<std::string> StoredString(const std::string& path, const std::string& name) {
  platform::TRegistry registry = MachineRegistry();
  if (!registry.OpenKeyReadOnly(path) || !registry.ValueExists(name)) return std::nullopt;
  EXPECT_EQ(registry.GetDataType(name), platform::RegistryDataType::String) << name;
  return registry.ReadString(name);
}

inline bool KeyExists(const std::string& path) { return MachineRegistry().OpenKeyReadOnly(path); }

inline void RemoveKey(const std::string& path) { (void)MachineRegistry().DeleteKey(path); }

inline std::vector<std::string> SubKeyNames(const std::string& path) {
  platform::TRegistry registry = MachineRegistry();
  std::vector<std::string> names;
  if (registry.OpenKeyReadOnly(path)) registry.GetKeyNames(names);
  return names;
}

inline std::vector<std::string> ValueNames(const std::string& path) {
  platform::TRegistry registry = MachineRegistry();
  std::vector<std::string> names;
  if (registry.OpenKeyReadOnly(path)) registry.GetValueNames(names);
  return names;
}

}  // namespace uitest
