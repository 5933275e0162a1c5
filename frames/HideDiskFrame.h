#pragma once
// Drives hidden from the shell: one box per letter, A to Z, over the bits of
// the NoDrives policy value.
#include <array>
#include <cstdint>

#include "frames/BuiltInFrame.h"
#include "platform/SystemPlaces.h"
#include "ui/StdCtrls.h"

namespace frames {

class THideDiskFrame : public TBuiltInFrame {
 public:
  explicit THideDiskFrame(ui::TComponent* owner);

  static constexpr int kDriveCount = 26;
  static constexpr SettingPlace kNoDrives{SettingPlace::Kind::Registry,
                                          platform::RegistryRoot::CurrentUser,
                                          platform::kExplorerPoliciesKey, "NoDrives"};
  static constexpr const char* kDriveCHint =
      "Прежде чем поставить здесь\r\nгалочку хорошо подумай, нужно\r\nли это тебе ? :))";
  // Every box writes the one mask.
  static constexpr FrameSetting kSettings[] = {
      {"CheckBox1", "Скрыть диск A", "", kNoDrives},
      {"CheckBox2", "Скрыть диск B", "", kNoDrives},
      {"CheckBox3", "Скрыть диск C", kDriveCHint, kNoDrives},
      {"CheckBox4", "Скрыть диск D", "", kNoDrives},
      {"CheckBox5", "Скрыть диск E", "", kNoDrives},
      {"CheckBox6", "Скрыть диск F", "", kNoDrives},
      {"CheckBox7", "Скрыть диск G", "", kNoDrives},
      {"CheckBox8", "Скрыть диск H", "", kNoDrives},
      {"CheckBox9", "Скрыть диск I", "", kNoDrives},
      {"CheckBox10", "Скрыть диск J", "", kNoDrives},
      {"CheckBox11", "Скрыть диск K", "", kNoDrives},
      {"CheckBox12", "Скрыть диск L", "", kNoDrives},
      {"CheckBox13", "Скрыть диск M", "", kNoDrives},
      {"CheckBox14", "Скрыть диск N", "", kNoDrives},
      {"CheckBox15", "Скрыть диск O", "", kNoDrives},
      {"CheckBox16", "Скрыть диск P", "", kNoDrives},
      {"CheckBox17", "Скрыть диск Q", "", kNoDrives},
      {"CheckBox18", "Скрыть диск R", "", kNoDrives},
      {"CheckBox19", "Скрыть диск S", "", kNoDrives},
      {"CheckBox20", "Скрыть диск T", "", kNoDrives},
      {"CheckBox21", "Скрыть диск U", "", kNoDrives},
      {"CheckBox22", "Скрыть диск V", "", kNoDrives},
      {"CheckBox23", "Скрыть диск W", "", kNoDrives},
      {"CheckBox24", "Скрыть диск X", "", kNoDrives},
      {"CheckBox25", "Скрыть диск Y", "", kNoDrives},
      {"CheckBox26", "Скрыть диск Z", "", kNoDrives},
  };

  ui::TGroupBox* MainPanel = nullptr;
  // CheckBox1 ("A") to CheckBox26 ("Z"); each one's Tag is its letter's bit.
  std::array<ui::TCheckBox*, kDriveCount> CheckBoxes{};

  void ChangeDiskStatus(ui::TObject* sender);

 protected:
  void BuildControls() override;
  void Load() override;

 private:
  // Checks the boxes whose bits are set, unchecks the others.
  void ShowMask(std::uint32_t mask);
};

}  // namespace frames
