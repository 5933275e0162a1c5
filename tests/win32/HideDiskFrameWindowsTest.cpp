// The hidden drives frame on a policies key the user may only read, through
// the real windows and the real registry.
#include <windows.h>

#include <memory>

#include "ReadOnlyKey.h"
#include "SavedKeyTree.h"
#include "UiDriver.h"
#include "frames/HideDiskFrame.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

constexpr char kPolicies[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";

class HideDiskFrameWindows : public UiTest {};

TEST_F(HideDiskFrameWindows, ARefusedClickNamesTheKeyAndTheBoxesShowWhatIsStored) {
  // Declared first: the key's own permissions come back before its values.
  testsupport::SavedKeyTree saved(platform::RegistryRoot::CurrentUser, kPolicies);
  {
    platform::TRegistry registry;
    registry.OpenKeyForWriting(kPolicies);
    registry.WriteBinaryData("NoDrives", std::vector<std::uint8_t>{4, 0, 0, 0});
  }
  testsupport::ReadOnlyKey readOnly(HKEY_CURRENT_USER, text::Widen(kPolicies));
  ASSERT_TRUE(readOnly.Applied());
  ui::TForm* form = NewForm(200, 220);
  auto* frame = new frames::THideDiskFrame(form);
  frame->SetParent(form);
  form->Show();
  User().Pump();
  HWND a = ui::win32::Handle(*frame->CheckBoxes[0]);
  HWND c = ui::win32::Handle(*frame->CheckBoxes[2]);
  EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_CHECKED);

  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*frame->CheckBoxes[0]);

  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Не удалось записать в реестр: HKEY_CURRENT_USER\\" +
                              std::string(kPolicies) +
                              "\nДля этого изменения нужны права администратора.");
  EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_CHECKED);
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kPolicies));
  std::uint8_t stored[4] = {};
  EXPECT_EQ(registry.ReadBinaryData("NoDrives", stored), 4);
  EXPECT_EQ(stored[0], 4);
}

}  // namespace
}  // namespace uitest
