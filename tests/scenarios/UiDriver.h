#pragma once
// The user, as the scenarios shared by both test binaries see him. The
// native binary drives the headless backend, the Win32 binary real windows
// with real messages; the scenarios check the same portable state on both.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramTitle.h"
#include "ui/ComboBox.h"
#include "ui/Forms.h"
#include "ui/ListBox.h"
#include "ui/ListView.h"
#include "ui/Memo.h"
#include "ui/StdCtrls.h"
#include "ui/TreeView.h"

namespace ui {
class TEdit;
class TMenuItem;
class TPageControl;
class TSplitter;
}  // namespace ui

namespace uitest {

struct MessageBoxSeen {
  std::string caption;
  std::string text;
};

// What the program will meet next and wait on the user for.
enum class Meets { modalForm, mainLoop, messageBox, openDialog, folderDialog, popup };

// One answer of the script: the user's actions on a form (modalForm,
// mainLoop), the button (messageBox), the item (popup) or what is typed
// (openDialog, folderDialog; nullopt cancels).
struct Answer {
  explicit Answer(Meets what, std::function<void(ui::TForm&)> user = nullptr, int choice = 0,
                  std::optional<std::string> typed = std::nullopt)
      : what(what), user(std::move(user)), choice(choice), typed(std::move(typed)) {}
  Meets what;
  std::function<void(ui::TForm&)> user;
  int choice = 0;
  std::optional<std::string> typed;
};

class UiDriver {
 public:
  virtual ~UiDriver() = default;

  // A mouse click on a button, speed button, check box, radio button or label.
  virtual void Click(ui::TControl& control) = 0;
  // A click of the right button in the middle of the control.
  virtual void RightClick(ui::TControl& control) = 0;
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

  // The list and tree kinds.
  // A mouse click on a row of a list box; a double click.
  virtual void ClickItem(ui::TListBox& listBox, int index) = 0;
  virtual void DoubleClickItem(ui::TListBox& listBox, int index) = 0;
  // The row chosen without the mouse: the list box selects it (LB_SETCURSEL)
  // and reports the change, as the arrow keys make it do.
  virtual void SelectItem(ui::TListBox& listBox, int index) = 0;
  // An item picked from the dropped-down list.
  virtual void PickItem(ui::TComboBox& comboBox, int index) = 0;
  // Typed at the end of the box's text, one keystroke per character.
  virtual void Type(ui::TComboBox& comboBox, std::string_view text) = 0;
  // The box's text all selected and replaced at once.
  virtual void Replace(ui::TComboBox& comboBox, const std::string& text) = 0;
  // A click on a row of a list view, a double click, a click on its check box.
  virtual void ClickItem(ui::TListView& listView, int index) = 0;
  virtual void DoubleClickItem(ui::TListView& listView, int index) = 0;
  virtual void ToggleCheck(ui::TListView& listView, int index) = 0;
  // A click on a node of a tree view.
  virtual void ClickNode(ui::TTreeView& treeView, ui::TTreeNode& node) = 0;
  // Edits a caption in place and ends with Enter (Esc with `cancel`).
  virtual void EditNodeText(ui::TTreeView& treeView, ui::TTreeNode& node, const std::string& text,
                            bool cancel = false) = 0;
  // Opens the in-place edit box on a caption, as a slow click does; it stays
  // open for the keys that follow (PressKey).
  virtual void StartNodeEdit(ui::TTreeView& treeView, ui::TTreeNode& node) = 0;
  // Types over the text of the open edit box.
  virtual void TypeInNodeEdit(ui::TTreeView& treeView, const std::string& text) = 0;
  // An edit box stands over the tree, as the window system shows it.
  virtual bool NodeEditOpen(ui::TTreeView& treeView) = 0;
  // The combo box's list is dropped down, as the window system shows it.
  virtual bool ListDropped(ui::TComboBox& comboBox) = 0;

  // Pages, splitters and menus.
  // A click on the tab of the page.
  virtual void SelectTab(ui::TPageControl& pageControl, int index) = 0;
  // A press, a move by `offset` pixels (right or down) and a release.
  virtual void DragSplitter(ui::TSplitter& splitter, int offset) = 0;
  // The item of the form's menu bar, chosen as the window reports it.
  virtual void ChooseMenuItem(ui::TMenuItem& item) = 0;

