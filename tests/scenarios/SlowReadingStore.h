#pragma once
// A registry store over another that takes its time to open a key, as a
// large registry does under load, and counts every write asked of it: what
// a load in slices needs to be seen in slices, and to be seen writing nothing.
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "platform/RegistryStore.h"

namespace testsupport {

class SlowReadingStore : public platform::RegistryStore {
 public:
  SlowReadingStore(platform::RegistryStore& store, std::chrono::microseconds openTime)
      : store_(store), openTime_(openTime) {}
  std::unique_ptr<platform::RegistryKey> OpenKey(platform::RegistryRoot root, std::string_view path,
                                                 bool create, bool readOnly) override {
    // Waited out on the clock: a sleep lasts a whole tick of the system's timer.
    const auto until = std::chrono::steady_clock::now() + openTime_;
    while (std::chrono::steady_clock::now() < until) {
    }
    if (create || !readOnly) ++writes_;
    auto key = store_.OpenKey(root, path, create, readOnly);
    if (!key) return key;
    return std::make_unique<CountingKey>(std::move(key), writes_);
  }
  bool DeleteKey(platform::RegistryRoot root, std::string_view path) override {
    ++writes_;
    return store_.DeleteKey(root, path);
  }
  std::unique_ptr<platform::RegistryKeyWatch> WatchKey(platform::RegistryRoot root,
                                                       std::string_view path) override {
    return store_.WatchKey(root, path);
  }
  // Keys opened for writing, values written or deleted, keys deleted.
  int Writes() const { return writes_; }

 private:
  class CountingKey : public platform::RegistryKey {
   public:
    CountingKey(std::unique_ptr<platform::RegistryKey> key, int& writes)
        : key_(std::move(key)), writes_(writes) {}
    std::optional<platform::RegistryValue> QueryValue(std::string_view name) override {
      return key_->QueryValue(name);
    }
    bool SetValue(std::string_view name, std::uint32_t type,
                  std::span<const std::uint8_t> data) override {
      ++writes_;
      return key_->SetValue(name, type, data);
    }
    bool DeleteValue(std::string_view name) override {
      ++writes_;
      return key_->DeleteValue(name);
    }
    std::vector<std::string> SubKeyNames() override { return key_->SubKeyNames(); }
    std::vector<std::string> SubKeyNamesFrom(std::size_t first, std::size_t count) override {
      return key_->SubKeyNamesFrom(first, count);
    }
    std::vector<std::string> ValueNames() override { return key_->ValueNames(); }

   private:
    std::unique_ptr<platform::RegistryKey> key_;
    int& writes_;
  };

  platform::RegistryStore& store_;
  std::chrono::microseconds openTime_;
  int writes_ = 0;
};

}  // namespace testsupport
