#include "ui/TreeView.h"

#include <algorithm>

#include "ui/Backend.h"
#include "ui/Dispatch.h"
#include "ui/Exception.h"
#include "ui/PlaceNear.h"

namespace ui {

// TTreeView: nodes

TTreeNode::TTreeNode(TTreeView& tree, TTreeNode* parent) : tree_(tree), parent_(parent) {}

void TTreeNode::SetText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  if (auto* peer = tree_.TreePeer()) peer->NodeTextChanged(*this);
}

TTreeNode* TTreeNode::Parent() const {
  return parent_ == tree_.items_.root_.get() ? nullptr : parent_;
}

TTreeNode* TTreeNode::Item(int index) const {
  if (index < 0 || index >= Count()) {
    throw Exception("Tree view index out of bounds (" + std::to_string(index) + ")");
  }
  return children_[static_cast<std::size_t>(index)].get();
}

int TTreeNode::Index() const {
  return parent_ ? PlaceNear(parent_->children_, this, indexHint_) : -1;
}

int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* up = Parent(); up; up = up->Parent()) ++level;
  return level;
}

TTreeNode* TTreeNode::GetFirstChild() const {
  return children_.empty() ? nullptr : children_.front().get();
}

TTreeNode* TTreeNode::GetLastChild() const {
  return children_.empty() ? nullptr : children_.back().get();
}

TTreeNode* TTreeNode::GetNextSibling() const {
  if (!parent_) return nullptr;
  const int index = Index();
  return index + 1 < parent_->Count()
             ? parent_->children_[static_cast<std::size_t>(index + 1)].get()
             : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  if (!parent_) return nullptr;
  const int index = Index();
  return index > 0 ? parent_->children_[static_cast<std::size_t>(index - 1)].get() : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
  if (!children_.empty()) return children_.front().get();
  for (const TTreeNode* node = this; node && node->parent_; node = node->parent_) {
    if (TTreeNode* sibling = node->GetNextSibling()) return sibling;
  }
  return nullptr;
}

int TTreeNode::AbsoluteIndex() const {
  int index = 0;
  for (const TTreeNode* node = tree_.items_.GetFirstNode(); node; node = node->GetNext(), ++index) {
    if (node == this) return index;
  }
  return -1;
}

bool TTreeNode::IsWithin(const TTreeNode* ancestor) const {
  for (const TTreeNode* node = this; node; node = node->parent_) {
    if (node == ancestor) return true;
  }
  return false;
}

void TTreeNode::SetExpanded(bool expanded) {
  if (expanded && children_.empty()) return;
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  if (auto* peer = tree_.TreePeer()) peer->NodeExpandedChanged(*this);
  // A collapsed branch cannot show the selection: it moves to the node.
  if (!expanded && tree_.selected_ && tree_.selected_ != this && tree_.selected_->IsWithin(this)) {
    tree_.SetSelected(this);
  }
}

void TTreeNode::Expand(bool recurse) {
  SetExpanded(true);
  if (!recurse) return;
  for (const auto& child : children_) child->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
  if (recurse) {
    for (const auto& child : children_) child->Collapse(true);
  }
  SetExpanded(false);
}

bool TTreeNode::Selected() const { return tree_.selected_ == this; }

void TTreeNode::MoveTo(TTreeNode* destination, TNodeAttachMode mode) {
  TTreeNode* root = tree_.items_.root_.get();
  TTreeNode* parent = root;
  int index = 0;
  switch (mode) {
    case naAdd:
    case naAddFirst:
      parent = destination ? destination->parent_ : root;
      index = mode == naAdd ? parent->Count() : 0;
      break;
    case naAddChild:
    case naAddChildFirst:
      parent = destination ? destination : root;
      index = mode == naAddChild ? parent->Count() : 0;
      break;
    case naInsert:
      parent = destination ? destination->parent_ : root;
      index = destination ? destination->Index() : parent->Count();
      break;
  }
  if (parent->IsWithin(this)) throw Exception("A node cannot move into its own branch");
  TTreeNode* oldParent = parent_;
  const int oldIndex = Index();
  if (oldParent == parent && oldIndex < index) --index;
  if (oldParent == parent && oldIndex == index) return;

  tree_.CancelEditing();
  auto* peer = tree_.TreePeer();
  if (peer) peer->NodeRemoving(*this);
  std::unique_ptr<TTreeNode> self =
      std::move(oldParent->children_[static_cast<std::size_t>(oldIndex)]);
  oldParent->children_.erase(oldParent->children_.begin() + oldIndex);
  parent->children_.insert(parent->children_.begin() + index, std::move(self));
  parent_ = parent;
  indexHint_ = static_cast<std::size_t>(index);
  if (oldParent->children_.empty() && oldParent->expanded_) {
    oldParent->expanded_ = false;
    if (peer) peer->NodeExpandedChanged(*oldParent);
  }
  if (peer) peer->NodeInserted(*this);
  if (tree_.selected_ && tree_.selected_->IsWithin(this)) {
    tree_.ShowNode(tree_.selected_);
    if (peer) peer->SelectionChanged();
  }
}

