// The list scenarios' user on the headless backend.
#include "ListDriver.h"
#include "ui/headless/ListActions.h"

namespace uitest {

namespace {

namespace headless = ui::headless;

class HeadlessListDriver : public ListDriver {
 public:
  void ClickItem(ui::TListBox& listBox, int index) override { headless::ClickItem(listBox, index); }
  void DoubleClickItem(ui::TListBox& listBox, int index) override {
    headless::DoubleClickItem(listBox, index);
  }
  void PickItem(ui::TComboBox& comboBox, int index) override {
    headless::PickItem(comboBox, index);
  }
  void Type(ui::TComboBox& comboBox, std::string_view text) override {
    headless::TypeText(comboBox, text);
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
};

}  // namespace

std::unique_ptr<ListDriver> MakeListDriver(UiDriver&) {
  return std::make_unique<HeadlessListDriver>();
}

}  // namespace uitest
