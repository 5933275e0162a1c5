// The shared scenarios' user on the headless backend.
#include "UiDriver.h"
#include "ui/StdCtrls.h"
#include "ui/headless/Headless.h"

namespace uitest {

namespace {

namespace headless = ui::headless;

class HeadlessDriver : public UiDriver {
 public:
  HeadlessDriver() {
    headless::Current().SetFailureHandler(
        [](const std::string& message) { ADD_FAILURE() << message; });
  }
  void Click(ui::TControl& control) override { headless::Click(control); }
  void Type(ui::TEdit& edit, std::string_view text) override { headless::TypeText(edit, text); }
  void Replace(ui::TEdit& edit, const std::string& text) override {
    headless::ReplaceText(edit, text);
  }
  void PressKey(ui::TForm& form, ui::TKey key, ui::TShiftState shift) override {
    headless::PressKey(form, key, shift);
  }
  void Scroll(ui::TFrame& frame, ui::TScrollCode code) override { headless::Scroll(frame, code); }
  void TurnWheel(int delta) override { headless::TurnWheel(delta); }
  void CloseByUser(ui::TForm& form) override { headless::CloseByUser(form); }
  void ResizeByUser(ui::TForm& form, int clientWidth, int clientHeight) override {
    headless::ResizeByUser(form, clientWidth, clientHeight);
  }
  void AnswerNextModal(std::function<void(ui::TForm&)> user) override {
    headless::Current().ExpectModal(std::move(user));
  }
  void AnswerRun(std::function<void(ui::TForm&)> user) override {
    headless::Current().ExpectModal(std::move(user));
  }
  void AnswerNextMessageBox(int button) override { headless::Current().ExpectMessageBox(button); }
  std::vector<MessageBoxSeen> MessageBoxesSeen() const override {
    std::vector<MessageBoxSeen> seen;
    for (const auto& call : headless::Current().MessageBoxes()) {
      seen.push_back({call.caption, call.text});
    }
    return seen;
  }
  void Wait(int milliseconds) override { headless::Current().AdvanceClock(milliseconds); }
  void Pump() override { headless::Current().Idle(); }
  ui::TControl* FocusedControl() const override { return headless::Current().Focused(); }
  void CheckAllAnswersUsed() override {
    EXPECT_EQ(headless::Current().PendingScriptSteps(), 0) << "scripted answers left unused";
  }
};

}  // namespace

std::unique_ptr<ui::Backend> MakeBackend() { return std::make_unique<headless::HeadlessBackend>(); }
std::unique_ptr<UiDriver> MakeDriver() { return std::make_unique<HeadlessDriver>(); }

}  // namespace uitest