void TTreeNode::Delete() { tree_.items_.Delete(this); }

void TTreeNode::DeleteChildren() {
  while (!children_.empty()) children_.back()->Delete();
}

void TTreeNode::EditText() {
  if (tree_.readOnly_) return;
  if (auto* peer = tree_.TreePeer()) peer->EditNode(*this);
}

// TTreeView: the node list

TTreeNodes::TTreeNodes(TTreeView& tree) : tree_(tree), root_(new TTreeNode(tree, nullptr)) {}

int TTreeNodes::Count() const {
  int count = 0;
  for (const TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) ++count;
  return count;
}

TTreeNode* TTreeNodes::Item(int absoluteIndex) const {
  if (absoluteIndex < 0) return nullptr;
  TTreeNode* node = GetFirstNode();
  for (int i = 0; node && i < absoluteIndex; ++i) node = node->GetNext();
  return node;
}

TTreeNode* TTreeNodes::GetFirstNode() const { return root_->GetFirstChild(); }

TTreeNode* TTreeNodes::AddAt(TTreeNode* parent, int index, const std::string& text) {
  tree_.CancelEditing();
  auto node = std::unique_ptr<TTreeNode>(new TTreeNode(tree_, parent));
  node->text_ = text;
  TTreeNode* added = node.get();
  added->indexHint_ = static_cast<std::size_t>(index);
  parent->children_.insert(parent->children_.begin() + index, std::move(node));
  if (auto* peer = tree_.TreePeer()) peer->NodeInserted(*added);
  return added;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
  TTreeNode* parent = sibling ? sibling->parent_ : root_.get();
  return AddAt(parent, parent->Count(), text);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const std::string& text) {
  return AddAt(sibling ? sibling->parent_ : root_.get(), 0, text);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
  TTreeNode* into = parent ? parent : root_.get();
  return AddAt(into, into->Count(), text);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const std::string& text) {
  return AddAt(parent ? parent : root_.get(), 0, text);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const std::string& text) {
  if (!sibling) return AddChild(nullptr, text);
  return AddAt(sibling->parent_, sibling->Index(), text);
}

void TTreeNodes::Delete(TTreeNode* node) {
  if (!node || node == root_.get()) return;
  tree_.CancelEditing();
  const bool selectionGoes = tree_.selected_ && tree_.selected_->IsWithin(node);
  TTreeNode* next = selectionGoes ? tree_.SelectionAfterDeleting(node) : nullptr;
  if (selectionGoes) tree_.selected_ = nullptr;
  auto* peer = tree_.TreePeer();
  if (peer) peer->NodeRemoving(*node);
  TTreeNode* parent = node->parent_;
  parent->children_.erase(parent->children_.begin() + node->Index());
  if (parent->children_.empty() && parent->expanded_) {
    parent->expanded_ = false;
    if (peer) peer->NodeExpandedChanged(*parent);
  }
  if (selectionGoes) tree_.SelectionReplaced(next);
}

void TTreeNodes::Clear() {
  if (root_->children_.empty()) return;
  tree_.CancelEditing();
  const bool hadSelection = tree_.selected_ != nullptr;
  tree_.selected_ = nullptr;
  if (auto* peer = tree_.TreePeer()) peer->AllNodesRemoving();
  root_->children_.clear();
  if (hadSelection) tree_.SelectionReplaced(nullptr);
}

void TTreeNodes::BeginUpdate() {
  if (updateLock_++ == 0) {
    if (auto* peer = tree_.TreePeer()) peer->UpdatingChanged(true);
  }
}

void TTreeNodes::EndUpdate() {
  if (updateLock_ > 0 && --updateLock_ == 0) {
    if (auto* peer = tree_.TreePeer()) peer->UpdatingChanged(false);
  }
}

