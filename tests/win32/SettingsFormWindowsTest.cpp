// The database editor's real windows: what the common controls draw
// themselves must stay inside the dialog however the user arranges it.
#include <windows.h>
#include <commctrl.h>

#include "TestEnvironment.h"
#include "UiDriver.h"
#include "editor/SettingsForm.h"
#include "platform/Files.h"
#include "ui/Pages.h"
#include "ui/Splitter.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

class SettingsFormWindows : public UiTest {};

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST_F(SettingsFormWindows, TheContentTabsKeepTheirScrollArrowsWhereverTheSplitterIs) {
  SavedProgramKey savedKey;
  testsupport::TempFolder folder;
  const std::string path = folder.Path() + "Lumbrel.ini";
  platform::WriteFileAtomically(path, FactoryDatabaseBytes());
  auto* form = new editor::TSettingsForm(ui::Application, path);
  form->Show();
  User().Pump();
  User().Click(*form->bbOpen);
  User().Pump();
  form->tvFrames->SetSelected(form->tvFrames->Items().GetFirstNode());
  User().Pump();
  ASSERT_TRUE(form->cbxFrame->Visible());

  for (const int offset : {250, 2000, -2000}) {
    SCOPED_TRACE(offset);
    User().DragSplitter(*form->Splitter1, offset);
    User().Pump();
    const HWND tabs = ui::win32::Handle(*form->pcTypeFrame);
    RECT tabsRect{};
    GetWindowRect(tabs, &tabsRect);
    // The arrows exist only while the tabs do not fit.
    const HWND arrows = FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr);
    if (!arrows || !IsWindowVisible(arrows)) {
      EXPECT_LT(offset, 0) << "the tabs cannot fit this narrow";
      continue;
    }
    RECT arrowsRect{};
    GetWindowRect(arrows, &arrowsRect);
    EXPECT_TRUE(Contains(tabsRect, arrowsRect))
        << "arrows " << arrowsRect.left << ".." << arrowsRect.right << " tabs " << tabsRect.left
        << ".." << tabsRect.right;
  }
  form->Free();
}

}  // namespace
}  // namespace uitest
