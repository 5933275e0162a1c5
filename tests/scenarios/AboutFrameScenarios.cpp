// The about frame: its blinking label and its two links.
#include "ProgramTitle.h"
#include "UiDriver.h"
#include "frames/AboutFrame.h"
#include "platform/Shell.h"

namespace uitest {
namespace {

class AboutFrameTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form_ = NewForm(294, 237);
    frame_ = new frames::TAboutFrame(form_);
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Pump();
  }
  ui::TForm* form_ = nullptr;
  frames::TAboutFrame* frame_ = nullptr;
};

// Checked half-way between ticks, so timer jitter on a real system cannot
// make the test read the label at the moment it changes.
TEST_F(AboutFrameTest, FreeWareBlinksWithAPeriodOfOneSecond) {
  EXPECT_EQ(frame_->lbFreeWare->Caption(), "FreeWare");
  User().Wait(250);
  EXPECT_EQ(frame_->lbFreeWare->Caption(), "FreeWare");
  User().Wait(500);
  EXPECT_EQ(frame_->lbFreeWare->Caption(), "");
  User().Wait(500);
  EXPECT_EQ(frame_->lbFreeWare->Caption(), "FreeWare");
}

TEST_F(AboutFrameTest, LinksOpenTheirFixedAddresses) {
  platform::RecordingShell shell;
  platform::ScopedShell scoped(shell);
  // Whatever the caption says, the web link opens its own address.
  frame_->Label7->SetCaption("elsewhere.example.com");

  User().Click(*frame_->Label5);
  User().Click(*frame_->Label7);

  // Owned by the window that shows the links (no handle on the headless backend).
  void* const owner = form_->Peer()->NativeHandle();
  using Request = platform::RecordingShell::Request;
  const std::vector<Request> expected = {
      {platform::RecordingShell::Kind::Open,
       "mailto:Lumbrel <support@example.org>?Subject=" + testsupport::Title(),
       platform::ShowMode::Normal, owner},
      {platform::RecordingShell::Kind::Open, "http://lumbrel.example.org/",
       platform::ShowMode::Maximized, owner},
  };
  EXPECT_EQ(shell.Requests(), expected);
}

TEST_F(AboutFrameTest, LinksLookLikeLinks) {
  for (const ui::TLabel* link : {frame_->Label5, frame_->Label7}) {
    EXPECT_EQ(link->Font().Color(), ui::clBlue);
    EXPECT_TRUE(link->Font().Underline());
    EXPECT_EQ(link->Cursor(), ui::crHandPoint);
  }
}

}  // namespace
}  // namespace uitest
