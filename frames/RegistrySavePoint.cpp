#include "frames/RegistrySavePoint.h"

#include <algorithm>

#include "platform/Registry.h"
#include "platform/Text.h"

namespace frames {
namespace {

std::string_view Trimmed(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return path;
}

// `path` is `key` or a key below it.
bool IsWithin(std::string_view path, std::string_view key) {
  if (path.size() < key.size() || !text::SameTextAscii(path.substr(0, key.size()), key)) {
    return false;
  }
  return path.size() == key.size() || path[key.size()] == '\\';
}

}  // namespace

void RegistrySavePoint::Keep(std::string_view path) {
  path = Trimmed(path);
  if (path.empty()) return;
  const bool kept = std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) {
    return k.values ? text::SameTextAscii(k.path, path) : IsWithin(path, k.path);
  });
  if (kept) return;
  platform::RegistryStore& store = platform::CurrentRegistryStore();
  auto key = store.OpenKey(root_, path, false, true);
  // A key the user may not even read is there: the change cannot write it
  // either, and putting back must never take it for one the change made.
  if (!key && platform::LastRegistryRefusal() == platform::RegistryRefusal::AccessDenied) return;
  if (key) {
    Values values;
    for (std::string& name : key->ValueNames()) {
      if (auto value = key->QueryValue(name)) values.emplace_back(std::move(name), *value);
    }
    kept_.push_back({std::string(path), std::move(values)});
    return;
  }
  // The topmost missing key: removing it removes all that the change adds.
  for (std::size_t end = path.find('\\');; end = path.find('\\', end + 1)) {
    const std::string_view prefix = path.substr(0, end);
    if (end == std::string_view::npos || !store.OpenKey(root_, prefix, false, true)) {
      if (platform::LastRegistryRefusal() == platform::RegistryRefusal::AccessDenied) return;
      kept_.push_back({std::string(prefix), std::nullopt});
      return;
    }
  }
}

bool RegistrySavePoint::PutBack() {
  bool whole = true;
  for (auto kept = kept_.rbegin(); kept != kept_.rend(); ++kept) {
    if (kept->values) {
      whole = PutBackValues(kept->path, *kept->values) && whole;
      continue;
    }
    platform::TRegistry registry;
    registry.SetRootKey(root_);
    if (registry.OpenKeyReadOnly(kept->path)) {
      registry.CloseKey();
      whole = registry.DeleteKey(kept->path) && whole;
    }
  }
  kept_.clear();
  return whole;
}

// Values that still stand where they stood keep their place; from the first
// one out of place on, the key's values are written again in their order.
bool RegistrySavePoint::PutBackValues(const std::string& path, const Values& values) {
  auto key = platform::CurrentRegistryStore().OpenKey(root_, path, false, true);
  Values now;
  if (key) {
    for (std::string& name : key->ValueNames()) {
      if (auto value = key->QueryValue(name)) now.emplace_back(std::move(name), *value);
    }
  }
  std::size_t same = 0;
  while (same < now.size() && same < values.size() && now[same].first == values[same].first) {
    ++same;
  }
  try {
    platform::TRegistry registry;
    registry.SetRootKey(root_);
    registry.OpenKeyForWriting(path);
    for (std::size_t i = 0; i < same; ++i) {
      if (now[i].second != values[i].second) registry.WriteValue(values[i].first, values[i].second);
    }
    bool whole = true;
    for (std::size_t i = same; i < now.size(); ++i) {
      whole = registry.DeleteValue(now[i].first) && whole;
    }
    for (std::size_t i = same; i < values.size(); ++i) {
      registry.WriteValue(values[i].first, values[i].second);
    }
    return whole;
  } catch (const platform::RegistryError&) {
    return false;
  }
}

}  // namespace frames
