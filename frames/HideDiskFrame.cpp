#include "frames/HideDiskFrame.h"

#include <cstdint>
#include <exception>
#include <string>

#include "platform/Registry.h"

namespace frames {
namespace {

constexpr int kRowsPerColumn = 9;

// Bit n hides drive letter n (A = 0); a value of any other size hides none.
// Policy tools write the mask as REG_DWORD, this frame as REG_BINARY: both
// hold the same four bytes, least significant first.
std::uint32_t StoredMask() {
  const std::string key(THideDiskFrame::kNoDrives.key);
  const std::string name(THideDiskFrame::kNoDrives.value);
  try {
    platform::TRegistry registry;
    if (!registry.OpenKeyReadOnly(key)) return 0;
    if (registry.GetDataSize(name) != 4) return 0;
    if (registry.GetDataType(name) == platform::RegistryDataType::Integer) {
      return static_cast<std::uint32_t>(registry.ReadInteger(name));
    }
    std::uint8_t bytes[4] = {};
    registry.ReadBinaryData(name, bytes);
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
  } catch (const std::exception&) {
    // A value the frame cannot read shows every drive, as a missing one does.
    return 0;
  }
}

void WriteMask(std::uint32_t mask) {
  const std::string name(THideDiskFrame::kNoDrives.value);
  platform::TRegistry registry;
  registry.OpenKeyForWriting(std::string(THideDiskFrame::kNoDrives.key));
  // One write replaces data and type together: deleting the value first
  // would leave every drive shown when the write then fails.
  if (registry.GetDataType(name) == platform::RegistryDataType::Integer) {
    registry.WriteInteger(name, static_cast<std::int32_t>(mask));
    return;
  }
  const std::uint8_t bytes[4] = {
      static_cast<std::uint8_t>(mask), static_cast<std::uint8_t>(mask >> 8),
      static_cast<std::uint8_t>(mask >> 16), static_cast<std::uint8_t>(mask >> 24)};
  registry.WriteBinaryData(name, bytes);
}

}  // namespace

THideDiskFrame::THideDiskFrame(ui::TComponent* owner) : TBuiltInFrame(owner, kSettings) {
  SetName("HideDiskFrame");
  SetBounds(0, 0, 185, 205);
  Build(LoadTime::AtOnce);
}

void THideDiskFrame::BuildControls() {
  MainPanel = new ui::TGroupBox(this);
  MainPanel->SetName("MainPanel");
  MainPanel->SetParent(this);
  MainPanel->SetAlign(ui::alClient);
  MainPanel->SetCaption(" Скрыть диски от проводника ");

  for (int bit = 0; bit < kDriveCount; ++bit) {
    const FrameSetting& setting = kSettings[bit];
    auto* box = new ui::TCheckBox(this);
    box->SetName(std::string(setting.control));
    box->SetParent(MainPanel);
    box->SetBounds(10 + 60 * (bit / kRowsPerColumn), 20 + 20 * (bit % kRowsPerColumn), 40, 17);
    box->SetCaption(std::string(1, static_cast<char>('A' + bit)));
    box->SetHint(std::string(setting.hint));
    box->SetTag(bit);
    box->OnClick = [this](ui::TObject* sender) { ChangeDiskStatus(sender); };
    CheckBoxes[static_cast<size_t>(bit)] = box;
  }
}

void THideDiskFrame::Load() { ShowMask(StoredMask()); }

void THideDiskFrame::ShowMask(std::uint32_t mask) {
  for (ui::TCheckBox* box : CheckBoxes) {
    box->SetChecked((mask & (std::uint32_t{1} << (box->Tag() % 32))) != 0);
  }
}

void THideDiskFrame::ChangeDiskStatus(ui::TObject*) {
  if (Filling()) return;
  std::uint32_t mask = 0;
  for (ui::TCheckBox* box : CheckBoxes) {
    if (box->Checked()) mask |= std::uint32_t{1} << (box->Tag() % 32);
  }
  WriteChange([mask] { WriteMask(mask); });
}

}  // namespace frames
