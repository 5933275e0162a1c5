#pragma once
// The user of pages, splitters, speed buttons, menus and the file and folder
// dialogs, for the scenarios shared by both test binaries: headless actions
// in the native binary, real messages to real windows under Wine.
#include <memory>
#include <optional>
#include <string>

#include "UiDriver.h"

namespace ui {
class TMenuItem;
class TPageControl;
class TSpeedButton;
class TSplitter;
}  // namespace ui

namespace uitest {

class CommandDriver {
 public:
  virtual ~CommandDriver() = default;
  // A click on the tab of the page.
  virtual void SelectTab(ui::TPageControl& pageControl, int index) = 0;
  // A press, a move by `offset` pixels (right or down) and a release.
  virtual void DragSplitter(ui::TSplitter& splitter, int offset) = 0;
  virtual void ClickSpeedButton(ui::TSpeedButton& button) = 0;
  // The item of the form's menu bar, chosen as the window reports it.
  virtual void ChooseMenuItem(ui::TMenuItem& item) = 0;
  // The next popup menu: the item at `index` among its visible items
  // (separators not counted) is chosen; -1 dismisses the menu.
  virtual void AnswerNextPopup(int index) = 0;
  // The next file-open dialog: the file is typed and confirmed; nullopt cancels.
  virtual void AnswerNextOpenDialog(std::optional<std::string> file) = 0;
  // The next folder dialog: the folder is typed and OK pressed (the question
  // about a missing folder is a message box); a dialog still open after
  // that, or answered with nullopt, is cancelled.
  virtual void AnswerNextFolderDialog(std::optional<std::string> folder) = 0;
  virtual void CheckAllAnswersUsed() = 0;
};

std::unique_ptr<CommandDriver> MakeCommandDriver();

class CommandTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    commands_ = MakeCommandDriver();
  }
  void TearDown() override {
    commands_->CheckAllAnswersUsed();
    commands_.reset();
    UiTest::TearDown();
  }
  CommandDriver& Commands() { return *commands_; }

 private:
  std::unique_ptr<CommandDriver> commands_;
};

}  // namespace uitest
