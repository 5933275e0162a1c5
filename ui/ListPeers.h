#pragma once
// What a backend provides for the list and tree kinds. The peer reads the
// control's state itself when told what changed.
#include "ui/Backend.h"

namespace ui {

class TListItem;
class TTreeNode;

// List boxes and combo boxes.
class ItemsPeer : public ControlPeer {
 public:
  virtual void ItemsChanged() = 0;
  virtual void ItemIndexChanged() = 0;
};

class MemoPeer : public EditPeer {};

class ListViewPeer : public ControlPeer {
 public:
  virtual void ColumnsChanged() = 0;
  virtual void StyleChanged() = 0;
  virtual void ItemInserted(int index) = 0;
  virtual void ItemDeleted(int index) = 0;
  // Caption, sub-items, check mark or selection of one row.
  virtual void ItemChanged(int index) = 0;
};

class TreeViewPeer : public ControlPeer {
 public:
  // The node and its branch now sit at their place in the tree.
  virtual void NodeInserted(TTreeNode& node) = 0;
  // The node and its branch are about to leave the tree (deleted or moved).
  virtual void NodeRemoving(TTreeNode& node) = 0;
  // Every node is about to leave the tree at once.
  virtual void AllNodesRemoving() = 0;
  virtual void NodeTextChanged(TTreeNode& node) = 0;
  virtual void NodeExpandedChanged(TTreeNode& node) = 0;
  virtual void SelectionChanged() = 0;
  virtual void OptionsChanged() = 0;
  virtual void UpdatingChanged(bool updating) = 0;
  virtual void EditNode(TTreeNode& node) = 0;
  // Closes the open edit box; the caption stays as it was.
  virtual void CancelEdit() = 0;
};

}  // namespace ui
