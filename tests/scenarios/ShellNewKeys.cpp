#include "ShellNewKeys.h"

#include "platform/Registry.h"
#include "platform/RegistryStore.h"

namespace testsupport {
namespace {

constexpr platform::RegistryRoot kRoot = platform::RegistryRoot::ClassesRoot;

platform::TRegistry OpenForTest(const std::string& path) {
  platform::TRegistry registry;
  registry.SetRootKey(kRoot);
  registry.OpenKeyForWriting(path);
  return registry;
}

}  // namespace

ShellNewKeys::~ShellNewKeys() {
  while (!saved_.empty()) saved_.pop_back();
}

void ShellNewKeys::Own(const std::string& path) {
  saved_.push_back(std::make_unique<SavedKeyTree>(kRoot, path));
  (void)platform::CurrentRegistryStore().DeleteKey(kRoot, path);
}

void ShellNewKeys::MakeKey(const std::string& path) { (void)OpenForTest(path); }

void ShellNewKeys::SetString(const std::string& path, const std::string& name,
                             const std::string& value) {
  OpenForTest(path).WriteString(name, value);
}

void ShellNewKeys::SetInteger(const std::string& path, const std::string& name, int value) {
  OpenForTest(path).WriteInteger(name, value);
}

void ShellNewKeys::SetBinary(const std::string& path, const std::string& name,
                             const std::string& bytes) {
  OpenForTest(path).WriteBinaryData(
      name, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

void ShellNewKeys::MakeType(const std::string& extension, const std::string& typeKey,
                            const std::string& description, const std::string& below) {
  Own(extension);
  Own(typeKey);
  SetString(extension, "", typeKey);
  SetString(typeKey, "", description);
  MakeKey(extension + below + "\\ShellNew");
}

bool KeyExists(const std::string& path) {
  platform::TRegistry registry;
  registry.SetRootKey(kRoot);
  return registry.OpenKeyReadOnly(path);
}

std::optional<std::string> StringValue(const std::string& path, const std::string& name) {
  platform::TRegistry registry;
  registry.SetRootKey(kRoot);
  if (!registry.OpenKeyReadOnly(path) || !registry.ValueExists(name)) return std::nullopt;
  return registry.ReadString(name);
}

std::pair<std::uint32_t, std::string> RawValue(const std::string& path, const std::string& name) {
  auto key = platform::CurrentRegistryStore().OpenKey(kRoot, path, false, true);
  if (!key) return {};
  auto value = key->QueryValue(name);
  if (!value) return {};
  return {value->type, std::string(value->data.begin(), value->data.end())};
}

}  // namespace testsupport