  // The script: one list of answers, in the order the program meets what
  // they answer. Meeting something out of that order fails the test.
  // The next modal form to come up runs `user` (who ends it).
  void AnswerNextModal(std::function<void(ui::TForm&)> user) {
    Add(Answer(Meets::modalForm, std::move(user)));
  }
  // Application->Run's loop runs `user` once the main form shows (who ends it).
  void AnswerRun(std::function<void(ui::TForm&)> user) {
    Add(Answer(Meets::mainLoop, std::move(user)));
  }
  // The next message box is answered with the button (ui::idOk, ...).
  void AnswerNextMessageBox(int button) { Add(Answer(Meets::messageBox, nullptr, button)); }
  // The next popup menu: the item at `index` among its visible items
  // (separators not counted) is chosen; -1 dismisses the menu.
  void AnswerNextPopup(int index) { Add(Answer(Meets::popup, nullptr, index)); }
  // The next file-open dialog: the file is typed and confirmed; nullopt cancels.
  void AnswerNextOpenDialog(std::optional<std::string> file) {
    Add(Answer(Meets::openDialog, nullptr, 0, std::move(file)));
  }
  // The next folder dialog: the folder is typed and OK pressed (the question
  // about a missing folder is a message box, answered after this); a dialog
  // still open after that, or answered with nullopt, is cancelled.
  void AnswerNextFolderDialog(std::optional<std::string> folder) {
    Add(Answer(Meets::folderDialog, nullptr, 0, std::move(folder)));
  }
  // Answers that nothing met: reported as failures.
  void CheckAllAnswersUsed() {
    EXPECT_TRUE(script_.empty()) << script_.size()
                                 << " scripted answers left unused, the first for "
                                 << Name(script_.front().what);
  }

  virtual std::vector<MessageBoxSeen> MessageBoxesSeen() const = 0;
  // Lets the time pass with the loop running: timers fire.
  virtual void Wait(int milliseconds) = 0;
  // Delivers what is queued and lets the idle handlers run.
  virtual void Pump() = 0;
  // The control that has the focus, as the window system says.
  virtual ui::TControl* FocusedControl() const = 0;

 protected:
  // The backend learns of a new answer (the headless one queues its own).
  virtual void Scripted(Meets) {}
  // Whether an answer for `what` is left.
  bool Expects(Meets what) const {
    for (const Answer& answer : script_) {
      if (answer.what == what) return true;
    }
    return false;
  }
  // The first answer for `what`, which the program met; an answer before it
  // for something else means the program went another way than the script.
  Answer Take(Meets what) {
    auto found = script_.begin();
    while (found != script_.end() && found->what != what) ++found;
    if (found == script_.end()) {
      ADD_FAILURE() << "the program met an unscripted " << Name(what);
      return Answer(what);
    }
    if (found != script_.begin()) {
      ADD_FAILURE() << "the program met a " << Name(what)
                    << " where the script's next answer is for a " << Name(script_.front().what);
    }
    Answer answer = std::move(*found);
    script_.erase(found);
    return answer;
  }
  static const char* Name(Meets what) {
    constexpr const char* kNames[] = {"modal form",  "main loop",     "message box",
                                      "open dialog", "folder dialog", "popup menu"};
    return kNames[static_cast<int>(what)];
  }

 private:
  void Add(Answer answer) {
    const Meets what = answer.what;
    script_.push_back(std::move(answer));
    Scripted(what);
  }
  std::deque<Answer> script_;
};

// Defined by each test binary.
std::unique_ptr<ui::Backend> MakeBackend();
std::unique_ptr<UiDriver> MakeDriver();

// A fresh application per test, titled as the program is.
class UiTest : public testing::Test {
 protected:
  void SetUp() override {
    scope_ = std::make_unique<ui::ApplicationScope>(MakeBackend());
    ui::Application->SetTitle(testsupport::Title());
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

// A visible form of its own for each scenario of the list kinds.
class ListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form_ = NewForm(480, 360);
  }
  template <class T>
  T* Add(int left, int top, int width, int height) {
    auto* control = new T(form_);
    control->SetParent(form_);
    control->SetBounds(left, top, width, height);
    return control;
  }
  void ShowForm() {
    form_->Show();
    User().Pump();
  }
  ui::TForm* form_ = nullptr;
};

}  // namespace uitest
