#pragma once
// Forms, frames, the application object and the screen.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Backend.h"
#include "ui/Controls.h"
#include "ui/Exception.h"

// Where <windows.h> came first, its MessageBox macro would rename
// TApplication::MessageBox; the method keeps its name everywhere.
#ifdef MessageBox
#undef MessageBox
#endif

namespace ui {

class TButton;
class TMainMenu;

enum TPosition { poDesigned, poDefaultPosOnly, poDesktopCenter, poScreenCenter };

using TBorderIcons = unsigned;
inline constexpr TBorderIcons biSystemMenu = 1;
inline constexpr TBorderIcons biMinimize = 2;
inline constexpr TBorderIcons biMaximize = 4;

class TForm : public TWinControl {
 public:
  // The face and size every form of the program is drawn in, and so its
  // frames and controls, unless one sets its own.
  static constexpr const char* kDefaultFontName = "MS Sans Serif";
  static constexpr int kDefaultFontSize = 8;

  explicit TForm(TComponent* owner);
  ~TForm() override;

  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  // Keeps the client size.
  void SetBorderStyle(TFormBorderStyle style);
  // No biSystemMenu: a title bar without system menu and buttons.
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons icons);

  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result) { modalResult_ = result; }
  // Shows the form, disables the other forms and runs a message loop until
  // ModalResult is set (by a button, Close or code); returns it.
  TModalResult ShowModal();
  bool Modal() const { return modal_; }
  // A modal form ends with mrCancel; the main form ends the application;
  // another form hides unless OnClose says caNone.
  void Close();

  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool keyPreview) { keyPreview_ = keyPreview; }
  // The control that has, or gets when the form is activated, the focus.
  TControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TControl* control);
  // Moves the focus to the next (or previous) tab stop, in child order.
  void SelectNext(bool forward);
  // Default and Cancel buttons that are showing and enabled, or null.
  TButton* DefaultButton() const;
  TButton* CancelButton() const;

  // Action lists register here: a shortcut that a handler accepts is not
  // passed to the focused control. `key` identifies the registrant.
  using ShortCutHandler = std::function<bool(TShortCut)>;
  void AddShortCutHandler(const void* key, ShortCutHandler handler);
  void RemoveShortCutHandler(const void* key);
  bool IsShortCut(TShortCut shortCut);

  // The outer rectangle in screen pixels: the place is Left and Top, the
  // size is Width and Height at the DPI of the form's monitor. What the
  // window state stores, in one unit.
  TRect ScreenBounds() const;
  void SetScreenBounds(const TRect& bounds);
  // The frame above the client area (title bar, menu bar), in screen pixels.
  int TitleBarHeight() const;

  // The menu bar; the client size stays as it was. Defined in Menus.cpp.
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);

  TCloseEvent OnClose;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  // The system's session ends (log off, restart): the process may end as
  // soon as the handler returns, without the form closing.
  TNotifyEvent OnEndSession;
  // With KeyPreview, keys go here before the focused control; Key = 0 eats it.
  TKeyEvent OnKeyDown;

  // Entry points of the backends.
  // A key went down in the form: unless the focused control wants it
  // (WantsKey), shortcuts, then Tab, Enter on the default button, Esc on the
  // cancel button; then the form's OnKeyDown. True when the key was used and
  // must not reach the control.
  bool NativeKeyDown(TKey key, TShiftState shift);
  void NativeCloseRequest();
  void NativeEndSession();
  // Called by modal loops after every message: true when the modal state is
  // over (OnClose has accepted the ModalResult, or the application
  // terminates). Once true it stays true without asking OnClose again.
  bool ModalEnded();
  // The form became active: focus ActiveControl or the first tab stop.
  void FocusInitial();
  void ActiveControlChanged(TControl* control);
  void ControlDestroyed(TControl* control);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;
  TRect NonClientInsets() const override;
  void VisibleChanged() override;
  void BeforeDestruction() override;

 private:
  void DoClose(TCloseAction& action);

  TPosition position_ = poDesigned;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
  bool modalEnded_ = false;
  bool placed_ = false;
  bool keyPreview_ = false;
  bool destroyRaised_ = false;
  // Exceptions in flight when the constructor began: more of them in the
  // destructor mean that a derived constructor failed.
  int uncaughtAtConstruction_ = 0;
  TControl* activeControl_ = nullptr;
  std::vector<std::pair<const void*, ShortCutHandler>> shortCutHandlers_;
  TMainMenu* menu_ = nullptr;
};

