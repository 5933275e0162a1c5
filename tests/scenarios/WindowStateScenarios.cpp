// The main window's state in the registry of the current user and the
// interface options dialog that decides what of it comes back at start.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "TestEnvironment.h"
#include "UiDriver.h"
#include "app/InterfaceOptions.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "core/RegistryKeys.h"
#include "forms/WindowState.h"
#include "platform/Registry.h"

namespace uitest {
namespace {

struct Rect {
  int left, top, width, height;
};

class WindowStateTest : public ProgramTest {
 protected:
  app::TMainForm& Start() {
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Pump();
    return *form_;
  }
  // Destroying the window saves its state.
  void Stop() {
    if (form_) form_->Free();
    form_ = nullptr;
  }
  void Restart() {
    Stop();
    Start();
  }

  static void SetOption(const char* name, bool on) {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
    registry.WriteBool(name, on);
  }
  static void SaveRect(const Rect& r) {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(forms::ResolutionKey(), true));
    registry.WriteInteger("Left", r.left);
    registry.WriteInteger("Top", r.top);
    registry.WriteInteger("Width", r.width);
    registry.WriteInteger("Height", r.height);
  }
  static std::optional<int> Value(const std::string& key, const char* name) {
    platform::TRegistry registry;
    if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(name)) return std::nullopt;
    return registry.ReadInteger(name);
  }
  static std::optional<int> Stored(const char* name) { return Value(core::kProgramKey, name); }

  Rect WindowRect() const { return {form_->Left(), form_->Top(), form_->Width(), form_->Height()}; }
  int ExpandedNodes() const {
    int expanded = 0;
    for (auto* node = form_->tvList->Items().GetFirstNode(); node; node = node->GetNext()) {
      if (node->Expanded()) ++expanded;
    }
    return expanded;
  }
  int ParentNodes() const {
    int parents = 0;
    for (auto* node = form_->tvList->Items().GetFirstNode(); node; node = node->GetNext()) {
      if (node->HasChildren()) ++parents;
    }
    return parents;
  }

  // The options dialog, F5 in the main window; `user` ends it.
  void InOptions(std::function<void(app::TInterfaceOptions&)> user) {
    bool shown = false;
    User().AnswerNextModal([&](ui::TForm& form) {
      auto* dialog = dynamic_cast<app::TInterfaceOptions*>(&form);
      ASSERT_NE(dialog, nullptr);
      shown = true;
      user(*dialog);
    });
    User().PressKey(*form_, ui::vkF5);
    EXPECT_TRUE(shown) << "F5 shows the interface options";
  }
};

TEST_F(WindowStateTest, FirstStartHasTheDesignSizeAndClosingWritesTheWholeState) {
  ui::Screen->SimulateLayout({1024, 768});
  Start();
  EXPECT_EQ(form_->ClientWidth(), 498);
  EXPECT_EQ(form_->ClientHeight(), 356);
  EXPECT_EQ(form_->tvList->Selected(), nullptr);
  EXPECT_EQ(form_->CurrentFrame(), nullptr);
  EXPECT_EQ(ExpandedNodes(), 0);
  EXPECT_FALSE(Stored("SaveWindowPosition")) << "options are written by their dialog only";
  EXPECT_FALSE(platform::TRegistry().OpenKeyReadOnly(core::kProgramKey)) << "a start only reads";

  const Rect shown = WindowRect();
  const int splitter = form_->tvList->Width();
  Stop();

  const std::string key = std::string(core::kProgramKey) + "\\1024 x 768";
  EXPECT_EQ(Value(key, "Left"), shown.left);
  EXPECT_EQ(Value(key, "Top"), shown.top);
  EXPECT_EQ(Value(key, "Width"), shown.width);
  EXPECT_EQ(Value(key, "Height"), shown.height);
  EXPECT_EQ(Value(key, "Splitter"), splitter);
  EXPECT_EQ(Stored("Selected"), 0);
}

// A user who may only read the program's key still gets the window back, so
// reading the state must not create the keys it reads.
TEST_F(WindowStateTest, RestoringCreatesNoKeyAndSavingCreatesThePlace) {
  ui::Screen->SimulateLayout({1024, 768});
  const std::string place = forms::ResolutionKey() + "\\Probe";
  auto* form = new ui::TForm(ui::Application);
  form->SetBounds(10, 20, 300, 200);
  forms::RestoreWindowPlace(*form, {.subkey = "Probe"});
  platform::TRegistry registry;
  EXPECT_FALSE(registry.OpenKeyReadOnly(core::kProgramKey));
  forms::SaveWindowPlace(*form, {.subkey = "Probe"});
  EXPECT_EQ(Value(place, "Width"), form->ScreenBounds().Width());
  form->Free();
}

