#include "app/BuiltInSettings.h"

#include <algorithm>
#include <utility>

#include "platform/Registry.h"

namespace app {

frames::FrameSettings SettingsOf(const frames::CatalogueFrame& frame) { return frame.settings; }

core::DescribedSetting Describe(const frames::FrameSetting& setting) {
  core::DescribedSetting described{std::string(setting.control), std::string(setting.name),
                                   std::string(setting.hint), "", ""};
  const frames::SettingPlace& place = setting.place;
  std::string path(place.key);
  if (!place.value.empty()) path += "\\" + std::string(place.value);
  if (place.kind == frames::SettingPlace::Kind::Registry) {
    described.path = platform::RootKeyName(place.root) + "\\" + path;
    described.where = described.path;
  } else {
    described.path = path;
    described.where = std::string(place.key);
    if (!place.value.empty()) described.where += ": " + std::string(place.value);
  }
  return described;
}

std::vector<core::DescribedSetting> BuiltInSettings(const std::string& nameFrame) {
  std::vector<core::DescribedSetting> settings;
  const frames::CatalogueFrame* frame = frames::FindBuiltInFrame(nameFrame);
  if (!frame) return settings;
  for (const frames::FrameSetting& setting : SettingsOf(*frame)) {
    core::DescribedSetting described = Describe(setting);
    // A field and its button may write one setting: the search lists it once.
    const bool listed =
        std::any_of(settings.begin(), settings.end(), [&](const core::DescribedSetting& before) {
          return before.name == described.name && before.path == described.path;
        });
    if (!listed) settings.push_back(std::move(described));
  }
  return settings;
}

}  // namespace app
