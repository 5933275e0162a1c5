// The boot options frame in the main window, over the real C:\msdos.sys of
// the test prefix: the frame the database names, its windows, and a
// write-back that another program's handle refuses.
#include <windows.h>

#include "SystemFileFrameTest.h"
#include "frames/TMSDOSFrame.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

class MSDOSFrameWindows : public SystemFileFrameTest {};

frames::TMSDOSFrame& Boot(ui::TFrame& frame) { return dynamic_cast<frames::TMSDOSFrame&>(frame); }

TEST_F(MSDOSFrameWindows, TheDatabaseNamesTheFrameAndItFillsThePanel) {
  WriteFile(msdosSys_, "[Options]\r\nBootMulti=1\r\n", kBootFileAttributes);
  Start(0);
  auto* msdos = dynamic_cast<frames::TMSDOSFrame*>(form_->CurrentFrame());
  ASSERT_NE(msdos, nullptr);
  EXPECT_TRUE(IsWindowVisible(ui::win32::Handle(*msdos->cbNoLoadGUI)));
  EXPECT_TRUE(IsWindowEnabled(ui::win32::Handle(*msdos->cbLoadPrewOS)));
  const int width = form_->MainPanel->Width() - 8;
  EXPECT_EQ(msdos->pDelay->Width(), width);
  EXPECT_EQ(msdos->pDelayLeft->Width(), width * 2 / 3);
  EXPECT_EQ(msdos->pNoLoadLeft->Width(), width / 2);
}

TEST_F(MSDOSFrameWindows, AWriteBackThatIsRefusedLeavesTheFileAsItWas) {
  ExpectRefusedWriteBacksLeaveTheFile({
      {"a switch", 0, true,
       [](UiDriver& user, ui::TFrame& frame) { user.Click(*Boot(frame).cbNoPicture); },
       [](ui::TFrame& frame) {
         return std::string(Boot(frame).cbNoPicture->Checked() ? "checked" : "unchecked");
       },
       "unchecked",
       [](UiDriver& user, ui::TFrame& frame) { user.Click(*Boot(frame).cbNoScanDisk); }, "AutoScan",
       "0"},
      {"a number", 0, true,
       [](UiDriver& user, ui::TFrame& frame) { user.Type(*Boot(frame).edStartDelay, "5"); },
       [](ui::TFrame& frame) { return Boot(frame).edStartDelay->Text(); }, "2",
       [](UiDriver& user, ui::TFrame& frame) { user.Type(*Boot(frame).edStartDelay, "1"); },
       "BootDelay", "21"},
  });
}

}  // namespace
}  // namespace uitest
