#pragma once
// Drives hidden from the shell: one box per letter, A to Z, over the bits of
// the NoDrives policy value.
#include <array>
#include <cstdint>

#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace frames {

class THideDiskFrame : public ui::TFrame {
 public:
  explicit THideDiskFrame(ui::TComponent* owner);

  static constexpr int kDriveCount = 26;

  ui::TGroupBox* MainPanel;
  // CheckBox1 ("A") to CheckBox26 ("Z"); each one's Tag is its letter's bit.
  std::array<ui::TCheckBox*, kDriveCount> CheckBoxes{};

  void ChangeDiskStatus(ui::TObject* sender);

 private:
  // Checks the boxes whose bits are set, unchecks the others.
  void ShowMask(std::uint32_t mask);
  void WriteMask(std::uint32_t mask);

  bool Updating = false;
};

}  // namespace frames
