#pragma once
// The user's actions on the list and tree kinds, headless. Each ends with an
// idle pass, as a real message loop would run it once the queue is empty.
#include <string>
#include <string_view>

namespace ui {
class TComboBox;
class TListBox;
class TListView;
class TTreeNode;
class TTreeView;
}  // namespace ui

namespace ui::headless {

// A click on row `index` of a list box (-1: below the last row, no change).
void ClickItem(TListBox& listBox, int index);
void DoubleClickItem(TListBox& listBox, int index);
// Picks an item from the dropped-down list.
void PickItem(TComboBox& comboBox, int index);
// Types at the end of the box's text, one change per character.
void TypeText(TComboBox& comboBox, std::string_view typed);
// The box's text all selected and replaced at once: one change.
void ReplaceText(TComboBox& comboBox, const std::string& text);
// A click on row `index` of a list view: the row is selected, then OnClick.
void ClickItem(TListView& listView, int index);
void DoubleClickItem(TListView& listView, int index);
// A click on the check box of row `index`.
void ToggleCheck(TListView& listView, int index);
// A click on a node (null: nothing changes, as a click beside every node).
void ClickNode(TTreeView& treeView, TTreeNode* node);
// A click on the node's expand button.
void ToggleExpanded(TTreeView& treeView, TTreeNode& node);
// Opens the in-place edit box on the node's caption, as F2 or a slow click
// would (not in a read-only tree); it stays open.
void StartNodeEdit(TTreeView& treeView, TTreeNode& node);
// Types over the text of the open edit box.
void TypeInNodeEdit(TTreeView& treeView, const std::string& text);
// Edits the node's caption in place and ends the edit with Enter (or Esc
// with `cancel`), pressed in the tree's form; a read-only tree does not
// start the edit.
void EditNodeText(TTreeView& treeView, TTreeNode& node, const std::string& text,
                  bool cancel = false);

}  // namespace ui::headless
