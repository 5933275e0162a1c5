#pragma once
// What a run of journal records did to the registry, place by place: for
// every value and key they touched, its state before the first of them and
// after the last one not undone. The exports write these states, so that a
// place changed and changed back writes nothing and a change that was undone
// is not carried to other machines.
#include <string>
#include <vector>

#include "core/Journal.h"

namespace core {

enum class PlaceAction { SetValue, DeleteValue, CreateKey, RemoveKey };

// One place whose state an export must set.
struct PlaceChange {
  PlaceAction action = PlaceAction::SetValue;
  platform::RegistryRoot root = platform::RegistryRoot::CurrentUser;
  // Below the root, as the native view names it.
  std::string key;
  // The value's name; empty for the default value and for a key.
  std::string name;
  // SetValue's type and bytes.
  platform::RegistryValue value;
  // The setting as the journal names it: frame and title, or the place.
  std::string setting;
};

struct JournalChanges {
  // In the order the places were first changed; a key's values after it. A
  // removed key stands for everything below it, which is not listed.
  std::vector<PlaceChange> places;
  // The changes of files that took effect: no registry format carries them.
  std::vector<const JournalRecord*> files;
};

// The live changes of `records` (any order), or with `revert` the changes
// that put back the states before the first of them.
JournalChanges LiveChanges(const std::vector<const JournalRecord*>& records, bool revert);

// "HKEY_CURRENT_USER\Software\Key : Name", "HKEY_CURRENT_USER\Software\Key"
// for a key: the place in a line of what an export cannot carry.
std::string ShownChangePlace(const PlaceChange& change);

}  // namespace core
