// The hidden drives frame over the NoDrives value of the user's shell
// policies: what the boxes show of a stored value, and what clicks store.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ProgramTest.h"
#include "SavedKeyTree.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "frames/HideDiskFrame.h"
#include "platform/Registry.h"

namespace uitest {
namespace {

using platform::RegistryRoot;
using platform::RegistryValue;
namespace type = platform::registry_type;

constexpr char kPolicies[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";

std::optional<RegistryValue> StoredNoDrives() {
  auto key =
      platform::CurrentRegistryStore().OpenKey(RegistryRoot::CurrentUser, kPolicies, false, true);
  return key ? key->QueryValue("NoDrives") : std::nullopt;
}

class HideDiskFrameTest : public UiTest {
 protected:
  void Store(const std::optional<RegistryValue>& value) {
    auto key =
        platform::CurrentRegistryStore().OpenKey(RegistryRoot::CurrentUser, kPolicies, true, false);
    ASSERT_NE(key, nullptr);
    (void)key->DeleteValue("NoDrives");
    if (value) {
      ASSERT_TRUE(key->SetValue("NoDrives", value->type, value->data));
    }
  }
  void Show() {
    form_ = NewForm(200, 220);
    frame_ = new frames::THideDiskFrame(form_);
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Pump();
  }
  ui::TCheckBox& Box(char letter) { return *frame_->CheckBoxes.at(size_t(letter - 'A')); }
  // The letters of the checked boxes, in order.
  std::string Checked() const {
    std::string letters;
    for (const ui::TCheckBox* box : frame_->CheckBoxes) {
      if (box->Checked()) letters += box->Caption();
    }
    return letters;
  }

  // Declared first, so the user's policies come back after the frame is gone.
  testsupport::SavedKeyTree saved_{RegistryRoot::CurrentUser, kPolicies};
  ui::TForm* form_ = nullptr;
  frames::THideDiskFrame* frame_ = nullptr;
};

struct MaskCase {
  const char* name;
  std::optional<RegistryValue> stored;
  // Shown at once, then clicked one after the other.
  std::string shown;
  std::string clicks;
  std::optional<RegistryValue> expected;
};

const MaskCase kMaskCases[] = {
    {"four bytes with bit 2 set check C alone", RegistryValue{type::Binary, {4, 0, 0, 0}}, "C", "",
     RegistryValue{type::Binary, {4, 0, 0, 0}}},
    {"eight bytes show nothing and the first click stores four",
     RegistryValue{type::Binary, {4, 0, 0, 0, 0, 0, 0, 0}}, "", "B",
     RegistryValue{type::Binary, {2, 0, 0, 0}}},
    {"A and Z store bits 0 and 25", std::nullopt, "", "AZ",
     RegistryValue{type::Binary, {1, 0, 0, 2}}},
    {"the last box unchecked stores an empty mask, which stays",
     RegistryValue{type::Binary, {4, 0, 0, 0}}, "C", "C",
     RegistryValue{type::Binary, {0, 0, 0, 0}}},
    {"a policy tool's REG_DWORD shows its bits and stays REG_DWORD",
     RegistryValue{type::Integer, {5, 0, 0, 0x02}}, "ACZ", "B",
     RegistryValue{type::Integer, {7, 0, 0, 0x02}}},
    {"bits above Z are not drives and are stored clear",
     RegistryValue{type::Binary, {0, 0, 0, 0xFE}}, "Z", "D",
     RegistryValue{type::Binary, {8, 0, 0, 0x02}}},
    {"a string shows nothing and a click stores the mask as binary",
     RegistryValue{type::String, {'A', 0, 0, 0}}, "", "E",
     RegistryValue{type::Binary, {0x10, 0, 0, 0}}},
    {"nothing stored shows nothing, and nothing is stored without a click", std::nullopt, "", "",
     std::nullopt},
};

TEST_F(HideDiskFrameTest, BoxesShowTheStoredMaskAndEveryClickStoresFourBytes) {
  for (const MaskCase& test : kMaskCases) {
    SCOPED_TRACE(test.name);
    Store(test.stored);
    Show();
    EXPECT_EQ(Checked(), test.shown);
    for (char letter : test.clicks) User().Click(Box(letter));
    const auto stored = StoredNoDrives();
    ASSERT_EQ(stored.has_value(), test.expected.has_value());
    if (stored) {
      EXPECT_EQ(stored->type, test.expected->type);
      EXPECT_EQ(stored->data, test.expected->data);
    }
    form_->Free();
  }
}

TEST_F(HideDiskFrameTest, AMissingPoliciesKeyIsMadeByTheFirstClick) {
  platform::TRegistry registry;
  (void)registry.DeleteKey(kPolicies);
  Show();
  EXPECT_EQ(Checked(), "");
  User().Click(Box('H'));
  const auto stored = StoredNoDrives();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->type, type::Binary);
  EXPECT_EQ(stored->data, (std::vector<std::uint8_t>{0x80, 0, 0, 0}));
}

TEST_F(HideDiskFrameTest, TheBoxesStandInThreeColumnsOfLettersAndOnlyCWarns) {
  Show();
  EXPECT_EQ(frame_->MainPanel->Caption(), " Скрыть диски от проводника ");
  struct Place {
    char letter;
    int left, top;
  };
  for (const Place place : {Place{'A', 10, 20}, Place{'I', 10, 180}, Place{'J', 70, 20},
                            Place{'R', 70, 180}, Place{'S', 130, 20}, Place{'Z', 130, 160}}) {
    const ui::TCheckBox& box = Box(place.letter);
    EXPECT_EQ(box.Caption(), std::string(1, place.letter));
    EXPECT_EQ(box.Tag(), place.letter - 'A');
    EXPECT_EQ(box.BoundsRect(), (ui::TRect{place.left, place.top, place.left + 40, place.top + 17}))
        << place.letter;
    EXPECT_EQ(box.Parent(), frame_->MainPanel);
  }
  // A box shows a tool tip when it shows hints and has one.
  for (const ui::TCheckBox* box : frame_->CheckBoxes) {
    EXPECT_EQ(box->ShowHint() && !box->Hint().empty(), box->Caption() == "C") << box->Caption();
  }
  EXPECT_EQ(Box('C').Hint(),
            "Прежде чем поставить здесь\r\nгалочку хорошо подумай, нужно\r\nли это тебе ? :))");
}

class HideDiskFrameInProgram : public ProgramTest {};

TEST_F(HideDiskFrameInProgram, TheFactoryNodeShowsTheFrameWithItsBoxesInPlace) {
  testsupport::SavedKeyTree saved(RegistryRoot::CurrentUser, kPolicies);
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  User().Pump();
  ui::TTreeNode* node = form_->tvList->Items().GetFirstNode();
  while (node && node->Text() != "Логические диски") node = node->GetNext();
  ASSERT_NE(node, nullptr);
  form_->tvList->SetSelected(node);
  User().Pump();

  auto* frame = dynamic_cast<frames::THideDiskFrame*>(form_->CurrentFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->CheckBoxes[25]->BoundsRect(), (ui::TRect{130, 160, 170, 177}));
  User().Click(*frame->CheckBoxes[0]);
  const auto stored = StoredNoDrives();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->data, (std::vector<std::uint8_t>{1, 0, 0, 0}));
}

}  // namespace
}  // namespace uitest
