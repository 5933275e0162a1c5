#pragma once
// A tree view: a tree of nodes with captions edited in place.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Controls.h"

namespace ui {

class TreeViewPeer;
class TTreeView;
class TTreeNodes;

enum TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };

class TTreeNode {
 public:
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  void* Data() const { return data_; }
  void SetData(void* data) { data_ = data; }
  // The tree has no images: forms keep a number of their own here.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index) { imageIndex_ = index; }

  // Null for a top-level node.
  TTreeNode* Parent() const;
  int Count() const { return static_cast<int>(children_.size()); }
  bool HasChildren() const { return !children_.empty(); }
  TTreeNode* Item(int index) const;
  TTreeNode* operator[](int index) const { return Item(index); }
  // The place among its siblings, from 0.
  int Index() const;
  // 0 for a top-level node.
  int Level() const;
  TTreeNode* GetFirstChild() const;
  TTreeNode* GetLastChild() const;
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next node in tree order (parents before children, collapsed
  // branches included), or null after the last.
  TTreeNode* GetNext() const;
  // The place in tree order, from 0.
  int AbsoluteIndex() const;
  TTreeView& TreeView() const { return tree_; }

  // A node without children is never expanded.
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool expanded);
  void Expand(bool recurse);
  void Collapse(bool recurse);
  bool Selected() const;
  // Moves the node with its branch: naInsert before `destination`, naAdd as
  // the last sibling of `destination` (null: the last top-level node),
  // naAddChild as its last child, the …First modes as the first. The
  // selection stays where it was and raises nothing.
  void MoveTo(TTreeNode* destination, TNodeAttachMode mode);
  // Deletes the node with its branch.
  void Delete();
  void DeleteChildren();
  // Starts the in-place editing of the caption (not in a read-only tree).
  void EditText();

 private:
  friend class TTreeNodes;
  friend class TTreeView;
  TTreeNode(TTreeView& tree, TTreeNode* parent);
  bool IsWithin(const TTreeNode* ancestor) const;

  TTreeView& tree_;
  TTreeNode* parent_;
  std::vector<std::unique_ptr<TTreeNode>> children_;
  std::string text_;
  void* data_ = nullptr;
  int imageIndex_ = -1;
  bool expanded_ = false;
  // Where Index() last found the node among its siblings.
  mutable std::size_t indexHint_ = 0;
};

class TTreeNodes {
 public:
  // Every node, expanded or not.
  int Count() const;
  // The node at a place in tree order; null outside 0 … Count − 1.
  TTreeNode* Item(int absoluteIndex) const;
  TTreeNode* operator[](int absoluteIndex) const { return Item(absoluteIndex); }
  TTreeNode* GetFirstNode() const;
  // A last sibling of `sibling` (null: a last top-level node).
  TTreeNode* Add(TTreeNode* sibling, const std::string& text);
  TTreeNode* AddFirst(TTreeNode* sibling, const std::string& text);
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
  TTreeNode* AddChildFirst(TTreeNode* parent, const std::string& text);
  // Before `sibling` (null: a last top-level node).
  TTreeNode* Insert(TTreeNode* sibling, const std::string& text);
  void Delete(TTreeNode* node);
  // Removes every node; a selection there was ends with one OnChange.
  void Clear();
  // Lay out the tree once after many additions.
  void BeginUpdate();
  void EndUpdate();

 private:
  friend class TTreeView;
  friend class TTreeNode;
  explicit TTreeNodes(TTreeView& tree);
  TTreeNode* AddAt(TTreeNode* parent, int index, const std::string& text);
  TTreeView& tree_;
  std::unique_ptr<TTreeNode> root_;
  int updateLock_ = 0;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, std::string& S)>;

class TTreeView : public TControl {
 public:
  explicit TTreeView(TComponent* owner);
  ~TTreeView() override;

  TTreeNodes& Items() { return items_; }
  const TTreeNodes& Items() const { return items_; }

  TTreeNode* Selected() const { return selected_; }
  // Every change of the selection raises OnChange, null included. A node in
  // a collapsed branch gets its parents expanded, as the window shows it.
  void SetSelected(TTreeNode* node);
  void FullExpand();
  void FullCollapse();

  // Read-only: captions are not edited in place.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool rowSelect);
  // The lines between nodes; a whole-row selection shows only without them.
  bool ShowLines() const { return showLines_; }
  void SetShowLines(bool showLines);
  // The indentation of a level, in 96-DPI pixels.
  int Indent() const { return indent_; }
  void SetIndent(int indent);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool hide);
  // The node whose caption is being edited in place, or null.
  TTreeNode* Editing() const { return editing_; }

  TTVChangedEvent OnChange;
  // The user ended an in-place edit; the handler may change S, which then
  // becomes the caption.
  TTVEditedEvent OnEdited;

  void NativeNodeSelected(TTreeNode* node);
  void NativeNodeExpanded(TTreeNode* node, bool expanded);
  // The user began (true) or cancelled an in-place edit.
  bool NativeBeginEdit(TTreeNode* node);
  void NativeEndEdit(TTreeNode* node, const std::string* text);
  // While a caption is edited the edit box takes the keys, Alt ones aside.
  bool WantsKey(TKey key, TShiftState shift) const override;

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  void OptionsChanged();
  void ShowNode(TTreeNode* node);
  // Where the selection goes when a branch that holds it is deleted: the
  // next sibling, else the parent, else the previous sibling.
  TTreeNode* SelectionAfterDeleting(TTreeNode* node) const;
  // The selection changed without SetSelected (its node was deleted).
  void SelectionReplaced(TTreeNode* node);
  // Nodes are about to be added, moved or removed: an open edit box would
  // then stand over another row, so the edit ends, cancelled.
  void CancelEditing();
  TreeViewPeer* TreePeer() const;

  TTreeNodes items_;
  TTreeNode* selected_ = nullptr;
  TTreeNode* editing_ = nullptr;
  bool readOnly_ = false;
  bool rowSelect_ = false;
  bool showLines_ = true;
  int indent_ = 19;
  bool hideSelection_ = true;
};

}  // namespace ui
