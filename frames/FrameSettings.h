#pragma once
// What a built-in frame writes, setting by setting: the name a change is
// recorded under, its hint, and the registry place or file it goes to. Each
// frame keeps one static table of them, which the catalogue hands out without
// building the frame: the journal names its records from it, the search finds
// a setting by any of its texts, and the hint of when a change takes effect
// comes from its place.
#include <span>
#include <string_view>

#include "platform/RegistryStore.h"

namespace frames {

struct SettingPlace {
  enum class Kind { Registry, File };
  Kind kind = Kind::Registry;
  platform::RegistryRoot root = platform::RegistryRoot::CurrentUser;
  // The key below the root; for a file, its name as the frame knows it
  // ("MSDOS.SYS", "system.ini").
  std::string_view key;
  // The value's name; for an INI file "section\key"; empty: the entries of
  // the key (or of the file) as a list.
  std::string_view value;
};

struct FrameSetting {
  // The component name of the control the user changes it with.
  std::string_view control;
  // As the journal and the search show it.
  std::string_view name;
  // What it does; may be empty.
  std::string_view hint;
  SettingPlace place;
};

using FrameSettings = std::span<const FrameSetting>;

// The setting a control of a frame writes through; null for one it has not.
inline const FrameSetting* FindFrameSetting(FrameSettings settings, std::string_view control) {
  for (const FrameSetting& setting : settings) {
    if (setting.control == control) return &setting;
  }
  return nullptr;
}

}  // namespace frames
