#pragma once
// A report-style list view: columns, rows with sub-items and check marks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/Strings.h"

namespace ui {

class ListViewPeer;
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
  // Between the two the window is not redrawn, so that many rows added or
  // changed at once show together at the end; pairs nest.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updateCount_ > 0; }

 private:
  friend class TListItem;
  friend class TListView;
  explicit TListItems(TListView& view) : view_(view) {}
  TListView& view_;
  std::vector<std::unique_ptr<TListItem>> items_;
  int updateCount_ = 0;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType { stNone, stText };

using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
// A cell's text of an owner-data list view: column 0 is the caption.
using TLVGetTextEvent = std::function<std::string(int Row, int Column)>;
using TLVRowChangeEvent = std::function<void(TObject* Sender, int Row, TItemChange Change)>;

// A list view of single selection. Row captions are not edited in place.
//
// With OwnerData the view holds no rows (Items stays empty), only their
// count, the selected row and the check marks; the window asks OnGetText for
// the cells it draws, so thousands of rows show at once. The owner keeps the
// order (SortType does not apply).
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

  // Set before the window is made.
  bool OwnerData() const { return ownerData_; }
  void SetOwnerData(bool ownerData);
  // The rows of an owner-data view, or Items().Count().
  int RowCount() const;
  // Every row of an owner-data view may be new: the window asks for the
  // texts again, the check marks are cleared, the selected row stays where
  // it is while it is below `count`.
  void SetRowCount(int count);
  // A cell's text, as the window shows it: OnGetText's for owner data.
  std::string CellText(int row, int column) const;
  // Check marks by row, for owner data as for items.
  bool RowChecked(int row) const;
  void SetRowChecked(int row, bool checked);
  // The texts of an owner-data row changed: the window draws it again.
  void RowTextChanged(int row);
  TLVGetTextEvent OnGetText;
  // An owner-data row's check mark or selection changed, by code or by the user.
  TLVRowChangeEvent OnRowChange;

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
  void UpdatingChanged();
  // Puts a row at its place by caption; true when it moved.
  bool Resort(TListItem& item);
  void RaiseChange(TListItem* item, TItemChange change);
  void RowStateChanged(int row);
  ListViewPeer* ListPeer() const;

  TListColumns columns_;
  TListItems items_;
  TViewStyle viewStyle_ = vsIcon;
  bool checkBoxes_ = false;
  bool gridLines_ = false;
  bool rowSelect_ = false;
  bool hideSelection_ = true;
  TSortType sortType_ = stNone;
  bool ownerData_ = false;
  // Owner data: a check mark per row, and the selected row or -1.
  std::vector<bool> rowChecks_;
  int selectedRow_ = -1;
};

}  // namespace ui
