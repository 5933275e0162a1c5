// The disk cache frame in the main window, over the real system.ini of the
// test prefix: the frame the database names, its windows, and a write-back
// that another program's handle refuses.
#include <windows.h>

#include "SystemFileFrameTest.h"
#include "frames/CacheSizeFrame.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

class CacheSizeFrameWindows : public SystemFileFrameTest {};

frames::TCacheSizeFrame& Cache(ui::TFrame& frame) {
  return dynamic_cast<frames::TCacheSizeFrame&>(frame);
}

TEST_F(CacheSizeFrameWindows, TheDatabaseNamesTheFrameAndItShowsTheFile) {
  WriteFile(systemIni_, "[vcache]\r\nMinFileCache=8192\r\nMaxFileCache=16384\r\n", 0);
  Start(1);
  auto* cache = dynamic_cast<frames::TCacheSizeFrame*>(form_->CurrentFrame());
  ASSERT_NE(cache, nullptr);
  wchar_t shown[16] = {};
  GetWindowTextW(ui::win32::Handle(*cache->edMax), shown, 16);
  EXPECT_EQ(std::wstring(shown), L"16");
}

TEST_F(CacheSizeFrameWindows, AWriteBackThatIsRefusedLeavesTheFileAsItWas) {
  ExpectRefusedWriteBacksLeaveTheFile({
      {"a cache size", 1, false,
       [](UiDriver& user, ui::TFrame& frame) { user.Replace(*Cache(frame).edMax, "4"); },
       [](ui::TFrame& frame) {
         return Cache(frame).edMin->Text() + "/" + Cache(frame).edMax->Text();
       },
       "8/0", [](UiDriver& user, ui::TFrame& frame) { user.Type(*Cache(frame).edMax, "9"); },
       "MaxFileCache", "9216"},
  });
}

}  // namespace
}  // namespace uitest
