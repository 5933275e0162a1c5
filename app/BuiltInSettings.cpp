#include "app/BuiltInSettings.h"

#include "platform/Registry.h"

namespace app {

frames::FrameSettings SettingsOf(const frames::BuiltInFrame&) {
  // The catalogue does not carry the frames' tables yet.
  return {};
}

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
  const frames::BuiltInFrame* frame = frames::FindBuiltInFrame(nameFrame);
  if (!frame) return settings;
  for (const frames::FrameSetting& setting : SettingsOf(*frame)) {
    settings.push_back(Describe(setting));
  }
  return settings;
}

}  // namespace app
