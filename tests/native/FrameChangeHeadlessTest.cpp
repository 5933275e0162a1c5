// Selections that wait in the message queue while a frame is being built, as
// the keyboard's repeats of a held arrow key do: the headless backend hands
// them to the program whenever it lets the messages through.
#include <algorithm>
#include <functional>
#include <memory>

#include "FrameOnShow.h"
#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "PumpingFrame.h"
#include "TestEnvironment.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "frames/AboutFrame.h"
#include "frames/FrameCatalogue.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "ui/headless/Headless.h"

namespace uitest {
namespace {

namespace headless = ui::headless;

// Moves the tree's selection one node per step (+1 down, -1 up, stopping at
// either end), one step every other time the program processes messages.
class HeldArrowKeys {
 public:
  HeldArrowKeys(app::TMainForm& form, std::vector<int> steps)
      : form_(form), steps_(std::move(steps)) {
    for (ui::TTreeNode* node = form.tvList->Items().GetFirstNode(); node; node = node->GetNext()) {
      nodes_.push_back(node);
    }
    Queue();
  }
  bool Done() const { return next_ == steps_.size(); }
  // The most frames that the panel held at once, as each step was taken.
  int MostFrames() const { return mostFrames_; }

 private:
  void Queue() {
    headless::Current().QueueUserAction([this] { Deliver(); });
  }
  void Deliver() {
    waiting_ = !waiting_;
    if (waiting_) {
      Queue();
      return;
    }
    const int step = steps_[next_++];
    // The next repeat is on its way while this one is handled.
    if (!Done()) Queue();
    const auto at = std::find(nodes_.begin(), nodes_.end(), form_.tvList->Selected());
    const auto current = static_cast<int>(at - nodes_.begin());
    const int wanted = std::clamp(current + step, 0, static_cast<int>(nodes_.size()) - 1);
    if (wanted != current) form_.tvList->NativeNodeSelected(nodes_[static_cast<size_t>(wanted)]);
    mostFrames_ = std::max(mostFrames_, form_.MainPanel->ControlCount());
  }

  app::TMainForm& form_;
  std::vector<int> steps_;
  std::vector<ui::TTreeNode*> nodes_;
  size_t next_ = 0;
  bool waiting_ = false;
  int mostFrames_ = 0;
};

class FrameChangeTest : public ProgramTest {};

TEST_F(FrameChangeTest, SelectionsQueuedWhileAFrameIsBuiltLeaveOnlyTheLastOne) {
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  form_->tvList->FullExpand();
  User().Pump();

  // Down through the whole tree and on, then up to an external frame.
  std::vector<int> steps(40, +1);
  steps.insert(steps.end(), 4, -1);
  HeldArrowKeys keys(*form_, steps);
  form_->tvList->SetSelected(form_->tvList->Items().GetFirstNode());
  // The main loop delivers what the frame changes left waiting.
  for (int pass = 0; !keys.Done() && pass < 1000; ++pass) ui::Application->ProcessMessages();
  ASSERT_TRUE(keys.Done());
  User().Pump();

  EXPECT_LE(keys.MostFrames(), 1);
  ui::TTreeNode* selected = form_->tvList->Selected();
  ASSERT_NE(selected, nullptr);
  ASSERT_EQ(selected->Text(), "Доступ к настройкам");
  EXPECT_EQ(form_->Caption(), testsupport::Caption("Доступ к настройкам"));
  ASSERT_NE(form_->CurrentFrame(), nullptr);
  ASSERT_EQ(form_->MainPanel->ControlCount(), 1);
  EXPECT_EQ(form_->MainPanel->Controls(0), form_->CurrentFrame());
  ASSERT_NE(form_->CurrentIni(), nullptr);
  ExpectEachBoxWritesItsOwnValue(
      User(), *form_->CurrentIni(),
      form_->FrameList()[static_cast<size_t>(selected->ImageIndex())].Section,
      CheckBoxesWithin(*form_->MainPanel));
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

TEST_F(FrameChangeTest, ANodeSelectedWhileAFrameConstructorPumpsIsTheOneShown) {
  const ScopedPumpingFrame pumping;
  WriteMainDatabase(PumpingThenAboutDatabase());
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  User().Pump();
  ui::TTreeNode* pump = form_->tvList->Items().GetFirstNode();
  ui::TTreeNode* about = pump->GetNext();
  ASSERT_NE(about, nullptr);
  int builds = 0;
  bool selectedWhileBuilding = false;
  PumpingFrame::duringBuild = [&] {
    ++builds;
    headless::Current().QueueUserAction([&] {
      selectedWhileBuilding = builds == 1 && form_->CurrentFrame() == nullptr;
      form_->tvList->NativeNodeSelected(about);
    });
  };
  form_->tvList->NativeNodeSelected(pump);
  User().Pump();
  PumpingFrame::duringBuild = nullptr;

  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(selectedWhileBuilding);
  EXPECT_EQ(form_->tvList->Selected(), about);
  EXPECT_EQ(form_->Caption(), testsupport::Caption("о программе"));
  ASSERT_EQ(form_->MainPanel->ControlCount(), 1);
  EXPECT_EQ(form_->MainPanel->Controls(0), form_->CurrentFrame());
  EXPECT_NE(dynamic_cast<frames::TAboutFrame*>(form_->CurrentFrame()), nullptr);
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

}  // namespace
}  // namespace uitest
