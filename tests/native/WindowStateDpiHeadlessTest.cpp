// The window rectangles at a DPI other than 96, on the headless backend's
// screen model: stored in screen pixels, the size as the place, and
// restored to the same pixels.
#include <functional>
#include <memory>
#include <string>

#include "TestEnvironment.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "core/RegistryKeys.h"
#include "database/DIniFile.h"
#include "editor/EditItemForm.h"
#include "editor/SettingsForm.h"
#include "forms/WindowState.h"
#include "platform/Registry.h"
#include "ui/headless/Headless.h"

namespace uitest {
namespace {

class WindowStateDpi : public UiTest {
 protected:
  SavedProgramKey savedKey_;
  testsupport::TempFolder folder_;
};

TEST_F(WindowStateDpi, ARectangleSavedAt144DpiComesBackInTheSamePixels) {
  ui::headless::Current().SetPixelsPerInch(144);
  app::ScopedEnvironment environment(
      app::ProgramEnvironment{folder_.Path(), [] { return FactoryDatabaseBytes(); }});
  database::TDIniFile document(folder_.Path() + "Items.ini");
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
    registry.WriteBool("SaveWindowPosition", true);
  }
  // Sizes that no size in 96-DPI pixels gives at 144 DPI.
  const ui::TRect onScreen{150, 90, 150 + 640, 90 + 481};
  const ui::TRect offRight{1200, 90, 1200 + 640, 90 + 481};
  const ui::TRect movedIn{1280 - 640, 90, 1280, 90 + 481};
  struct Case {
    const char* what;
    const char* subKey;
    std::function<ui::TForm*()> open;
    ui::TRect saved, shown;
  } cases[] = {
      {"main window", "", [] { return new app::TMainForm(ui::Application); }, onScreen, onScreen},
      {"main window mostly off the right", "", [] { return new app::TMainForm(ui::Application); },
       offRight, movedIn},
      {"database editor", "\\OptionsForm",
       [] { return new editor::TSettingsForm(ui::Application, "x.ini"); }, onScreen, onScreen},
      {"item editor", "\\EditItemForm",
       [&] { return new editor::TEditItemForm(ui::Application, "0001", document); }, onScreen,
       onScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string key = forms::ResolutionKey() + c.subKey;
    {
      platform::TRegistry registry;
      ASSERT_TRUE(registry.OpenKey(key, true));
      registry.WriteInteger("Left", c.saved.Left);
      registry.WriteInteger("Top", c.saved.Top);
      registry.WriteInteger("Width", c.saved.Width());
      registry.WriteInteger("Height", c.saved.Height());
    }
    ui::TForm* form = c.open();
    form->Show();
    User().Pump();
    EXPECT_EQ(form->ScreenBounds(), c.shown);
    EXPECT_EQ(form->Width(), 427) << "in 96-DPI pixels, as near as they come";
    EXPECT_EQ(form->Height(), 321);
    form->Free();

    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(key));
    EXPECT_EQ(registry.ReadInteger("Left"), c.shown.Left);
    EXPECT_EQ(registry.ReadInteger("Top"), c.shown.Top);
    EXPECT_EQ(registry.ReadInteger("Width"), c.shown.Width());
    EXPECT_EQ(registry.ReadInteger("Height"), c.shown.Height());
  }
}

}  // namespace
}  // namespace uitest
