#include "frames/HideDiskFrame.h"

#include <cstdint>
#include <exception>
#include <string>

#include "platform/Registry.h"
#include "ui/Guards.h"

namespace frames {
namespace {

constexpr const char* kExplorerPolicies =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
constexpr const char* kNoDrives = "NoDrives";
constexpr int kRowsPerColumn = 9;

// Bit n hides drive letter n (A = 0); a value of any other size hides none.
// Policy tools write the mask as REG_DWORD, this frame as REG_BINARY: both
// hold the same four bytes, least significant first.
std::uint32_t StoredMask() {
  try {
    platform::TRegistry registry;
    if (!registry.OpenKeyReadOnly(kExplorerPolicies)) return 0;
    if (registry.GetDataSize(kNoDrives) != 4) return 0;
    if (registry.GetDataType(kNoDrives) == platform::RegistryDataType::Integer) {
      return static_cast<std::uint32_t>(registry.ReadInteger(kNoDrives));
    }
    std::uint8_t bytes[4] = {};
    registry.ReadBinaryData(kNoDrives, bytes);
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
  } catch (const std::exception&) {
    // A value the frame cannot read shows every drive, as a missing one does.
    return 0;
  }
}

}  // namespace

THideDiskFrame::THideDiskFrame(ui::TComponent* owner) : TFrame(owner) {
  SetName("HideDiskFrame");
  SetBounds(0, 0, 185, 205);
  const ui::FlagScope updating(Updating);

  MainPanel = new ui::TGroupBox(this);
  MainPanel->SetName("MainPanel");
  MainPanel->SetParent(this);
  MainPanel->SetAlign(ui::alClient);
  MainPanel->SetCaption(" Скрыть диски от проводника ");

  for (int bit = 0; bit < kDriveCount; ++bit) {
    auto* box = new ui::TCheckBox(this);
    box->SetName("CheckBox" + std::to_string(bit + 1));
    box->SetParent(MainPanel);
    box->SetBounds(10 + 60 * (bit / kRowsPerColumn), 20 + 20 * (bit % kRowsPerColumn), 40, 17);
    box->SetCaption(std::string(1, static_cast<char>('A' + bit)));
    box->SetTag(bit);
    box->OnClick = [this](ui::TObject* sender) { ChangeDiskStatus(sender); };
    CheckBoxes[static_cast<size_t>(bit)] = box;
  }
  CheckBoxes[2]->SetHint(
      "Прежде чем поставить здесь\r\nгалочку хорошо подумай, нужно\r\nли это тебе ? :))");
  CheckBoxes[2]->SetShowHint(true);

  ShowMask(StoredMask());
}

void THideDiskFrame::ShowMask(std::uint32_t mask) {
  for (ui::TCheckBox* box : CheckBoxes) {
    box->SetChecked((mask & (std::uint32_t{1} << (box->Tag() % 32))) != 0);
  }
}

void THideDiskFrame::ChangeDiskStatus(ui::TObject*) {
  if (Updating) return;
  std::uint32_t mask = 0;
  for (ui::TCheckBox* box : CheckBoxes) {
    if (box->Checked()) mask |= std::uint32_t{1} << (box->Tag() % 32);
  }
  try {
    WriteMask(mask);
  } catch (...) {
    // The boxes show what the system keeps, not what it refused.
    {
      const ui::FlagScope updating(Updating);
      ShowMask(StoredMask());
    }
    throw;
  }
}

void THideDiskFrame::WriteMask(std::uint32_t mask) {
  platform::TRegistry registry;
  registry.OpenKeyForWriting(kExplorerPolicies);
  // One write replaces data and type together: deleting the value first
  // would leave every drive shown when the write then fails.
  if (registry.GetDataType(kNoDrives) == platform::RegistryDataType::Integer) {
    registry.WriteInteger(kNoDrives, static_cast<std::int32_t>(mask));
    return;
  }
  const std::uint8_t bytes[4] = {
      static_cast<std::uint8_t>(mask), static_cast<std::uint8_t>(mask >> 8),
      static_cast<std::uint8_t>(mask >> 16), static_cast<std::uint8_t>(mask >> 24)};
  registry.WriteBinaryData(kNoDrives, bytes);
}

}  // namespace frames
