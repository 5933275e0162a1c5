#include "core/JournalPlaces.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "core/JournalTexts.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace core {
namespace {

using platform::Change;
using platform::ChangeKind;
using platform::RegistryRoot;
using platform::RegistryTree;
using platform::RegistryValue;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The key as another machine names it: where the native view keeps it.
std::string NativeKeyPath(const Change& change) { return ViewKeyPath(change); }

// A value, or for a key whether it is there.
struct PlaceState {
  bool present = false;
  RegistryValue value;
  bool operator==(const PlaceState&) const = default;
};

PlaceState ValueState(const std::optional<RegistryValue>& value) {
  return value ? PlaceState{true, *value} : PlaceState{};
}

const PlaceState kAbsent{};
const PlaceState kPresentKey{true, {}};

struct Place {
  bool isKey = false;
  RegistryRoot root = RegistryRoot::CurrentUser;
  std::string key;
  std::string name;
  // The key's entry in PlaceModel::keys_.
  std::string keyId;
  PlaceState first;
  PlaceState live;
  std::string setting;
};

std::string SettingOf(const JournalRecord& record) {
  const JournalContext& context = record.context;
  if (!context.frame.empty() && !context.setting.empty()) {
    return context.frame + ": " + context.setting;
  }
  if (!context.setting.empty()) return context.setting;
  return context.frame;
}

// The places of the records with their first and live states. Keys are
// matched as the registry matches them, ignoring the case of ASCII letters.
class PlaceModel {
 public:
  void Add(const JournalRecord& record, bool applies) {
    const Change& change = record.change;
    const std::string key = NativeKeyPath(change);
    const std::string setting = SettingOf(record);
    switch (change.kind) {
      case ChangeKind::RegistryValue: {
        const std::size_t place =
            Track(false, change.root, key, change.name, ValueState(change.oldValue), setting);
        if (!applies) return;
        places_[place].live = ValueState(change.newValue);
        places_[place].setting = setting;
        if (change.newValue) KeyThere(places_[place].keyId);
        return;
      }
      case ChangeKind::RegistryKeyCreated: {
        const std::size_t place = Track(true, change.root, key, {}, kAbsent, setting);
        if (!applies) return;
        places_[place].live = kPresentKey;
        places_[place].setting = setting;
        KeyThere(places_[place].keyId);
        return;
      }
      case ChangeKind::RegistryKeyRemoved: {
        const std::size_t place = TrackTree(change.root, key, change.oldTree, setting);
        if (!applies) return;
        places_[place].setting = setting;
        RemoveBelow(places_[place].keyId);
        return;
      }
      default:
        return;
    }
  }

  std::vector<PlaceChange> Changes(bool revert) const {
    std::vector<PlaceChange> changes;
    for (const Place& place : places_) {
      const PlaceState& from = revert ? place.live : place.first;
      const PlaceState& to = revert ? place.first : place.live;
      if (from == to || Covered(place, revert)) continue;
      PlaceChange change;
      change.root = place.root;
      change.key = place.key;
      change.name = place.name;
      change.setting = place.setting;
      if (place.isKey) {
        change.action = to.present ? PlaceAction::CreateKey : PlaceAction::RemoveKey;
      } else if (to.present) {
        change.action = PlaceAction::SetValue;
        change.value = to.value;
      } else {
        change.action = PlaceAction::DeleteValue;
      }
      changes.push_back(std::move(change));
    }
    return changes;
  }

 private:
  static std::string KeyId(RegistryRoot root, const std::string& key) {
    return std::to_string(static_cast<int>(root)) + ":" + text::UpperAscii(key);
  }

  // The place, tracked from its state before the record that first touches
  // it; below a key that was not there at first, nothing was.
  std::size_t Track(bool isKey, RegistryRoot root, const std::string& key, const std::string& name,
                    const PlaceState& before, const std::string& setting) {
    const std::string keyId = KeyId(root, key);
    const std::string id = isKey ? keyId : keyId + '\n' + text::UpperAscii(name);
    const auto [found, added] = index_.try_emplace(id, places_.size());
    if (!added) return found->second;
    Place place{isKey, root, key, name, keyId, before, before, setting};
    if (AncestorAbsent(keyId, isKey, false)) place.first = kAbsent;
    if (AncestorAbsent(keyId, isKey, true)) place.live = kAbsent;
    places_.push_back(std::move(place));
    KeyEntry& entry = keys_[keyId];
    (isKey ? entry.keyPlace : entry.values.emplace_back()) = places_.size() - 1;
    return places_.size() - 1;
  }

