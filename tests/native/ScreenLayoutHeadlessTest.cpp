// The screen service over a monitor layout that the headless backend stands
// in for the system's: a window that shows too little comes back on a monitor.
#include "UiDriver.h"
#include "ui/headless/Headless.h"

namespace uitest {
namespace {

class ScreenLayout : public UiTest {};

TEST_F(ScreenLayout, AWindowComesBackWithItsWholeTitleBarOnOneMonitorKeepingItsSize) {
  // A primary monitor with a taskbar below, a smaller one to its left.
  ui::headless::Current().SetScreenSize({1280, 1024});
  ui::headless::Current().SetMonitorWorkAreas({{0, 0, 1280, 994}, {-1024, 0, 0, 768}});
  ASSERT_EQ(ui::Screen->WorkAreas().size(), 2u);
  constexpr int kTitle = 23;

  struct Case {
    const char* what;
    ui::TRect bounds;
    ui::TRect expected;
  } cases[] = {
      {"on the left monitor", {-900, 100, -500, 400}, {-900, 100, -500, 400}},
      {"title bar on, the rest below", {1000, 900, 1200, 1200}, {1000, 900, 1200, 1200}},
      // A sliver on screen: moved only as far as the title bar needs.
      {"mostly off the left", {-1400, 100, -1000, 400}, {-1024, 100, -624, 400}},
      {"mostly off the right", {1270, 200, 1670, 500}, {880, 200, 1280, 500}},
      {"mostly off the top", {100, -290, 500, 10}, {100, 0, 500, 300}},
      {"mostly off the bottom", {100, 985, 500, 1285}, {100, 971, 500, 1271}},
      {"mostly below the left monitor", {-900, 760, -500, 1060}, {-900, 745, -500, 1045}},
      {"title bar across both monitors", {-200, 100, 200, 400}, {0, 100, 400, 400}},
      // Off every monitor: the whole window onto the nearest.
      {"far left", {-3000, 100, -2600, 400}, {-1024, 100, -624, 400}},
      {"below and right", {2000, 2000, 2400, 2300}, {880, 694, 1280, 994}},
      {"touching the right edge", {1280, 10, 1680, 310}, {880, 10, 1280, 310}},
      {"under the left monitor", {-900, 800, -500, 1100}, {-900, 468, -500, 768}},
      {"larger than the monitor", {5000, 0, 7000, 1500}, {0, 0, 2000, 1500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ui::TRect placed = ui::Screen->KeepOnScreen(c.bounds, kTitle);
    EXPECT_EQ(placed, c.expected);
    EXPECT_EQ(placed.Width(), c.bounds.Width());
    EXPECT_EQ(placed.Height(), c.bounds.Height());
  }
}

TEST_F(ScreenLayout, ASimulatedLayoutStandsInForTheBackendsUntilItEnds) {
  ui::headless::Current().SetScreenSize({1280, 1024});
  EXPECT_EQ(ui::Screen->WorkAreas(), (std::vector<ui::TRect>{{0, 0, 1280, 1024}}))
      << "without areas, one monitor as large as the screen";

  ui::Screen->SimulateLayout({800, 600}, {{0, 0, 800, 570}});
  EXPECT_EQ(ui::Screen->Width(), 800);
  EXPECT_EQ(ui::Screen->Height(), 600);
  EXPECT_EQ(ui::Screen->KeepOnScreen({900, 0, 1000, 100}, 20), (ui::TRect{700, 0, 800, 100}));

  ui::Screen->EndSimulation();
  EXPECT_EQ(ui::Screen->Width(), 1280);
  EXPECT_EQ(ui::Screen->KeepOnScreen({900, 0, 1000, 100}, 20), (ui::TRect{900, 0, 1000, 100}));
}

}  // namespace
}  // namespace uitest