TEST_F(WindowStateTest, TheSavedIndexCountsCollapsedNodesAndSelectsOnlyWhenAsked) {
  // Factory tree order: 0 "О программе", 1 "Автозапуск", 2 "Удаление программ",
  // 3 "Проводник", 4 its child "Меню "Пуск"", 5 its child "Desktop", 6 "Active Desktop".
  struct Case {
    bool saveSelected;
    bool damaged;  // Selected stored as a string
    int index;
    const char* expected;  // null: nothing selected
  } cases[] = {
      {true, false, 5, "Desktop"},
      {true, false, 6, "Active Desktop"},
      {true, false, 0, "О программе"},
      {false, false, 5, nullptr},
      {true, false, 21, nullptr},
      {true, false, -1, nullptr},
      // A damaged index reads as 0, the first node.
      {true, true, 5, "О программе"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "index " << c.index << " save " << c.saveSelected << " damaged " << c.damaged);
    SetOption("SaveSelectedFrame", c.saveSelected);
    {
      platform::TRegistry registry;
      ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
      if (c.damaged) {
        registry.WriteString("Selected", "5");
      } else {
        registry.WriteInteger("Selected", c.index);
      }
    }
    Start();
    ui::TTreeNode* selected = form_->tvList->Selected();
    if (c.expected) {
      ASSERT_NE(selected, nullptr);
      EXPECT_EQ(selected->Text(), c.expected);
      EXPECT_EQ(form_->Caption(), testsupport::Caption(c.expected));
    } else {
      EXPECT_EQ(selected, nullptr);
    }
    EXPECT_TRUE(User().MessageBoxesSeen().empty()) << "a bad index is no error";
    Stop();
  }
}

TEST_F(WindowStateTest, TheSelectedNodeIsSavedByItsIndexAmongAllNodes) {
  Start();
  // A child of a collapsed branch: its index counts the hidden nodes above it.
  ui::TTreeNode* node = form_->tvList->Items().Item(6);
  ASSERT_EQ(node->Text(), "Active Desktop");
  form_->tvList->FullCollapse();
  form_->tvList->SetSelected(node);
  User().Pump();
  Stop();
  EXPECT_EQ(Stored("Selected"), 6);

  SetOption("SaveSelectedFrame", true);
  Start();
  ASSERT_NE(form_->tvList->Selected(), nullptr);
  EXPECT_EQ(form_->tvList->Selected()->Text(), "Active Desktop");
}

TEST_F(WindowStateTest, TheDialogShowsTheStoredOptionsStackedByTag) {
  SetOption("SaveWindowPosition", true);
  SetOption("FullExpand", false);
  Start();
  InOptions([&](app::TInterfaceOptions& dialog) {
    EXPECT_EQ(dialog.Caption(), testsupport::Caption("настройки интерфейса"));
    EXPECT_TRUE(dialog.cbSavePos->Checked());
    EXPECT_FALSE(dialog.cbSaveSelFrame->Checked()) << "an absent value is off";
    EXPECT_FALSE(dialog.cbFullExpand->Checked());
    EXPECT_EQ(dialog.cbSavePos->Top(), 8);
    EXPECT_EQ(dialog.cbSaveSelFrame->Top(), 29);
    EXPECT_EQ(dialog.cbFullExpand->Top(), 50);
    EXPECT_EQ(dialog.bbOk->Top(), 89);
    EXPECT_EQ(dialog.ClientHeight(), 118);
    for (ui::TCheckBox* box : {dialog.cbSavePos, dialog.cbSaveSelFrame, dialog.cbFullExpand}) {
      EXPECT_EQ(box->Left(), 2);
      EXPECT_EQ(box->Width(), dialog.ClientWidth() - 4);
    }
    EXPECT_LE(dialog.bbOk->BoundsRect().Right, dialog.ClientWidth());
    // LUMBREL_GALLERY_SECONDS keeps it up for a screenshot.
    if (const char* seconds = std::getenv("LUMBREL_GALLERY_SECONDS")) {
      User().Wait(std::atoi(seconds) * 1000);
    }
    const ui::TRect ok = dialog.bbOk->BoundsRect();
    User().ResizeByUser(dialog, 400, 118);
    EXPECT_EQ(dialog.cbFullExpand->Width(), 396) << "the boxes follow the width";
    EXPECT_EQ(dialog.bbOk->BoundsRect(), ok) << "the button keeps its place";
    User().Click(*dialog.bbOk);
  });
}

