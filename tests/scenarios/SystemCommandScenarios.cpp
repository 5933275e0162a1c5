// The five buttons of the status strip, clicked as the user clicks them:
// each hands its one request to the shell, whatever frame is on show, and a
// refused request shows nothing. The shell only records: nobody is logged off.
#include <string>
#include <vector>

#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "platform/Shell.h"
#include "ui/SpeedButton.h"

namespace uitest {
namespace {

using Kind = platform::RecordingShell::Kind;
using Request = platform::RecordingShell::Request;

class SystemCommands : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Pump();
  }

  // The strip's button bound to `action`.
  ui::TSpeedButton* ButtonOf(ui::TAction* action) const {
    for (ui::TPanel* panel : {form_->Panel4, form_->Panel7}) {
      for (int i = 0; i < panel->ControlCount(); ++i) {
        auto* button = dynamic_cast<ui::TSpeedButton*>(panel->Controls(i));
        if (button && button->Action() == action) return button;
      }
    }
    ADD_FAILURE() << "no button for " << action->Name();
    return nullptr;
  }

  // Every button once, left to right as the strip shows them.
  void ClickEveryButton() {
    for (ui::TAction* action :
         {form_->ReLogOnAction, form_->QuickRestartAction, form_->RestartAction,
          form_->StartControlPanelAction, form_->StartRegistryAction}) {
      if (ui::TSpeedButton* button = ButtonOf(action)) User().Click(*button);
    }
  }

  std::vector<Request> Expected() const {
    void* const owner = form_->Peer()->NativeHandle();
    return {
        {Kind::LogOff, "", platform::ShowMode::Normal, nullptr},
        {Kind::StartCommandLine, "RUNDLL.EXE user.exe,ExitWindowsExec", platform::ShowMode::Normal,
         nullptr},
        {Kind::Restart, "", platform::ShowMode::Normal, nullptr},
        {Kind::Open, "Control", platform::ShowMode::Normal, owner},
        {Kind::Open, "Regedit", platform::ShowMode::Normal, owner},
    };
  }

  ui::TTreeNode* NodeTitled(const std::string& title) const {
    for (ui::TTreeNode* node = form_->tvList->Items().GetFirstNode(); node;
         node = node->GetNext()) {
      if (node->Text() == title) return node;
    }
    ADD_FAILURE() << "no node " << title;
    return nullptr;
  }

  platform::RecordingShell shell_;
  platform::ScopedShell scopedShell_{shell_};
};

TEST_F(SystemCommands, EachButtonMakesItsOneRequestWhateverFrameIsOnShow) {
  // None, an internal frame, an external frame of the factory database.
  for (const char* title : {"", "О программе", "Меню \"Пуск\""}) {
    SCOPED_TRACE(title);
    if (*title) User().ClickNode(*form_->tvList, *NodeTitled(title));
    ui::TFrame* const frame = form_->CurrentFrame();
    EXPECT_EQ(frame != nullptr, *title != '\0');
    const size_t before = shell_.Requests().size();
    ClickEveryButton();
    const std::vector<Request> made(shell_.Requests().begin() + static_cast<long>(before),
                                    shell_.Requests().end());
    EXPECT_EQ(made, Expected());
    EXPECT_EQ(form_->CurrentFrame(), frame) << "a command leaves the frame alone";
  }
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

TEST_F(SystemCommands, ARefusedRequestShowsNothingAndTheProgramGoesOn) {
  User().ClickNode(*form_->tvList, *NodeTitled("О программе"));
  shell_.SetSucceeds(false);
  ClickEveryButton();
  ClickEveryButton();
  EXPECT_EQ(shell_.Requests().size(), 10u);
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
  EXPECT_TRUE(form_->Visible());
  EXPECT_FALSE(ui::Application->Terminated());
  EXPECT_NE(form_->CurrentFrame(), nullptr);
  EXPECT_EQ(form_->Caption(), testsupport::Caption("О программе"));
}

}  // namespace
}  // namespace uitest
