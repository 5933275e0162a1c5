// The portable model's ownership and the headless backend's own promises:
// an exact clock and a clear failure instead of a hang.
#include "ProgramTitle.h"
#include "UiDriver.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"
#include "ui/headless/Headless.h"

namespace headless = ui::headless;

namespace uitest {
namespace {

class Headless : public UiTest {};

TEST_F(Headless, OwnedComponentsDieWithTheirOwnerAndAFreedControlLeavesItsParent) {
  ui::TForm* form = NewForm();
  auto* panel = new ui::TPanel(form);
  panel->SetName("MainPanel");
  panel->SetParent(form);
  auto* frame = new ui::TFrame(panel);
  frame->SetParent(panel);
  auto* check = new ui::TCheckBox(frame);
  check->SetParent(frame);
  auto* timer = new ui::TTimer(frame);
  int ticks = 0;
  timer->OnTimer = [&](ui::TObject*) { ++ticks; };
  EXPECT_EQ(form->FindComponent("mainpanel"), panel);
  EXPECT_EQ(panel->ControlCount(), 1);
  form->Show();
  check->SetFocus();
  EXPECT_EQ(form->ActiveControl(), check);
  frame->Free();
  EXPECT_EQ(panel->ControlCount(), 0);
  EXPECT_EQ(panel->ComponentCount(), 0);
  EXPECT_EQ(form->ActiveControl(), nullptr);
  headless::Current().AdvanceClock(5000);
  EXPECT_EQ(ticks, 0);
}

TEST_F(Headless, TheVirtualClockFiresTimersInTimeOrder) {
  std::vector<std::string> order;
  auto* fast = new ui::TTimer(ui::Application);
  fast->SetInterval(100);
  fast->OnTimer = [&](ui::TObject*) { order.push_back("fast"); };
  auto* once = new ui::TTimer(ui::Application);
  once->SetInterval(250);
  once->OnTimer = [&](ui::TObject*) {
    order.push_back("once");
    once->SetEnabled(false);
  };
  headless::Current().AdvanceClock(350);
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "fast", "once", "fast"}));
  EXPECT_EQ(headless::Current().Now(), 350);
}

TEST_F(Headless, AnUnscriptedModalFormOrMessageBoxFailsClearlyInsteadOfHanging) {
  std::vector<std::string> failures;
  headless::Current().SetFailureHandler(
      [&](const std::string& message) { failures.push_back(message); });
  ui::TForm* dialog = NewForm();
  dialog->SetName("LoginForm");
  dialog->SetCaption(testsupport::Caption("login"));
  EXPECT_EQ(dialog->ShowModal(), ui::mrCancel);
  EXPECT_EQ(ui::Application->MessageBox("Удалить?", testsupport::Title(), ui::mb::kYesNo),
            ui::idNo);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("LoginForm"), std::string::npos) << failures[0];
  EXPECT_NE(failures[1].find("Удалить?"), std::string::npos) << failures[1];
}

TEST_F(Headless, AScriptThatLeavesTheModalFormOpenFails) {
  std::vector<std::string> failures;
  headless::Current().SetFailureHandler(
      [&](const std::string& message) { failures.push_back(message); });
  ui::TForm* dialog = NewForm();
  headless::Current().ExpectModal([](ui::TForm&) {});
  EXPECT_EQ(dialog->ShowModal(), ui::mrCancel);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("open"), std::string::npos);
}

}  // namespace
}  // namespace uitest