TEST_F(WindowStateTest, TheOptionsAreWrittenHoweverTheDialogCloses) {
  enum How { kOk, kEscape, kSystemMenu };
  for (How how : {kOk, kEscape, kSystemMenu}) {
    SCOPED_TRACE(testing::Message() << "closed by " << how);
    SetOption("SaveWindowPosition", true);
    SetOption("SaveSelectedFrame", false);
    SetOption("FullExpand", false);
    Start();
    InOptions([&](app::TInterfaceOptions& dialog) {
      User().Click(*dialog.cbSavePos);
      User().Click(*dialog.cbSaveSelFrame);
      if (how == kOk) User().Click(*dialog.bbOk);
      if (how == kEscape) User().PressKey(dialog, ui::vkEscape);
      if (how == kSystemMenu) User().CloseByUser(dialog);
    });
    EXPECT_EQ(Stored("SaveWindowPosition"), 0);
    EXPECT_EQ(Stored("SaveSelectedFrame"), 1);
    EXPECT_EQ(Stored("FullExpand"), 0);
    EXPECT_TRUE(form_->Visible()) << "Esc in the dialog does not close the main window";
    Stop();
  }
}

TEST_F(WindowStateTest, FullExpandActsAtTheNextStartNotWhenTheDialogCloses) {
  Start();
  ASSERT_GT(ParentNodes(), 0);
  InOptions([&](app::TInterfaceOptions& dialog) {
    User().Click(*dialog.cbFullExpand);
    User().Click(*dialog.bbOk);
  });
  EXPECT_EQ(Stored("FullExpand"), 1);
  EXPECT_TRUE(form_->FullExpandOption()) << "the mirror follows the dialog";
  EXPECT_EQ(ExpandedNodes(), 0) << "the tree stays as it is";

  Restart();
  EXPECT_EQ(ExpandedNodes(), ParentNodes());
}

TEST_F(WindowStateTest, EachResolutionKeepsItsOwnRectangle) {
  SetOption("SaveWindowPosition", true);
  const Rect large{100, 80, 620, 450};
  const Rect small{30, 20, 560, 420};

  ui::Screen->SimulateLayout({1024, 768});
  Start();
  const Rect design = WindowRect();
  form_->SetBounds(large.left, large.top, large.width, large.height);
  form_->tvList->SetWidth(240);
  User().Pump();
  Stop();

  ui::Screen->SimulateLayout({800, 600});
  Start();
  EXPECT_EQ(WindowRect().width, design.width) << "nothing saved here: the design size";
  EXPECT_EQ(WindowRect().height, design.height);
  EXPECT_EQ(form_->tvList->Width(), 181);
  form_->SetBounds(small.left, small.top, small.width, small.height);
  User().Pump();
  Stop();

  for (auto [size, rect, splitter] : {std::tuple{ui::TSize{1024, 768}, large, 240},
                                      std::tuple{ui::TSize{800, 600}, small, 181}}) {
    SCOPED_TRACE(testing::Message() << size.Width << " x " << size.Height);
    ui::Screen->SimulateLayout(size);
    Start();
    const Rect restored = WindowRect();
    EXPECT_EQ(restored.left, rect.left);
    EXPECT_EQ(restored.top, rect.top);
    EXPECT_EQ(restored.width, rect.width);
    EXPECT_EQ(restored.height, rect.height);
    EXPECT_EQ(form_->tvList->Width(), splitter);
    Stop();
  }
}

TEST_F(WindowStateTest, WithoutTheOptionTheSavedRectangleIsIgnored) {
  ui::Screen->SimulateLayout({1024, 768});
  SaveRect({100, 80, 620, 450});
  Start();
  EXPECT_EQ(form_->ClientWidth(), 498);
  EXPECT_EQ(form_->ClientHeight(), 356);
}

