#pragma once
// A registry store over another whose one key, once refusing, opens for
// writing but refuses every value written to it: a registry out of room, a
// value locked by a policy agent. What a change does when a write fails
// after its checks passed.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/RegistryStore.h"
#include "platform/Text.h"

namespace testsupport {

class OneKeyRefusesStore : public platform::RegistryStore {
 public:
  OneKeyRefusesStore(platform::RegistryStore& store, std::string refused)
      : store_(store), refused_(std::move(refused)) {}
  std::unique_ptr<platform::RegistryKey> OpenKey(platform::RegistryRoot root, std::string_view path,
                                                 bool create, bool readOnly) override {
    auto key = store_.OpenKey(root, path, create, readOnly);
    if (!key || !refusing_ || !text::SameTextAscii(path, refused_)) return key;
    return std::make_unique<RefusingKey>(std::move(key));
  }
  bool DeleteKey(platform::RegistryRoot root, std::string_view path) override {
    return store_.DeleteKey(root, path);
  }
  std::unique_ptr<platform::RegistryKeyWatch> WatchKey(platform::RegistryRoot root,
                                                       std::string_view path) override {
    return store_.WatchKey(root, path);
  }
  void Refuse() { refusing_ = true; }

 private:
  class RefusingKey : public platform::RegistryKey {
   public:
    explicit RefusingKey(std::unique_ptr<platform::RegistryKey> key) : key_(std::move(key)) {}
    std::optional<platform::RegistryValue> QueryValue(std::string_view name) override {
      return key_->QueryValue(name);
    }
    bool SetValue(std::string_view, std::uint32_t, std::span<const std::uint8_t>) override {
      platform::NoteRegistryRefusal(platform::RegistryRefusal::Other);
      return false;
    }
    bool DeleteValue(std::string_view name) override { return key_->DeleteValue(name); }
    std::vector<std::string> SubKeyNames() override { return key_->SubKeyNames(); }
    std::vector<std::string> ValueNames() override { return key_->ValueNames(); }

   private:
    std::unique_ptr<platform::RegistryKey> key_;
  };

  platform::RegistryStore& store_;
  std::string refused_;
  bool refusing_ = false;
};

}  // namespace testsupport