  // The removed key and what was below it, each a place of its own.
  std::size_t TrackTree(RegistryRoot root, const std::string& key,
                        const std::optional<RegistryTree>& tree, const std::string& setting) {
    const std::size_t place = Track(true, root, key, {}, kPresentKey, setting);
    if (!tree) return place;
    for (const auto& [name, value] : tree->values) {
      Track(false, root, key, name, PlaceState{true, value}, setting);
    }
    for (const auto& [name, child] : tree->keys) {
      TrackTree(root, key + "\\" + name, child, setting);
    }
    return place;
  }

  // Whether a tracked key above the place (or the value's own key) is
  // absent at first, or live.
  bool AncestorAbsent(const std::string& keyId, bool isKey, bool live) const {
    std::string path = keyId;
    if (isKey && !Parent(path)) return false;
    do {
      const auto found = keys_.find(path);
      if (found != keys_.end() && found->second.keyPlace != kNone) {
        const Place& key = places_[found->second.keyPlace];
        if (!(live ? key.live : key.first).present) return true;
      }
    } while (Parent(path));
    return false;
  }

  static bool Parent(std::string& path) {
    const std::size_t cut = path.rfind('\\');
    if (cut == std::string::npos) return false;
    path.resize(cut);
    return true;
  }

  // A key written into is there, and so is every key above it.
  void KeyThere(const std::string& keyId) {
    std::string path = keyId;
    do {
      const auto found = keys_.find(path);
      if (found != keys_.end() && found->second.keyPlace != kNone) {
        places_[found->second.keyPlace].live = kPresentKey;
      }
    } while (Parent(path));
  }

  // A removal takes the key and every tracked place below it.
  void RemoveBelow(const std::string& keyId) {
    const std::string upper = keyId + char('\\' + 1);
    auto remove = [this](const KeyEntry& entry) {
      if (entry.keyPlace != kNone) places_[entry.keyPlace].live = kAbsent;
      for (const std::size_t value : entry.values) places_[value].live = kAbsent;
    };
    if (const auto own = keys_.find(keyId); own != keys_.end()) remove(own->second);
    for (auto it = keys_.lower_bound(keyId + '\\'); it != keys_.end() && it->first < upper; ++it) {
      remove(it->second);
    }
  }

  // Below a key that the export removes (or that is not there on either
  // side) nothing needs writing.
  bool Covered(const Place& place, bool revert) const {
    return AncestorAbsent(place.keyId, place.isKey, !revert);
  }

  struct KeyEntry {
    std::size_t keyPlace = kNone;
    std::vector<std::size_t> values;
  };

  std::vector<Place> places_;
  std::unordered_map<std::string, std::size_t> index_;
  // By key, in the order of their names, so that a key's descendants follow it.
  std::map<std::string, KeyEntry> keys_;
};

bool IsFileChange(const Change& change) {
  switch (change.kind) {
    case ChangeKind::RegistryValue:
    case ChangeKind::RegistryKeyCreated:
    case ChangeKind::RegistryKeyRemoved:
      return false;
    default:
      return true;
  }
}

}  // namespace

JournalChanges LiveChanges(const std::vector<const JournalRecord*>& records, bool revert) {
  std::vector<const JournalRecord*> ordered = records;
  std::sort(ordered.begin(), ordered.end(),
            [](const JournalRecord* a, const JournalRecord* b) { return a->id < b->id; });
  // A change and the undo of it, both chosen, leave nothing to carry.
  std::set<std::uint64_t> undoneHere;
  for (const JournalRecord* record : ordered) {
    if (record->undone) undoneHere.insert(record->id);
  }
  JournalChanges changes;
  PlaceModel model;
  for (const JournalRecord* record : ordered) {
    if (IsFileChange(record->change)) {
      if (record->undone || undoneHere.count(record->undoes) || record->ChangesNothing()) continue;
      changes.files.push_back(record);
      continue;
    }
    model.Add(*record, !record->undone);
  }
  changes.places = model.Changes(revert);
  return changes;
}

std::string ShownChangePlace(const PlaceChange& change) {
  const std::string key = platform::RootKeyName(change.root) + "\\" + change.key;
  switch (change.action) {
    case PlaceAction::CreateKey:
    case PlaceAction::RemoveKey:
      return key;
    default:
      return key + " : " + (change.name.empty() ? "(по умолчанию)" : change.name);
  }
}

}  // namespace core
