#pragma once
// The list and tree kinds: list boxes, combo boxes, memos, report-style list
// views and tree views. As everywhere in the layer, the object holds the
// state (items, selection, check marks, the node tree) and its peer mirrors
// it; the user's actions come back through the Native… entry points.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/StdCtrls.h"

namespace ui {

// An ordered list of strings that tells its control about every change.
class TStrings {
 public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  int Count() const { return static_cast<int>(strings_.size()); }
  // Throws ui::Exception for an index outside 0 … Count − 1.
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  void SetStrings(int index, const std::string& text);
  int Add(const std::string& text);
  void Insert(int index, const std::string& text);
  void Delete(int index);
  void Exchange(int first, int second);
  void Clear();
  // The first string equal to `text` (exactly), or -1.
  int IndexOf(const std::string& text) const;
  // Every string followed by '\n'; setting splits at '\n' (a "\r\n" counts
  // as one break) and a last empty piece is no line.
  std::string Text() const;
  void SetText(const std::string& text);
  void Assign(const std::vector<std::string>& strings);
  const std::vector<std::string>& Vector() const { return strings_; }

  enum class Change { Inserted, Deleted, Replaced, Reset };
  // The owner's hook: what changed and where (Reset: everything).
  std::function<void(Change, int index)> OnChanged;

 private:
  void CheckIndex(int index) const;
  void Notify(Change change, int index);
  std::vector<std::string> strings_;
};

class TListBox : public TControl {
 public:
  explicit TListBox(TComponent* owner);
  TStrings& Items() { return items_; }
  const TStrings& Items() const { return items_; }
  // -1 when no row is selected. Setting it raises nothing; an index outside
  // the rows selects none.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  // The height of a row, in 96-DPI pixels.
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int height);

  // The user picked row `index` (with the mouse or the keyboard): the row is
  // selected and OnClick raised.
  void NativeSelect(int index);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;

 private:
  void ItemsChanged(TStrings::Change change, int index);
  TStrings items_;
  int itemIndex_ = -1;
  int itemHeight_ = 13;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TControl {
 public:
  explicit TComboBox(TComponent* owner);
  // csDropDown: the box can be typed in; csDropDownList: only picked from.
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style);
  TStrings& Items() { return items_; }
  const TStrings& Items() const { return items_; }
  // The item last picked or set, -1 for none; typing in the box clears it.
  // Setting it shows the item's text and raises nothing.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  // Rows of the dropped-down list before it scrolls.
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int count);
  // The user has opened the list and not closed it yet.
  bool DroppedDown() const { return droppedDown_; }
  // An open list takes every key but Tab: Esc and Enter close the list, not
  // the dialog.
  bool WantsKey(TKey key, TShiftState shift) const override;

  // Text from code (SetText) raises nothing, as the classic library's combo
  // box; it selects the item of that text in a drop-down list.
  TNotifyEvent OnChange;

  // The user picked an item: ItemIndex and Text follow, then OnClick and OnChange.
  void NativeSelect(int index);
  // The user typed: the text changes, no item stays selected, OnChange.
  void NativeEditChange(const std::string& text);
  // The list opened (true) or closed.
  void NativeDroppedDown(bool dropped);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;
  void TextChanged() override;

 private:
  void ItemsChanged(TStrings::Change change, int index);
  void ShowItemText();
  TStrings items_;
  TComboBoxStyle style_ = csDropDown;
  int itemIndex_ = -1;
  int dropDownCount_ = 8;
  bool droppedDown_ = false;
  // Set while the control itself changes the text.
  bool settingText_ = false;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit. Text and Lines are two views of one content: lines end
// with '\n' inside the program whatever the window uses.
class TMemo : public TEdit {
 public:
  explicit TMemo(TComponent* owner);
  // Changing a line changes Text and so raises OnChange once per change.
  TStrings& Lines() { return lines_; }
  const TStrings& Lines() const { return lines_; }
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle scrollBars);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wordWrap);
  // With WantTabs, Tab types a tab character instead of moving the focus.
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool wantTabs) { wantTabs_ = wantTabs; }
  bool WantsKey(TKey key, TShiftState shift) const override;

  // The text the window shows, line breaks as "\r\n" or "\n".
  void NativeMemoChanged(const std::string& text);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;
  void TextChanged() override;

 private:
  void LinesChanged();
  void RecreateWindow();
  TStrings lines_;
  TScrollStyle scrollBars_ = ssNone;
  bool wordWrap_ = true;
  bool wantTabs_ = false;
  bool loadingLines_ = false;
};

