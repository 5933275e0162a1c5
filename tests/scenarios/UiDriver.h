#pragma once
// The user, as the scenarios shared by both test binaries see him. The
// native binary drives the headless backend, the Win32 binary real windows
// with real messages; the scenarios check the same portable state on both.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Forms.h"

namespace ui {
class TEdit;
}

namespace uitest {

struct MessageBoxSeen {
  std::string caption;
  std::string text;
};

class UiDriver {
 public:
  virtual ~UiDriver() = default;
  // A mouse click on a button, check box, radio button or label.
  virtual void Click(ui::TControl& control) = 0;
  // Typed at the end of the text, one keystroke per character.
  virtual void Type(ui::TEdit& edit, std::string_view text) = 0;
  // All selected and replaced at once.
  virtual void Replace(ui::TEdit& edit, const std::string& text) = 0;
  // A key pressed where the focus is, through the message loop.
  virtual void PressKey(ui::TForm& form, ui::TKey key, ui::TShiftState shift = 0) = 0;
  // A click on the frame's scroll bar: an arrow (scLineUp, scLineDown), the
  // track beside the thumb (scPageUp, scPageDown), or its ends (scTop, scBottom).
  virtual void Scroll(ui::TFrame& frame, ui::TScrollCode code) = 0;
  // The mouse wheel turned (120 a notch, positive away from the user); the
  // focused control gets it.
  virtual void TurnWheel(int delta) = 0;
  virtual void CloseByUser(ui::TForm& form) = 0;
  virtual void ResizeByUser(ui::TForm& form, int clientWidth, int clientHeight) = 0;
  // The next modal form to come up runs `user` (who ends it).
  virtual void AnswerNextModal(std::function<void(ui::TForm&)> user) = 0;
  // Application->Run's loop runs `user` once the main form shows (who ends it).
  virtual void AnswerRun(std::function<void(ui::TForm&)> user) = 0;
  // The next message box is answered with the button (ui::idOk, ...).
  virtual void AnswerNextMessageBox(int button) = 0;
  virtual std::vector<MessageBoxSeen> MessageBoxesSeen() const = 0;
  // Lets the time pass with the loop running: timers fire.
  virtual void Wait(int milliseconds) = 0;
  // Delivers what is queued and lets the idle handlers run.
  virtual void Pump() = 0;
  // The control that has the focus, as the window system says.
  virtual ui::TControl* FocusedControl() const = 0;
  // Steps of the answers that nothing met: reported as failures.
  virtual void CheckAllAnswersUsed() = 0;
};

// Defined by each test binary.
std::unique_ptr<ui::Backend> MakeBackend();
std::unique_ptr<UiDriver> MakeDriver();

// A fresh application per test, titled as the program is.
class UiTest : public testing::Test {
 protected:
  void SetUp() override {
    scope_ = std::make_unique<ui::ApplicationScope>(MakeBackend());
    ui::Application->SetTitle("Lumbrel 3.06");
    driver_ = MakeDriver();
  }
  void TearDown() override {
    driver_->CheckAllAnswersUsed();
    driver_.reset();
    scope_.reset();
  }
  UiDriver& User() { return *driver_; }
  // A visible form owned by the application, destroyed with the test.
  ui::TForm* NewForm(int clientWidth = 400, int clientHeight = 300) {
    auto* form = new ui::TForm(ui::Application);
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(clientHeight);
    return form;
  }

 private:
  std::unique_ptr<ui::ApplicationScope> scope_;
  std::unique_ptr<UiDriver> driver_;
};

}  // namespace uitest
