#pragma once
// The headless backend: forms run without windows. Timers run on a virtual
// clock that tests advance; modal forms and message boxes are answered by a
// script that the test sets; the user's actions go through the same entry
// points that the Win32 backend's windows use.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Backend.h"

namespace ui {
class TControl;
class TEdit;
class TForm;
class TFrame;
class TTimer;
}  // namespace ui

namespace ui::headless {

struct MessageBoxCall {
  std::string text;
  std::string caption;
  unsigned flags = 0;
};

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  // The script, in the order the program will meet the dialogs.
  // The next modal form (or Application->Run's main loop) runs `user`, which
  // acts on the form as the user would and must end it (a button, Close,
  // ModalResult; for Run: Terminate).
  void ExpectModal(std::function<void(TForm&)> user);
  // The next message box is answered with the button id (idOk, idYes...).
  void ExpectMessageBox(int answer);
  void ExpectMessageBox(std::function<int(const MessageBoxCall&)> answer);
  // Steps of the script that nothing has met yet.
  int PendingScriptSteps() const { return static_cast<int>(script_.size()); }
  // Every message box shown so far.
  const std::vector<MessageBoxCall>& MessageBoxes() const { return messageBoxes_; }

  // Unscripted dialogs and scripts that leave a dialog open end up here; the
  // default prints the message and aborts, so that no test hangs.
  void SetFailureHandler(std::function<void(const std::string&)> handler);

  // Moves the virtual clock on, firing due timers in time order.
  void AdvanceClock(int milliseconds);
  long long Now() const { return now_; }
  void SetScreenSize(TSize size) { screen_ = size; }
  // The DPI of every monitor: forms measure their size in screen pixels by it.
  void SetPixelsPerInch(int dpi) { dpi_ = dpi; }
  int PixelsPerInch() const { return dpi_; }
  // The monitors' work areas; without any, one monitor as large as the screen.
  void SetMonitorWorkAreas(std::vector<TRect> areas) { workAreas_ = std::move(areas); }
  // The message queue ran empty: the idle handlers run, as after every
  // user action below.
  void Idle();
  // A user's action that waits in the message queue, as a key pressed while
  // the program is busy: the program's next ProcessMessages delivers it. An
  // action queued by a delivered one waits for the ProcessMessages after.
  void QueueUserAction(std::function<void()> action);

  // Each factory is defined in the file of that kind's peer
  // (ui/headless/<Unit>.cpp).
  UI_CONTROL_KINDS(UI_CREATE_PEER_OVERRIDE)
  bool ExecuteOpenDialog(TOpenDialog& dialog) override;
  bool ExecuteFolderDialog(FolderDialogRequest& request) override;
  // The script of those dialogs and popup menus (headless/Commands.h).
  struct CommandScript;
  CommandScript& Commands();

  void RunLoop(TForm* modal) override;
  void ProcessMessages() override;
  void WakeUp() override {}
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  TSize ScreenSize() override { return screen_; }
  std::vector<TRect> MonitorWorkAreas() override;
  TSize MeasureText(const TFont& font, std::string_view text) override;
  // As wide as Wine draws it.
  int ScrollBarWidth() override { return 16; }
  void HintHidePauseChanged() override {}

  // Peers report here.
  TControl* Focused() const { return focused_; }
  void SetFocused(TControl* control) { focused_ = control; }
  struct Countdown {
    TTimer* timer;
    long long due;
  };
  void Schedule(TTimer& timer);
  void Unschedule(TTimer& timer);
  // Reports a dialog that the script did not expect (see SetFailureHandler).
  void Fail(const std::string& message);

 private:
  struct Step {
    std::function<void(TForm&)> modal;
    std::function<int(const MessageBoxCall&)> messageBox;
  };
  friend void AfterUserAction();

  // The modal forms being run, innermost last.
  std::vector<TForm*> modals_;

  std::deque<Step> script_;
  struct QueuedAction {
    unsigned long long number;
    std::function<void()> action;
  };
  std::deque<QueuedAction> queued_;
  unsigned long long nextAction_ = 0;
  std::vector<MessageBoxCall> messageBoxes_;
  std::function<void(const std::string&)> failure_;
  std::vector<Countdown> countdowns_;
  long long now_ = 0;
  TSize screen_{1280, 1024};
  int dpi_ = metrics::kDesignDpi;
  std::vector<TRect> workAreas_;
  TControl* focused_ = nullptr;
  std::shared_ptr<CommandScript> commandScript_;
};

// The running headless backend; throws when another one runs.
HeadlessBackend& Current();

// After each user action: the idle pass, and the end of a modal state that
// the action brought about, as a modal loop checks it after every message.
void AfterUserAction();

// The user's actions. Each ends with an idle pass, as a real message loop
// would run it once the queue is empty.
// A mouse click on a button, check box, radio button or label.
void Click(TControl& control);
void DoubleClick(TControl& control);
// A click of the right button in the middle of the control: the context
// menu of the control or, without one, of its nearest parent with one.
void RightClick(TControl& control);
// Types at the end of the text: one change per character, as a window
// reports every keystroke.
void TypeText(TEdit& edit, std::string_view typed);
// Selects all and types the new text over it: one change.
void ReplaceText(TEdit& edit, const std::string& text);
// A key pressed in the form (Tab, Enter, Esc, shortcuts); what the form
// leaves goes to the focused control when its peer models keys (an open
// caption edit, a combo box's list); Alt+F4 closes the form. True when used.
bool PressKey(TForm& form, TKey key, TShiftState shift = 0);
// A click or drag on the frame's scroll bar (scTrack: the thumb dragged to
// the position).
void Scroll(TFrame& frame, TScrollCode code, int position = 0);
// The mouse wheel turned (120 a notch, positive away from the user): the
// focused control gets it and passes it up to the frame that scrolls; true
// when one did.
bool TurnWheel(int delta);
// The title bar's close box.
void CloseByUser(TForm& form);
// The user dragged the form's border to this client size.
void ResizeByUser(TForm& form, int clientWidth, int clientHeight);

}  // namespace ui::headless
