// The window state against the real monitors and the real program: a window
// saved off every screen comes back on one, and a damaged value ends the
// start of Lumbrel.exe with the error report.
#include <windows.h>

#include <string>

#include "TestEnvironment.h"
#include "TestSupport.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "app/RegistryKeys.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

class WindowStateWin32 : public UiTest {
 protected:
  SavedProgramKey savedKey_;
};

TEST_F(WindowStateWin32, TheWorkAreasAreTheSystemsMonitors) {
  const std::vector<ui::TRect> areas = ui::Screen->WorkAreas();
  ASSERT_EQ(static_cast<int>(areas.size()), GetSystemMetrics(SM_CMONITORS));
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(areas.front(), (ui::TRect{work.left, work.top, work.right, work.bottom}))
      << "the primary monitor first";

  const ui::TRect placed = ui::Screen->KeepOnScreen({-6000, -6000, -5400, -5600});
  EXPECT_EQ(placed.Width(), 600);
  EXPECT_EQ(placed.Height(), 400);
  const RECT rect{placed.Left, placed.Top, placed.Right, placed.Bottom};
  EXPECT_NE(MonitorFromRect(&rect, MONITOR_DEFAULTTONULL), nullptr);
}

TEST_F(WindowStateWin32, AMainWindowSavedOffEveryScreenShowsOnOne) {
  ProgramFolder folder;
  app::ScopedEnvironment environment(
      app::ProgramEnvironment{folder.Path(), [] { return FactoryDatabaseBytes(); }});
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(app::kProgramKey, true));
    registry.WriteBool("SaveWindowPosition", true);
    ASSERT_TRUE(registry.OpenKey(app::ResolutionKey(), true));
    registry.WriteInteger("Left", -7000);
    registry.WriteInteger("Top", 9000);
    registry.WriteInteger("Width", 640);
    registry.WriteInteger("Height", 480);
  }
  auto* form = new app::TMainForm(ui::Application);
  form->Show();
  User().Pump();
  HWND window = ui::win32::Handle(*form);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_NE(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), nullptr)
      << rect.left << "," << rect.top;
  EXPECT_EQ(rect.right - rect.left, 640);
  EXPECT_EQ(rect.bottom - rect.top, 480);
  form->Free();
}

struct Found {
  DWORD processId;
  HWND box = nullptr;
};

BOOL CALLBACK FindMessageBox(HWND window, LPARAM context) {
  auto& found = *reinterpret_cast<Found*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[64];
  GetClassNameW(window, name, 64);
  if (owner == found.processId && IsWindowVisible(window) && std::wstring(name) == L"#32770") {
    found.box = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK AppendText(HWND child, LPARAM context) {
  wchar_t text[512];
  const int length = GetWindowTextW(child, text, 512);
  reinterpret_cast<std::wstring*>(context)->append(text, length).append(L"\n");
  return TRUE;
}

TEST_F(WindowStateWin32, AStringLeftEndsTheProgramsStartWithTheErrorReport) {
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(app::ResolutionKey(), true));
    registry.WriteString("Left", "100");
  }
  testsupport::TempFolder folder;
  const std::wstring program = folder.Path() + L"Lumbrel.exe";
  ASSERT_TRUE(CopyFileW((testsupport::ExecutableFolder() + L"Lumbrel.exe").c_str(),
                        program.c_str(), FALSE));
  testsupport::ChildProcess child(program);
  ASSERT_TRUE(child.Started());

  Found found{child.Id()};
  const ULONGLONG deadline = GetTickCount64() + 20000;
  while (!found.box && GetTickCount64() < deadline) {
    EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&found));
    if (!found.box) Sleep(50);
  }
  ASSERT_NE(found.box, nullptr) << "no error report";
  wchar_t caption[64];
  GetWindowTextW(found.box, caption, 64);
  EXPECT_EQ(std::wstring(caption), L"Lumbrel 3.06");
  std::wstring texts;
  EnumChildWindows(found.box, AppendText, reinterpret_cast<LPARAM>(&texts));
  EXPECT_NE(texts.find(L"\"Left\""), std::wstring::npos) << text::Narrow(texts);
  EXPECT_EQ(testsupport::CountWindows(child.Id(), L"Lumbrel 3.06"), 1)
      << "the report alone: no main window";

  PostMessageW(found.box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(child.WaitForExit(10000), 0);
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(app::ResolutionKey()));
  EXPECT_EQ(registry.ReadString("Left"), "100") << "nothing saved over it";
}

}  // namespace
}  // namespace uitest