// TTreeView

TTreeView::TTreeView(TComponent* owner) : TControl(owner), items_(*this) {
  SetTabStop(true);
  SetBounds(0, 0, 121, 97);
}

// The window goes first: its last notifications must find the nodes in place.
TTreeView::~TTreeView() { DestroyHandle(); }

std::unique_ptr<ControlPeer> TTreeView::CreatePeer(Backend& backend) {
  return backend.CreateTreeViewPeer(*this);
}

TreeViewPeer* TTreeView::TreePeer() const { return PeerAs<TreeViewPeer>(); }

void TTreeView::ShowNode(TTreeNode* node) {
  for (TTreeNode* up = node->Parent(); up; up = up->Parent()) {
    if (!up->expanded_) {
      up->expanded_ = true;
      if (auto* peer = TreePeer()) peer->NodeExpandedChanged(*up);
    }
  }
}

void TTreeView::SetSelected(TTreeNode* node) {
  if (node == selected_) return;
  if (node) ShowNode(node);
  selected_ = node;
  if (auto* peer = TreePeer()) peer->SelectionChanged();
  RaiseEvent(OnChange, this, node);
}

void TTreeView::SelectionReplaced(TTreeNode* node) {
  if (node) {
    SetSelected(node);
    return;
  }
  if (auto* peer = TreePeer()) peer->SelectionChanged();
  RaiseEvent(OnChange, this, nullptr);
}

TTreeNode* TTreeView::SelectionAfterDeleting(TTreeNode* node) const {
  if (TTreeNode* next = node->GetNextSibling()) return next;
  if (TTreeNode* parent = node->Parent()) return parent;
  return node->GetPrevSibling();
}

void TTreeView::FullExpand() {
  for (TTreeNode* node = items_.GetFirstNode(); node; node = node->GetNext())
    node->SetExpanded(true);
}

void TTreeView::FullCollapse() {
  for (TTreeNode* node = items_.GetFirstNode(); node; node = node->GetNext()) {
    node->SetExpanded(false);
  }
}

void TTreeView::OptionsChanged() {
  if (auto* peer = TreePeer()) peer->OptionsChanged();
}

void TTreeView::SetReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  OptionsChanged();
}

void TTreeView::SetRowSelect(bool rowSelect) {
  if (rowSelect_ == rowSelect) return;
  rowSelect_ = rowSelect;
  OptionsChanged();
}

void TTreeView::SetShowLines(bool showLines) {
  if (showLines_ == showLines) return;
  showLines_ = showLines;
  OptionsChanged();
}

void TTreeView::SetIndent(int indent) {
  if (indent_ == indent || indent < 0) return;
  indent_ = indent;
  OptionsChanged();
}

void TTreeView::SetHideSelection(bool hide) {
  if (hideSelection_ == hide) return;
  hideSelection_ = hide;
  OptionsChanged();
}

void TTreeView::NativeNodeSelected(TTreeNode* node) {
  Dispatch([&] { SetSelected(node); });
}

void TTreeView::NativeNodeExpanded(TTreeNode* node, bool expanded) {
  Dispatch([&] {
    if (node) node->SetExpanded(expanded);
  });
}

bool TTreeView::NativeBeginEdit(TTreeNode* node) {
  if (readOnly_ || !node || !Enabled()) return false;
  editing_ = node;
  return true;
}

void TTreeView::NativeEndEdit(TTreeNode* node, const std::string* text) {
  Dispatch([&] {
    if (editing_ != node || !node) return;
    editing_ = nullptr;
    // Esc ended the edit: the caption stays and nothing is raised.
    if (!text) return;
    std::string caption = *text;
    RaiseEvent(OnEdited, this, node, caption);
    node->SetText(caption);
  });
}

bool TTreeView::WantsKey(TKey key, TShiftState shift) const {
  // Enter and Esc end the edit, not the dialog; Delete or Ctrl+C work on
  // the text, not on the tree. Alt combinations still reach the menus.
  if (editing_ && !(shift & ssAlt)) return true;
  return TControl::WantsKey(key, shift);
}

void TTreeView::CancelEditing() {
  if (!editing_) return;
  // The window reports the end of the edit, which clears editing_.
  if (auto* peer = TreePeer()) peer->CancelEdit();
  editing_ = nullptr;
}

}  // namespace ui