// A container for a page of controls, shown inside a form. With AutoScroll
// a vertical scroll bar appears when the children reach below the frame; it
// takes its width from the client area. Scrolling leaves every child's Top
// as the layout set it: its window sits ScrollPosition higher.
class TFrame : public TWinControl {
 public:
  explicit TFrame(TComponent* owner);
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool autoScroll);
  // The extent of the children: the scroll range an AutoScroll frame shows.
  TSize ContentSize() const;
  bool ScrollBarVisible() const { return scrollBarVisible_; }
  // How far the content is scrolled up: 0 to content height - client height.
  int ScrollPosition() const { return scrollPosition_; }
  void SetScrollPosition(int position);
  int MaxScrollPosition() const;
  // Scrolls the least that shows all of `control`, a control inside the
  // frame, and kViewMargin around it (its top, when it is taller than the frame).
  void ScrollInView(const TControl& control);
  // One notch of the wheel (a delta of 120) scrolls kWheelLines lines.
  void ScrollByWheel(int delta);
  int ScrollOffset() const override { return scrollPosition_; }
  // Pixels that the scroll bar's arrows move.
  static constexpr int kLineStep = 16;
  static constexpr int kWheelLines = 3;
  static constexpr int kViewMargin = 4;

  // Entry point of the backends: the user worked the scroll bar.
  void NativeScroll(TScrollCode code, int position = 0);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;
  TRect NonClientInsets() const override { return {0, 0, scrollBarWidth_, 0}; }
  void SizeChanged() override;
  void ControlsChanged() override;

 private:
  // Shows or hides the bar for the content and keeps the position in range.
  void UpdateScrollBar();
  void TellPeer(int previousPosition);

  bool autoScroll_ = true;
  bool scrollBarVisible_ = false;
  int scrollBarWidth_ = 0;
  int scrollPosition_ = 0;
};

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  // How long a hint stays up, in milliseconds.
  int HintHidePause() const { return hintHidePause_; }
  void SetHintHidePause(int milliseconds);

  // The first form created with CreateForm; closing it ends the application.
  TForm* MainForm() const { return mainForm_; }
  template <class T, class... Args>
  T* CreateForm(Args&&... args) {
    // The first form made here is the main form from its first moment: a
    // close request that its constructor lets through (a message handled
    // while it loads) then ends the application, not only hides a window
    // that Run would show again.
    claimMainForm_ = !mainForm_;
    T* form = nullptr;
    try {
      form = new T(this, std::forward<Args>(args)...);
    } catch (...) {
      claimMainForm_ = false;
      throw;
    }
    claimMainForm_ = false;
    if (!mainForm_) mainForm_ = form;
    return form;
  }

  // Shows the main form and runs the message loop until Terminate.
  void Run();
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The error report: a message box captioned with the title, showing the
  // text of a ui::Exception, or for any other error a Russian sentence that
  // says what kind it was; one OK button. Never throws.
  void HandleException(const std::exception_ptr& error) noexcept;
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

  TIdleEvent OnIdle;
  // Sees an error before the error report: true when it has told the user
  // itself, and the report is not shown.
  std::function<bool(const std::exception_ptr& error)> OnException;
  // The message queue is empty: raise OnIdle and every TApplicationEvents'
  // OnIdle. Done stays true unless a handler wants to be called again at once.
  void DoIdle(bool& done);

 private:
  friend class TApplicationEvents;
  friend class TForm;
  std::string title_;
  int hintHidePause_ = 2500;
  TForm* mainForm_ = nullptr;
  // While CreateForm makes the first form: its TForm part claims mainForm_.
  bool claimMainForm_ = false;
  bool terminated_ = false;
  std::vector<class TApplicationEvents*> events_;
};

// A form's own connection to the application's events (its idle hook).
class TApplicationEvents : public TComponent {
 public:
  explicit TApplicationEvents(TComponent* owner);
  ~TApplicationEvents() override;
  TIdleEvent OnIdle;
};

class TScreen : public TComponent {
 public:
  TScreen();
  // The primary screen, in pixels.
  int Width() const;
  int Height() const;
  // The work area of every monitor, the primary first, in screen pixels.
  std::vector<TRect> WorkAreas() const;
  // `bounds` itself when its title bar, the top `titleHeight` pixels of it,
  // lies wholly on one monitor's work area. Otherwise the same size moved
  // the shortest way: a window with a sliver on some area until its title
  // bar lies wholly on one, a window off every area onto the nearest one as
  // a whole. One wider or taller than the area starts at its left or top.
  TRect KeepOnScreen(const TRect& bounds, int titleHeight) const;
  // Tests stand another monitor layout in for the system's: the primary
  // screen's size and the work areas. An empty list of areas gives one
  // monitor as large as the screen. Lasts until EndSimulation or the end of
  // the application scope.
  void SimulateLayout(TSize primary, std::vector<TRect> workAreas = {});
  void EndSimulation();
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TForm* Forms(int index) const { return forms_.at(index); }

 private:
  friend class TForm;
  std::vector<TForm*> forms_;
  bool simulated_ = false;
  TSize simulatedSize_;
  std::vector<TRect> simulatedAreas_;
};

extern TApplication* Application;
extern TScreen* Screen;

// A message box captioned with the application title, with one OK button.
void ShowMessage(const std::string& text);

// Installs a backend with Application and Screen for its lifetime: one in
// the program's entry, one per test.
class ApplicationScope {
 public:
  explicit ApplicationScope(std::unique_ptr<Backend> backend);
  ~ApplicationScope();
  ApplicationScope(const ApplicationScope&) = delete;
  ApplicationScope& operator=(const ApplicationScope&) = delete;

 private:
  std::unique_ptr<Backend> backend_;
};

}  // namespace ui
