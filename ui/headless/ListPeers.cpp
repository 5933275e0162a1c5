#include "ui/Backend.h"

#include <string>

#include "ui/ComboBox.h"
#include "ui/Forms.h"
#include "ui/ListBox.h"
#include "ui/ListView.h"
#include "ui/Memo.h"
#include "ui/TreeView.h"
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

// The list opens and closes with the keys of the system's combo box.
class ComboBoxPeerImpl : public Peer<ItemsPeer>, public KeyTaker {
 public:
  ComboBoxPeerImpl(HeadlessBackend& backend, TComboBox& comboBox)
      : Peer(backend, comboBox), comboBox_(comboBox) {}
  void ItemsChanged() override {}
  void ItemIndexChanged() override {}
  void KeyDown(TKey key, TShiftState shift) override {
    const bool alt = (shift & ssAlt) != 0;
    if ((key == vkF4 && !alt) || (alt && (key == vkUp || key == vkDown))) {
      comboBox_.NativeDroppedDown(!comboBox_.DroppedDown());
    } else if (comboBox_.DroppedDown() && (key == vkEscape || key == vkReturn)) {
      comboBox_.NativeDroppedDown(false);
    }
  }

 private:
  TComboBox& comboBox_;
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

// The in-place edit box, as the window has it: it opens with the caption
// and the focus, Enter takes its text, Esc drops it.
class TreeViewPeerImpl : public Peer<TreeViewPeer>, public KeyTaker {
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
  void EditNode(TTreeNode& node) override {
    if (!tree_.NativeBeginEdit(&node)) return;
    SetFocus();
    editText_ = node.Text();
  }
  void CancelEdit() override {
    if (TTreeNode* node = tree_.Editing()) tree_.NativeEndEdit(node, nullptr);
  }
  void KeyDown(TKey key, TShiftState) override {
    TTreeNode* node = tree_.Editing();
    if (!node) return;
    if (key == vkEscape) {
      tree_.NativeEndEdit(node, nullptr);
    } else if (key == vkReturn) {
      const std::string text = editText_;
      tree_.NativeEndEdit(node, &text);
    }
  }
  void SetEditText(const std::string& text) {
    if (tree_.Editing()) editText_ = text;
  }

 private:
  TTreeView& tree_;
  std::string editText_;
};

TreeViewPeerImpl* TreePeerOf(TTreeView& treeView) {
  return dynamic_cast<TreeViewPeerImpl*>(treeView.Peer());
}

}  // namespace

std::unique_ptr<ItemsPeer> HeadlessBackend::CreateListBoxPeer(TListBox& listBox) {
  return std::make_unique<ItemsPeerImpl>(*this, listBox);
}
std::unique_ptr<ItemsPeer> HeadlessBackend::CreateComboBoxPeer(TComboBox& comboBox) {
  return std::make_unique<ComboBoxPeerImpl>(*this, comboBox);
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

void StartNodeEdit(TTreeView& treeView, TTreeNode& node) {
  if (treeView.Enabled()) node.EditText();
  AfterUserAction();
}

void TypeInNodeEdit(TTreeView& treeView, const std::string& text) {
  if (auto* peer = TreePeerOf(treeView)) peer->SetEditText(text);
  AfterUserAction();
}

void EditNodeText(TTreeView& treeView, TTreeNode& node, const std::string& text, bool cancel) {
  StartNodeEdit(treeView, node);
  if (!treeView.Editing()) return;
  TypeInNodeEdit(treeView, text);
  const TKey key = cancel ? vkEscape : vkReturn;
  if (TForm* form = treeView.ParentForm()) {
    PressKey(*form, key);
  } else if (auto* peer = TreePeerOf(treeView)) {
    peer->KeyDown(key, 0);
    AfterUserAction();
  }
}

}  // namespace ui::headless
