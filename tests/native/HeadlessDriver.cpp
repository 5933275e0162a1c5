// The shared scenarios' user on the headless backend. The backend asks for
// each modal form, message box, dialog and popup menu in turn; every request
// takes its answer from the one script.
#include "UiDriver.h"
#include "ui/Dialogs.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"
#include "ui/headless/Commands.h"
#include "ui/headless/Headless.h"
#include "ui/headless/ListActions.h"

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
  void RightClick(ui::TControl& control) override { headless::RightClick(control); }
  void PressKey(ui::TForm& form, ui::TKey key, ui::TShiftState shift) override {
    headless::PressKey(form, key, shift);
  }
  void Scroll(ui::TFrame& frame, ui::TScrollCode code) override { headless::Scroll(frame, code); }
  void TurnWheel(int delta) override { headless::TurnWheel(delta); }
  void CloseByUser(ui::TForm& form) override { headless::CloseByUser(form); }
  void ResizeByUser(ui::TForm& form, int clientWidth, int clientHeight) override {
    headless::ResizeByUser(form, clientWidth, clientHeight);
  }

  void ClickItem(ui::TListBox& listBox, int index) override { headless::ClickItem(listBox, index); }
  void DoubleClickItem(ui::TListBox& listBox, int index) override {
    headless::DoubleClickItem(listBox, index);
  }
  void SelectItem(ui::TListBox& listBox, int index) override {
    headless::ClickItem(listBox, index);
  }
  void PickItem(ui::TComboBox& comboBox, int index) override {
    headless::PickItem(comboBox, index);
  }
  void Type(ui::TComboBox& comboBox, std::string_view text) override {
    headless::TypeText(comboBox, text);
  }
  void Replace(ui::TComboBox& comboBox, const std::string& text) override {
    headless::ReplaceText(comboBox, text);
  }
  void ClickItem(ui::TListView& listView, int index) override {
    headless::ClickItem(listView, index);
  }
  void DoubleClickItem(ui::TListView& listView, int index) override {
    headless::DoubleClickItem(listView, index);
  }
  void ToggleCheck(ui::TListView& listView, int index) override {
    headless::ToggleCheck(listView, index);
  }
  void ClickNode(ui::TTreeView& treeView, ui::TTreeNode& node) override {
    headless::ClickNode(treeView, &node);
  }
  void EditNodeText(ui::TTreeView& treeView, ui::TTreeNode& node, const std::string& text,
                    bool cancel) override {
    headless::EditNodeText(treeView, node, text, cancel);
  }
  void StartNodeEdit(ui::TTreeView& treeView, ui::TTreeNode& node) override {
    headless::StartNodeEdit(treeView, node);
  }
  void TypeInNodeEdit(ui::TTreeView& treeView, const std::string& text) override {
    headless::TypeInNodeEdit(treeView, text);
  }
  // The headless window's state is the control's own.
  bool NodeEditOpen(ui::TTreeView& treeView) override { return treeView.Editing() != nullptr; }
  bool ListDropped(ui::TComboBox& comboBox) override { return comboBox.DroppedDown(); }

  void SelectTab(ui::TPageControl& pageControl, int index) override {
    headless::SelectTab(pageControl, index);
  }
  void DragSplitter(ui::TSplitter& splitter, int offset) override {
    headless::DragSplitter(splitter, offset);
  }
  void ChooseMenuItem(ui::TMenuItem& item) override { headless::ChooseMenuItem(item); }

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

 protected:
  // The backend keeps a queue per kind of request; each entry fetches its
  // answer from the script when the program makes the request.
  void Scripted(Meets what) override {
    auto& backend = headless::Current();
    switch (what) {
      case Meets::modalForm:
      case Meets::mainLoop:
        backend.ExpectModal([this, what](ui::TForm& form) {
          const Answer answer = Take(what);
          if (answer.user) answer.user(form);
        });
        break;
      case Meets::messageBox:
        backend.ExpectMessageBox(
            [this](const headless::MessageBoxCall&) { return Take(Meets::messageBox).choice; });
        break;
      case Meets::popup:
        headless::ExpectPopup(
            [this](ui::TPopupMenu& menu) { ChoosePopupItem(menu, Take(Meets::popup).choice); });
        break;
      case Meets::openDialog:
        headless::ExpectOpenDialog([this](ui::TOpenDialog& dialog) {
          const auto file = Take(Meets::openDialog).typed;
          if (!file) return false;
          dialog.SetFileName(*file);
          return true;
        });
        break;
      case Meets::folderDialog:
        headless::ExpectFolderDialog([this](headless::FolderDialog& dialog) {
          if (const auto folder = Take(Meets::folderDialog).typed) dialog.Confirm(*folder);
        });
        break;
    }
  }

 private:
  static void ChoosePopupItem(ui::TPopupMenu& menu, int index) {
    int visible = 0;
    for (int i = 0; index >= 0 && i < menu.Items()->Count(); ++i) {
      ui::TMenuItem* item = menu.Items()->Items(i);
      if (!item->Visible() || item->IsLine()) continue;
      if (visible++ == index) {
        headless::ChooseMenuItem(*item);
        return;
      }
    }
  }
};

}  // namespace

std::unique_ptr<ui::Backend> MakeBackend() { return std::make_unique<headless::HeadlessBackend>(); }
std::unique_ptr<UiDriver> MakeDriver() { return std::make_unique<HeadlessDriver>(); }

}  // namespace uitest
