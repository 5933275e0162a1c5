// The main window's state in the registry of the current user and the
// interface options dialog that decides what of it comes back at start.
#include <cstdlib>
#include <functional>
#include <optional>
#include <tuple>

#include "TestEnvironment.h"
#include "UiDriver.h"
#include "app/InterfaceOptions.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "app/RegistryKeys.h"
#include "platform/Registry.h"

namespace uitest {
namespace {

struct Rect {
  int left, top, width, height;
};

class WindowStateTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    environment_ = std::make_unique<app::ScopedEnvironment>(
        app::ProgramEnvironment{folder_.Path(), [] { return FactoryDatabaseBytes(); }});
  }
  void TearDown() override {
    Stop();
    environment_.reset();
    UiTest::TearDown();
  }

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
    ASSERT_TRUE(registry.OpenKey(app::kProgramKey, true));
    registry.WriteBool(name, on);
  }
  static void SaveRect(const Rect& r) {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(app::ResolutionKey(), true));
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
  static std::optional<int> Stored(const char* name) { return Value(app::kProgramKey, name); }

  Rect WindowRect() const {
    return {form_->Left(), form_->Top(), form_->Width(), form_->Height()};
  }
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

  SavedProgramKey savedKey_;
  ProgramFolder folder_;
  std::unique_ptr<app::ScopedEnvironment> environment_;
  app::TMainForm* form_ = nullptr;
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

  const Rect shown = WindowRect();
  const int splitter = form_->tvList->Width();
  Stop();

  const std::string key = std::string(app::kProgramKey) + "\\1024 x 768";
  EXPECT_EQ(Value(key, "Left"), shown.left);
  EXPECT_EQ(Value(key, "Top"), shown.top);
  EXPECT_EQ(Value(key, "Width"), shown.width);
  EXPECT_EQ(Value(key, "Height"), shown.height);
  EXPECT_EQ(Value(key, "Splitter"), splitter);
  EXPECT_EQ(Stored("Selected"), 0);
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
    SCOPED_TRACE(testing::Message() << "index " << c.index << " save " << c.saveSelected
                                    << " damaged " << c.damaged);
    SetOption("SaveSelectedFrame", c.saveSelected);
    {
      platform::TRegistry registry;
      ASSERT_TRUE(registry.OpenKey(app::kProgramKey, true));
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
      EXPECT_EQ(form_->Caption(), std::string("Lumbrel 3.06 : ") + c.expected);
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
    EXPECT_EQ(dialog.Caption(), "Lumbrel 3.06 : настройки интерфейса");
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

  for (auto [size, rect, splitter] :
       {std::tuple{ui::TSize{1024, 768}, large, 240}, std::tuple{ui::TSize{800, 600}, small, 181}}) {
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

TEST_F(WindowStateTest, ARectangleOffEveryScreenComesBackOnTheNearestSameSize) {
  SetOption("SaveWindowPosition", true);
  // Saved beside a second monitor that is gone now.
  ui::Screen->SimulateLayout({1024, 768}, {{0, 0, 1024, 740}});
  SaveRect({1500, 100, 600, 400});
  Start();
  EXPECT_EQ(form_->Left(), 1024 - 600);
  EXPECT_EQ(form_->Top(), 100);
  EXPECT_EQ(form_->Width(), 600);
  EXPECT_EQ(form_->Height(), 400);
  Stop();

  // Partly on the screen is left where it is.
  SaveRect({900, 600, 600, 400});
  Start();
  EXPECT_EQ(form_->Left(), 900);
  EXPECT_EQ(form_->Top(), 600);
}

// A value of the wrong type ends the start with the error report, and the
// stored state stays as it was; a damaged Selected only loses the selection.
TEST_F(WindowStateTest, AValueOfTheWrongTypeEndsTheStartWithTheErrorReport) {
  struct Case {
    bool inResolutionKey;
    const char* name;
  } cases[] = {{true, "Left"}, {true, "Splitter"}, {false, "SaveWindowPosition"},
               {false, "FullExpand"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      platform::TRegistry registry;
      ASSERT_TRUE(registry.OpenKey(c.inResolutionKey ? app::ResolutionKey() : app::kProgramKey,
                                   true));
      registry.WriteString(c.name, "100");
    }
    User().AnswerNextMessageBox(ui::idOk);
    const size_t before = User().MessageBoxesSeen().size();
    try {
      new app::TMainForm(ui::Application);
      ADD_FAILURE() << "the start went on";
    } catch (...) {
      // As the program's entry reports it.
      ui::Application->HandleException(std::current_exception());
    }
    const auto seen = User().MessageBoxesSeen();
    ASSERT_EQ(seen.size(), before + 1);
    EXPECT_EQ(seen.back().caption, "Lumbrel 3.06");
    EXPECT_NE(seen.back().text.find(c.name), std::string::npos) << seen.back().text;

    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(c.inResolutionKey ? app::ResolutionKey() : app::kProgramKey,
                                 false));
    EXPECT_EQ(registry.ReadString(c.name), "100") << "nothing was saved over it";
    registry.DeleteValue(c.name);
    EXPECT_FALSE(Stored("Selected"));
  }
}

TEST_F(WindowStateTest, AStartEndedByAWrongPasswordLeavesTheStoredStateAlone) {
  SaveRect({100, 80, 620, 450});
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(app::kProgramKey, true));
    registry.WriteInteger("Selected", 7);
  }
  app::ScopedEnvironment refused(app::ProgramEnvironment{
      folder_.Path(), [] { return FactoryDatabaseBytes(); }, [] { return false; }});
  auto* form = new app::TMainForm(ui::Application);
  EXPECT_TRUE(ui::Application->Terminated());
  EXPECT_FALSE(form->WindowStateRestored());
  form->Free();

  EXPECT_EQ(Stored("Selected"), 7);
  EXPECT_EQ(Value(app::ResolutionKey(), "Left"), 100);
  EXPECT_EQ(Value(app::ResolutionKey(), "Width"), 620);
}

}  // namespace
}  // namespace uitest
