#pragma once
// The user of the list and tree kinds, for the scenarios of both test
// binaries: the headless actions in the native binary, real messages to the
// real windows in the Win32 binary.
#include <memory>
#include <string>
#include <string_view>

#include "UiDriver.h"
#include "ui/ListControls.h"

namespace uitest {

class ListDriver {
 public:
  virtual ~ListDriver() = default;
  // A mouse click on a row of a list box; a double click.
  virtual void ClickItem(ui::TListBox& listBox, int index) = 0;
  virtual void DoubleClickItem(ui::TListBox& listBox, int index) = 0;
  // An item picked from the dropped-down list.
  virtual void PickItem(ui::TComboBox& comboBox, int index) = 0;
  // Typed at the end of the box's text, one keystroke per character.
  virtual void Type(ui::TComboBox& comboBox, std::string_view text) = 0;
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
  // open for the keys that follow (UiDriver::PressKey).
  virtual void StartNodeEdit(ui::TTreeView& treeView, ui::TTreeNode& node) = 0;
  // Types over the text of the open edit box.
  virtual void TypeInNodeEdit(ui::TTreeView& treeView, const std::string& text) = 0;
  // An edit box stands over the tree, as the window system shows it.
  virtual bool NodeEditOpen(ui::TTreeView& treeView) = 0;
  // The combo box's list is dropped down, as the window system shows it.
  virtual bool ListDropped(ui::TComboBox& comboBox) = 0;
};

// Defined by each test binary.
std::unique_ptr<ListDriver> MakeListDriver(UiDriver& user);

// A fresh application and a visible form for each scenario.
class ListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    lists_ = MakeListDriver(User());
    form_ = NewForm(480, 360);
  }
  void TearDown() override {
    lists_.reset();
    UiTest::TearDown();
  }
  ListDriver& Lists() { return *lists_; }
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

 private:
  std::unique_ptr<ListDriver> lists_;
};

}  // namespace uitest
