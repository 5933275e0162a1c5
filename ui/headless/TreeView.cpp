#include "ui/TreeView.h"

#include <string>

#include "ui/Forms.h"
#include "ui/headless/ListActions.h"
#include "ui/headless/Peer.h"

namespace ui::headless {

namespace {

// The in-place edit box, as the window has it: it opens with the caption
// and the focus, Enter takes its text, Esc drops it.
class TreeViewPeerImpl : public Peer<TreeViewPeer>, public KeyTaker {
 public:
  TreeViewPeerImpl(HeadlessBackend& backend, TTreeView& tree) : Peer(backend, tree), tree_(tree) {}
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

std::unique_ptr<TreeViewPeer> HeadlessBackend::CreateTreeViewPeer(TTreeView& treeView) {
  return std::make_unique<TreeViewPeerImpl>(*this, treeView);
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
