// The window state against the real monitors and the real program: a window
// saved off every screen comes back on one, a damaged value stops neither
// the start of Lumbrel.exe nor its editor, and a rectangle saved at another
// DPI comes back in the same pixels.
#include <windows.h>

#include <functional>
#include <string>

#include "ProgramTitle.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "TestSupport.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "core/RegistryKeys.h"
#include "forms/WindowState.h"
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

  const ui::TRect placed = ui::Screen->KeepOnScreen({-6000, -6000, -5400, -5600}, 30);
  EXPECT_EQ(placed.Width(), 600);
  EXPECT_EQ(placed.Height(), 400);
  const RECT rect{placed.Left, placed.Top, placed.Right, placed.Bottom};
  EXPECT_NE(MonitorFromRect(&rect, MONITOR_DEFAULTTONULL), nullptr);
}

TEST_F(WindowStateWin32, AMainWindowSavedOffEveryScreenShowsOnOne) {
  testsupport::TempFolder folder;
  app::ScopedEnvironment environment(
      app::ProgramEnvironment{folder.Path(), [] { return FactoryDatabaseBytes(); }});
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
    registry.WriteBool("SaveWindowPosition", true);
    ASSERT_TRUE(registry.OpenKey(forms::ResolutionKey(), true));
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

struct BoxSearch {
  DWORD processId;
  HWND box = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<BoxSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[64];
  GetClassNameW(window, name, 64);
  if (owner != search.processId || !IsWindowVisible(window) || std::wstring(name) != L"#32770") {
    return TRUE;
  }
  search.box = window;
  return FALSE;
}

// A visible dialog box of the process: the error report or any other message.
HWND FindMessageBox(DWORD processId) {
  BoxSearch search{processId};
  EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
  return search.box;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(50);
  }
  return true;
}

// Lumbrel.exe from a folder of its own, as a user starts it.
struct Program {
  Program() {
    program = text::Widen(folder.Path()) + L"Lumbrel.exe";
    copied = CopyFileW((testsupport::ExecutableFolder() + L"Lumbrel.exe").c_str(), program.c_str(),
                       FALSE);
  }
  testsupport::TempFolder folder;
  std::wstring program;
  bool copied;
};

const std::wstring kCaption = testsupport::WideTitle();

// What a hand or another program may leave in the window state: a value of
// the main window's and one of the editor's stored as text. The program
// starts, F4 opens the editor, and each window writes its value anew.
TEST_F(WindowStateWin32, StringValuesInTheStateStopNeitherTheStartNorTheEditor) {
  const std::string editorKey = forms::ResolutionKey() + "\\OptionsForm";
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
    registry.WriteBool("SaveWindowPosition", true);
    for (const std::string& key : {forms::ResolutionKey(), editorKey}) {
      ASSERT_TRUE(registry.OpenKey(key, true));
      registry.WriteString("Left", "100");
    }
  }
  Program lumbrel;
  ASSERT_TRUE(lumbrel.copied);
  testsupport::ChildProcess child(lumbrel.program);
  ASSERT_TRUE(child.Started());
  HWND mainWindow = testsupport::WaitForWindow(child.Id(), testsupport::WideMainTitle(), 20000);
  ASSERT_NE(mainWindow, nullptr) << "no main window";
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(mainWindow) != FALSE; }, 10000));
  EXPECT_EQ(FindMessageBox(child.Id()), nullptr) << "an error report at start";

  PostMessageW(mainWindow, WM_KEYDOWN, VK_F4, 0);
  HWND editor = testsupport::WaitForWindow(child.Id(), kCaption + L" : Редактор настроек", 10000);
  ASSERT_NE(editor, nullptr) << "F4 opened no editor";
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(editor) != FALSE; }, 10000));
  EXPECT_EQ(FindMessageBox(child.Id()), nullptr) << "an error report with the editor";
  EXPECT_TRUE(child.Running());

  PostMessageW(editor, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(mainWindow) != FALSE; }, 10000))
      << "the main window did not come back";
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(editorKey));
    EXPECT_NO_THROW(registry.ReadInteger("Left")) << "the editor wrote its Left anew";
  }
  PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.WaitForExit(10000), 0);
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(forms::ResolutionKey()));
  EXPECT_NO_THROW(registry.ReadInteger("Left")) << "closing wrote the main window's Left anew";
}

// The system's DPI for the processes started while it lives, kept where
// Wine and Windows read it; the value before comes back afterwards.
class ScopedSystemDpi {
 public:
  explicit ScopedSystemDpi(int dpi) {
    platform::TRegistry registry;
    if (!registry.OpenKey(kKey, true)) return;
    had_ = registry.ValueExists(kValue);
    if (had_) previous_ = registry.ReadInteger(kValue);
    registry.WriteInteger(kValue, dpi);
  }
  ~ScopedSystemDpi() {
    platform::TRegistry registry;
    if (!registry.OpenKey(kKey, false)) return;
    if (had_) {
      registry.WriteInteger(kValue, previous_);
    } else {
      (void)registry.DeleteValue(kValue);  // a destructor has no one to tell
    }
  }

 private:
  static constexpr const char* kKey = "Control Panel\\Desktop";
  static constexpr const char* kValue = "LogPixels";
  bool had_ = false;
  int previous_ = 0;
};

TEST_F(WindowStateWin32, AMainWindowSavedAt144DpiComesBackInTheSamePixels) {
  ScopedSystemDpi dpi(144);
  // Pixels that no size in 96-DPI pixels gives at 144 DPI.
  const RECT saved{140, 90, 140 + 640, 90 + 481};
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
    registry.WriteBool("SaveWindowPosition", true);
    ASSERT_TRUE(registry.OpenKey(forms::ResolutionKey(), true));
    registry.WriteInteger("Left", saved.left);
    registry.WriteInteger("Top", saved.top);
    registry.WriteInteger("Width", saved.right - saved.left);
    registry.WriteInteger("Height", saved.bottom - saved.top);
  }
  Program lumbrel;
  ASSERT_TRUE(lumbrel.copied);
  testsupport::ChildProcess child(lumbrel.program);
  ASSERT_TRUE(child.Started());
  HWND mainWindow = testsupport::WaitForWindow(child.Id(), testsupport::WideMainTitle(), 20000);
  ASSERT_NE(mainWindow, nullptr) << "no main window";
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(mainWindow) != FALSE; }, 10000));
  // The frame tree, 181 pixels wide at 96 DPI, tells the DPI the program got.
  HWND tree = FindWindowExW(mainWindow, nullptr, L"SysTreeView32", nullptr);
  RECT treeRect{};
  ASSERT_TRUE(GetWindowRect(tree, &treeRect));
  ASSERT_EQ(treeRect.right - treeRect.left, 272) << "the program does not run at 144 DPI";
  RECT shown{};
  GetWindowRect(mainWindow, &shown);
  EXPECT_EQ(shown.left, saved.left);
  EXPECT_EQ(shown.top, saved.top);
  EXPECT_EQ(shown.right, saved.right);
  EXPECT_EQ(shown.bottom, saved.bottom);

  PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.WaitForExit(10000), 0);
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(forms::ResolutionKey()));
  EXPECT_EQ(registry.ReadInteger("Left"), saved.left);
  EXPECT_EQ(registry.ReadInteger("Top"), saved.top);
  EXPECT_EQ(registry.ReadInteger("Width"), saved.right - saved.left);
  EXPECT_EQ(registry.ReadInteger("Height"), saved.bottom - saved.top);
}

}  // namespace
}  // namespace uitest