class ListViewPeer;
class TreeViewPeer;
class TListView;
class TListItems;

class TListColumn {
 public:
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  int Width() const { return width_; }
  void SetWidth(int width);
  int Index() const { return index_; }

 private:
  friend class TListView;
  friend class TListColumns;
  explicit TListColumn(TListView& view) : view_(view) {}
  TListView& view_;
  std::string caption_;
  int width_ = 50;
  int index_ = 0;
};

class TListColumns {
 public:
  int Count() const { return static_cast<int>(columns_.size()); }
  TListColumn* Items(int index) const;
  TListColumn* operator[](int index) const { return Items(index); }
  TListColumn* Add();
  void Clear();

 private:
  friend class TListView;
  explicit TListColumns(TListView& view) : view_(view) {}
  TListView& view_;
  std::vector<std::unique_ptr<TListColumn>> columns_;
};

enum TItemChange { ctText, ctImage, ctState };

class TListItem {
 public:
  TListItem(const TListItem&) = delete;
  TListItem& operator=(const TListItem&) = delete;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // The texts of the columns after the first.
  TStrings& SubItems() { return subItems_; }
  const TStrings& SubItems() const { return subItems_; }
  void* Data() const { return data_; }
  void SetData(void* data) { data_ = data; }
  // A change raises the list view's OnChange.
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  // Selecting a row unselects the one selected before: one OnChange for
  // each row whose state changed, the unselected first.
  bool Selected() const { return selected_; }
  void SetSelected(bool selected);
  // The row's place in the list, counting from 0.
  int Index() const;
  TListView& ListView() const { return view_; }
  void Delete();

 private:
  friend class TListItems;
  friend class TListView;
  explicit TListItem(TListView& view);
  TListView& view_;
  std::string caption_;
  TStrings subItems_;
  void* data_ = nullptr;
  bool checked_ = false;
  bool selected_ = false;
  // Where Index() last found the row.
  mutable std::size_t indexHint_ = 0;
};

class TListItems {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TListItem* Item(int index) const;
  TListItem* operator[](int index) const { return Item(index); }
  // A new row at the end (in a sorted list view: at its place by caption,
  // once its caption is set).
  TListItem* Add();
  TListItem* Insert(int index);
  void Delete(int index);
  void Clear();
  int IndexOf(const TListItem* item) const;

 private:
  friend class TListItem;
  friend class TListView;
  explicit TListItems(TListView& view) : view_(view) {}
  TListView& view_;
  std::vector<std::unique_ptr<TListItem>> items_;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType { stNone, stText };

using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;

// A list view of single selection. Row captions are not edited in place.
class TListView : public TControl {
 public:
  explicit TListView(TComponent* owner);
  ~TListView() override;

  TListColumns& Columns() { return columns_; }
  TListItems& Items() { return items_; }
  const TListItems& Items() const { return items_; }

  TViewStyle ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TViewStyle style);
  bool CheckBoxes() const { return checkBoxes_; }
  void SetCheckBoxes(bool checkBoxes);
  bool GridLines() const { return gridLines_; }
  void SetGridLines(bool gridLines);
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool rowSelect);
  // Off: the selection stays visible while the control has no focus.
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool hide);
  // stText keeps the rows in the order of their captions, letter case aside.
  TSortType SortType() const { return sortType_; }
  void SetSortType(TSortType sortType);

  TListItem* Selected() const;
  // Null selects no row.
  void SetSelected(TListItem* item);
  int ItemIndex() const;
  void SetItemIndex(int index);

  // A row's caption, check mark or selection changed, by code or by the user.
  TLVChangeEvent OnChange;

  // The user's actions, by row index.
  void NativeItemSelected(int index, bool selected);
  void NativeItemChecked(int index, bool checked);

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;

 private:
  friend class TListColumn;
  friend class TListColumns;
  friend class TListItem;
  friend class TListItems;
  void ColumnsChanged();
  void StyleChanged();
  void ItemChanged(TListItem& item, TItemChange change);
  void ItemInserted(int index);
  void ItemDeleted(int index);
  // Puts a row at its place by caption; true when it moved.
  bool Resort(TListItem& item);
  void RaiseChange(TListItem* item, TItemChange change);
  ListViewPeer* ListPeer() const;

  TListColumns columns_;
  TListItems items_;
  TViewStyle viewStyle_ = vsIcon;
  bool checkBoxes_ = false;
  bool gridLines_ = false;
  bool rowSelect_ = false;
  bool hideSelection_ = true;
  TSortType sortType_ = stNone;
};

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
