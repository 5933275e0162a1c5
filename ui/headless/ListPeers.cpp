#include "ui/ListPeers.h"

#include <string>

#include "ui/ListControls.h"
#include "ui/headless/Headless.h"
#include "ui/headless/ListActions.h"
#include "ui/headless/Peer.h"

namespace ui::headless {

namespace {

class ItemsPeerImpl : public Peer<ItemsPeer> {
 public:
  using Peer::Peer;
  void ItemsChanged() override {}
  void ItemIndexChanged() override {}
};

class MemoPeerImpl : public Peer<MemoPeer> {
 public:
  using Peer::Peer;
  void PasswordCharChanged() override {}
  void ReadOnlyChanged() override {}
};

class ListViewPeerImpl : public Peer<ListViewPeer> {
 public:
  using Peer::Peer;
  void ColumnsChanged() override {}
  void StyleChanged() override {}
  void ItemInserted(int) override {}
  void ItemDeleted(int) override {}
  void ItemChanged(int) override {}
};

class TreeViewPeerImpl : public Peer<TreeViewPeer> {
 public:
  TreeViewPeerImpl(HeadlessBackend& backend, TTreeView& tree)
      : Peer(backend, tree), tree_(tree) {}
  void NodeInserted(TTreeNode&) override {}
  void NodeRemoving(TTreeNode&) override {}
  void AllNodesRemoving() override {}
  void NodeTextChanged(TTreeNode&) override {}
  void NodeExpandedChanged(TTreeNode&) override {}
  void SelectionChanged() override {}
  void OptionsChanged() override {}
  void UpdatingChanged(bool) override {}
  // The edit stays open until the test's user ends it.
  void EditNode(TTreeNode& node) override { tree_.NativeBeginEdit(&node); }

 private:
  TTreeView& tree_;
};

}  // namespace

std::unique_ptr<ItemsPeer> HeadlessBackend::CreateListBoxPeer(TListBox& listBox) {
  return std::make_unique<ItemsPeerImpl>(*this, listBox);
}
std::unique_ptr<ItemsPeer> HeadlessBackend::CreateComboBoxPeer(TComboBox& comboBox) {
  return std::make_unique<ItemsPeerImpl>(*this, comboBox);
}
std::unique_ptr<MemoPeer> HeadlessBackend::CreateMemoPeer(TMemo& memo) {
  return std::make_unique<MemoPeerImpl>(*this, memo);
}
std::unique_ptr<ListViewPeer> HeadlessBackend::CreateListViewPeer(TListView& listView) {
  return std::make_unique<ListViewPeerImpl>(*this, listView);
}
std::unique_ptr<TreeViewPeer> HeadlessBackend::CreateTreeViewPeer(TTreeView& treeView) {
  return std::make_unique<TreeViewPeerImpl>(*this, treeView);
}

void ClickItem(TListBox& listBox, int index) {
  if (index >= 0 && index < listBox.Items().Count()) listBox.NativeSelect(index);
  AfterUserAction();
}

void DoubleClickItem(TListBox& listBox, int index) {
  if (index >= 0 && index < listBox.Items().Count()) {
    listBox.NativeSelect(index);
    listBox.NativeDblClick();
  }
  AfterUserAction();
}

void PickItem(TComboBox& comboBox, int index) {
  comboBox.NativeSelect(index);
  AfterUserAction();
}

void TypeText(TComboBox& comboBox, std::string_view typed) {
  std::string text = comboBox.Text();
  for (std::size_t i = 0; i < typed.size(); ++i) {
    text += typed[i];
    // One change per character, not per byte of one.
    if (i + 1 < typed.size() && (static_cast<unsigned char>(typed[i + 1]) & 0xC0) == 0x80) continue;
    comboBox.NativeEditChange(text);
  }
  AfterUserAction();
}

void ClickItem(TListView& listView, int index) {
  if (!listView.Enabled()) return;
  if (index >= 0 && index < listView.Items().Count()) listView.NativeItemSelected(index, true);
  listView.NativeClick();
  AfterUserAction();
}

void DoubleClickItem(TListView& listView, int index) {
  if (!listView.Enabled()) return;
  if (index >= 0 && index < listView.Items().Count()) listView.NativeItemSelected(index, true);
  listView.NativeClick();
  listView.NativeDblClick();
  AfterUserAction();
}

void ToggleCheck(TListView& listView, int index) {
  if (listView.Enabled() && listView.CheckBoxes() && index >= 0 &&
      index < listView.Items().Count()) {
    listView.NativeItemChecked(index, !listView.Items()[index]->Checked());
  }
  AfterUserAction();
}

void ClickNode(TTreeView& treeView, TTreeNode* node) {
  if (treeView.Enabled() && node) treeView.NativeNodeSelected(node);
  treeView.NativeClick();
  AfterUserAction();
}

void ToggleExpanded(TTreeView& treeView, TTreeNode& node) {
  if (treeView.Enabled() && node.HasChildren())
    treeView.NativeNodeExpanded(&node, !node.Expanded());
  AfterUserAction();
}

void EditNodeText(TTreeView& treeView, TTreeNode& node, const std::string& text, bool cancel) {
  if (treeView.NativeBeginEdit(&node)) treeView.NativeEndEdit(&node, cancel ? nullptr : &text);
  AfterUserAction();
}

}  // namespace ui::headless
