// When each setting of the built-in frames takes effect, from the places
// their settings tables name, as its hint says it on the NT family.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/EffectHints.h"
#include "frames/FrameCatalogue.h"
#include "platform/Process.h"

namespace {

TEST(FrameSettingsEffects, EachSettingOfEachCatalogueFrameSaysWhenItTakesEffect) {
  const std::string notHere = "Не действует в этой версии Windows";
  const std::string restart = "Вступает в силу: после перезагрузки";
  // A frame's line for all its settings, and the controls that differ.
  const std::map<std::string, std::string> byFrame = {
      {"AutoStartFrame", "Вступает в силу: после повторного входа в систему"},
      {"CacheSizeFrame", notHere},
      {"DeleteProgramFrame", "Вступает в силу: сразу"},
      {"EditPathsFrame", "Вступает в силу: после повторного входа в систему"},
      {"MenuCreateFrame", "Вступает в силу: сразу"},
      {"HideDiskFrame", "Вступает в силу: после перезапуска Проводника"},
      {"InternetFrame", notHere},
      {"LogOnMessageFrame", "Вступает в силу: после повторного входа в систему"},
      {"ModemsFrame", "Вступает в силу: сразу"},
      {"MSDOSFrame", notHere},
  };
  const std::map<std::string, std::string> byControl = {
      // The TCP/IP class key, not one of the virtual drivers'.
      {"InternetFrame/cmbMTU", restart},
      // The setup's source folder is read when Windows next asks for its disks.
      {"EditPathsFrame/edInstallPath", "Вступает в силу: сразу"},
  };
  ASSERT_TRUE(platform::RunsNtFamily());
  int frames = 0;
  for (const frames::CatalogueFrame& frame : frames::BuiltInFrames()) {
    if (frame.settings.empty()) continue;
    ++frames;
    const auto expected = byFrame.find(frame.name);
    ASSERT_NE(expected, byFrame.end()) << frame.name << " has a table this test does not know";
    for (const frames::FrameSetting& setting : frame.settings) {
      const std::string key = std::string(frame.name) + "/" + std::string(setting.control);
      const auto special = byControl.find(key);
      EXPECT_EQ(core::EffectHintLine(app::EffectOfSettingPlace(setting.place), true),
                special != byControl.end() ? special->second : expected->second)
          << key;
    }
  }
  EXPECT_EQ(frames, static_cast<int>(byFrame.size()));
}

}  // namespace