TEST_F(WindowStateTest, ARectangleThatShowsTooLittleComesBackWithItsTitleBarOnScreen) {
  SetOption("SaveWindowPosition", true);
  ui::Screen->SimulateLayout({1024, 768}, {{0, 0, 1024, 740}});
  struct Case {
    const char* what;
    Rect saved;
    int left, top;
  } cases[] = {
      // Saved beside a second monitor that is gone now.
      {"off every screen", {1500, 100, 600, 400}, 1024 - 600, 100},
      {"a sliver on the right", {1000, 300, 600, 400}, 1024 - 600, 300},
      {"a sliver at the top", {200, -390, 600, 400}, 200, 0},
      {"the title bar on screen, the rest below", {300, 600, 600, 400}, 300, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveRect(c.saved);
    Start();
    EXPECT_EQ(form_->Left(), c.left);
    EXPECT_EQ(form_->Top(), c.top);
    EXPECT_EQ(form_->Width(), c.saved.width);
    EXPECT_EQ(form_->Height(), c.saved.height);
    Stop();
  }
}

// A value of the main window's state stored with another type than the
// program writes reads as absent: the start goes on with the default, and
// what saves the value next writes it as an integer.
TEST_F(WindowStateTest, AValueOfTheWrongTypeReadsAsAbsentAndIsWrittenAnew) {
  using Box = ui::TCheckBox* app::TInterfaceOptions::*;
  struct Case {
    bool inResolutionKey;
    const char* name;
    std::function<void()> expectDefault;
    Box option;  // written by the options dialog; null: by closing the window
  } cases[] = {
      {false, "SaveWindowPosition", [this] { EXPECT_EQ(form_->ClientWidth(), 498); },
       &app::TInterfaceOptions::cbSavePos},
      {false, "SaveSelectedFrame", [this] { EXPECT_EQ(form_->tvList->Selected(), nullptr); },
       &app::TInterfaceOptions::cbSaveSelFrame},
      {false, "FullExpand", [this] { EXPECT_LT(ExpandedNodes(), ParentNodes()); },
       &app::TInterfaceOptions::cbFullExpand},
      {false, "Selected",
       [this] {
         ASSERT_NE(form_->tvList->Selected(), nullptr);
         EXPECT_EQ(form_->tvList->Selected()->AbsoluteIndex(), 0);
       },
       nullptr},
      {true, "Left", [this] { EXPECT_NE(form_->Left(), 100); }, nullptr},
      {true, "Top", [this] { EXPECT_NE(form_->Top(), 80); }, nullptr},
      {true, "Width", [this] { EXPECT_EQ(form_->ClientWidth(), 498); }, nullptr},
      {true, "Height", [this] { EXPECT_EQ(form_->ClientHeight(), 356); }, nullptr},
      {true, "Splitter", [this] { EXPECT_EQ(form_->tvList->Width(), 181); }, nullptr},
  };
  ui::Screen->SimulateLayout({1024, 768});
  const std::uint8_t bytes[] = {1, 0, 0, 0};
  for (const bool binary : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (binary ? " as REG_BINARY" : " as REG_SZ"));
      SetOption("SaveWindowPosition", true);
      SetOption("SaveSelectedFrame", true);
      SetOption("FullExpand", true);
      {
        platform::TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
        registry.WriteInteger("Selected", 5);
      }
      SaveRect({100, 80, 620, 450});
      const std::string key = c.inResolutionKey ? forms::ResolutionKey() : core::kProgramKey;
      {
        platform::TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(forms::ResolutionKey(), true));
        registry.WriteInteger("Splitter", 240);
        ASSERT_TRUE(registry.OpenKey(key, true));
        if (binary) {
          registry.WriteBinaryData(c.name, bytes);
        } else {
          registry.WriteString(c.name, "100");
        }
      }

      Start();
      EXPECT_TRUE(User().MessageBoxesSeen().empty()) << "no error report";
      EXPECT_TRUE(form_->Visible());
      c.expectDefault();
      if (c.option) {
        InOptions([&](app::TInterfaceOptions& dialog) {
          EXPECT_FALSE((dialog.*c.option)->Checked());
          User().Click(*dialog.bbOk);
        });
        EXPECT_EQ(Value(key, c.name), 0);
        Stop();
      } else {
        const int left = form_->Left(), top = form_->Top();
        const int width = form_->Width(), height = form_->Height();
        const int splitter = form_->tvList->Width();
        Stop();
        const std::map<std::string, int> shown = {{"Selected", 0},    {"Left", left},
                                                  {"Top", top},       {"Width", width},
                                                  {"Height", height}, {"Splitter", splitter}};
        EXPECT_EQ(Value(key, c.name), shown.at(c.name));
      }
    }
  }
}

TEST_F(WindowStateTest, AStartEndedByAWrongPasswordLeavesTheStoredStateAlone) {
  SaveRect({100, 80, 620, 450});
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
    registry.WriteInteger("Selected", 7);
  }
  app::ScopedEnvironment refused(app::ProgramEnvironment{
      folder_.Path(), [] { return FactoryDatabaseBytes(); }, [] { return false; }});
  auto* form = new app::TMainForm(ui::Application);
  EXPECT_TRUE(ui::Application->Terminated());
  EXPECT_FALSE(form->WindowStateRestored());
  form->Free();

  EXPECT_EQ(Stored("Selected"), 7);
  EXPECT_EQ(Value(forms::ResolutionKey(), "Left"), 100);
  EXPECT_EQ(Value(forms::ResolutionKey(), "Width"), 620);
}

}  // namespace
}  // namespace uitest
