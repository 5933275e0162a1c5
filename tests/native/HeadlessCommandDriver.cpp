// The command scenarios' user on the headless backend.
#include "CommandDriver.h"
#include "ui/Dialogs.h"
#include "ui/Menus.h"
#include "ui/SpeedButton.h"
#include "ui/headless/Commands.h"

namespace uitest {

namespace {

namespace headless = ui::headless;

class HeadlessCommandDriver : public CommandDriver {
 public:
  void SelectTab(ui::TPageControl& pageControl, int index) override {
    headless::SelectTab(pageControl, index);
  }
  void DragSplitter(ui::TSplitter& splitter, int offset) override {
    headless::DragSplitter(splitter, offset);
  }
  void ClickSpeedButton(ui::TSpeedButton& button) override { headless::Click(button); }
  void ChooseMenuItem(ui::TMenuItem& item) override { headless::ChooseMenuItem(item); }
  void AnswerNextPopup(int index) override {
    headless::ExpectPopup([index](ui::TPopupMenu& menu) {
      int visible = 0;
      for (int i = 0; index >= 0 && i < menu.Items()->Count(); ++i) {
        ui::TMenuItem* item = menu.Items()->Items(i);
        if (!item->Visible() || item->IsLine()) continue;
        if (visible++ == index) {
          headless::ChooseMenuItem(*item);
          return;
        }
      }
    });
  }
  void AnswerNextOpenDialog(std::optional<std::string> file) override {
    headless::ExpectOpenDialog([file](ui::TOpenDialog& dialog) {
      if (!file) return false;
      dialog.SetFileName(*file);
      return true;
    });
  }
  void AnswerNextFolderDialog(std::optional<std::string> folder) override {
    headless::ExpectFolderDialog([folder](headless::FolderDialog& dialog) {
      if (folder) dialog.Confirm(*folder);
    });
  }
  void CheckAllAnswersUsed() override {
    EXPECT_EQ(headless::PendingCommandAnswers(), 0) << "dialog or popup answers left unused";
  }
};

}  // namespace

std::unique_ptr<CommandDriver> MakeCommandDriver() {
  return std::make_unique<HeadlessCommandDriver>();
}

}  // namespace uitest
