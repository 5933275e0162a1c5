#pragma once
// The built-in frames' settings as the search takes them, read off the
// frames' catalogue without building a frame.
#include <string>
#include <vector>

#include "core/SettingsIndex.h"
#include "frames/FrameCatalogue.h"
#include "frames/FrameSettings.h"

namespace app {

// The settings a catalogue row describes; the one place the search reads them.
frames::FrameSettings SettingsOf(const frames::CatalogueFrame& frame);
// One setting's texts: its place shown as "root\key\value" or "file: section\key".
core::DescribedSetting Describe(const frames::FrameSetting& setting);
// The settings of the built-in frame a database names; none for a name the
// catalogue does not know.
std::vector<core::DescribedSetting> BuiltInSettings(const std::string& nameFrame);

}  // namespace app
