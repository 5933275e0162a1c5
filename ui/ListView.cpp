#include "ui/ListView.h"

#include <algorithm>
#include <utility>

#include "platform/Text.h"
#include "ui/Backend.h"
#include "ui/Dispatch.h"
#include "ui/Exception.h"
#include "ui/PlaceNear.h"

namespace ui {

namespace {

// The order of a sorted list view: letter case aside (Latin and Cyrillic),
// 'ё' beside 'е'; captions equal but for case keep the upper case first.
unsigned SortWeight(char32_t point) {
  if (point >= U'A' && point <= U'Z') point += 0x20;
  if (point >= U'\u0410' && point <= U'\u042F') point += 0x20;
  if (point == U'\u0401') point = U'\u0451';
  if (point == U'\u0451') return (U'\u0435' << 1) | 1;
  return static_cast<unsigned>(point) << 1;
}

bool CaptionBefore(const std::string& a, const std::string& b) {
  const std::u32string left = text::CodePoints(a), right = text::CodePoints(b);
  const auto weights = [](char32_t x, char32_t y) { return SortWeight(x) < SortWeight(y); };
  if (std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), weights)) {
    return true;
  }
  if (std::lexicographical_compare(right.begin(), right.end(), left.begin(), left.end(), weights)) {
    return false;
  }
  return a < b;
}

}  // namespace

// TListView: columns

void TListColumn::SetCaption(const std::string& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  view_.ColumnsChanged();
}

void TListColumn::SetWidth(int width) {
  if (width_ == width) return;
  width_ = width;
  view_.ColumnsChanged();
}

TListColumn* TListColumns::Items(int index) const {
  if (index < 0 || index >= Count()) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  }
  return columns_[static_cast<std::size_t>(index)].get();
}

TListColumn* TListColumns::Add() {
  columns_.push_back(std::unique_ptr<TListColumn>(new TListColumn(view_)));
  columns_.back()->index_ = Count() - 1;
  view_.ColumnsChanged();
  return columns_.back().get();
}

void TListColumns::Clear() {
  if (columns_.empty()) return;
  columns_.clear();
  view_.ColumnsChanged();
}

// TListView: rows

TListItem::TListItem(TListView& view) : view_(view) {
  subItems_.OnChanged = [this](TStrings::Change, int) {
    const int index = Index();
    if (auto* peer = view_.ListPeer(); peer && index >= 0) peer->ItemChanged(index);
  };
}

void TListItem::SetCaption(const std::string& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  view_.Resort(*this);
  view_.ItemChanged(*this, ctText);
}

void TListItem::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  view_.ItemChanged(*this, ctState);
}

void TListItem::SetSelected(bool selected) {
  if (selected_ == selected) return;
  if (selected) {
    if (TListItem* before = view_.Selected()) before->SetSelected(false);
  }
  selected_ = selected;
  view_.ItemChanged(*this, ctState);
}

int TListItem::Index() const { return view_.items_.IndexOf(this); }

void TListItem::Delete() { view_.items_.Delete(Index()); }

TListItem* TListItems::Item(int index) const {
  if (index < 0 || index >= Count()) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  }
  return items_[static_cast<std::size_t>(index)].get();
}

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int index) {
  if (view_.ownerData_) throw Exception("An owner-data list view holds no items");
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, std::unique_ptr<TListItem>(new TListItem(view_)));
  items_[static_cast<std::size_t>(index)]->indexHint_ = static_cast<std::size_t>(index);
  view_.ItemInserted(index);
  return items_[static_cast<std::size_t>(index)].get();
}

void TListItems::Delete(int index) {
  Item(index);
  items_.erase(items_.begin() + index);
  view_.ItemDeleted(index);
}

void TListItems::Clear() {
  if (items_.empty()) return;
  items_.clear();
  view_.ItemDeleted(-1);
}

void TListItems::BeginUpdate() {
  if (++updateCount_ == 1) view_.UpdatingChanged();
}

void TListItems::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) view_.UpdatingChanged();
}

int TListItems::IndexOf(const TListItem* item) const {
  return item ? PlaceNear(items_, item, item->indexHint_) : -1;
}

TListView::TListView(TComponent* owner) : TControl(owner), columns_(*this), items_(*this) {
  SetTabStop(true);
  SetBounds(0, 0, 250, 150);
}

// The window goes first: its last notifications must find the rows in place.
TListView::~TListView() { DestroyHandle(); }

std::unique_ptr<ControlPeer> TListView::CreatePeer(Backend& backend) {
  return backend.CreateListViewPeer(*this);
}

ListViewPeer* TListView::ListPeer() const { return PeerAs<ListViewPeer>(); }

void TListView::ColumnsChanged() {
  for (int i = 0; i < columns_.Count(); ++i) columns_[i]->index_ = i;
  if (auto* peer = ListPeer()) peer->ColumnsChanged();
}

void TListView::StyleChanged() {
  if (auto* peer = ListPeer()) peer->StyleChanged();
}

void TListView::SetViewStyle(TViewStyle style) {
  if (viewStyle_ == style) return;
  viewStyle_ = style;
  StyleChanged();
}

void TListView::SetCheckBoxes(bool checkBoxes) {
  if (checkBoxes_ == checkBoxes) return;
  checkBoxes_ = checkBoxes;
  StyleChanged();
}

void TListView::SetGridLines(bool gridLines) {
  if (gridLines_ == gridLines) return;
  gridLines_ = gridLines;
  StyleChanged();
}

void TListView::SetRowSelect(bool rowSelect) {
  if (rowSelect_ == rowSelect) return;
  rowSelect_ = rowSelect;
  StyleChanged();
}

void TListView::SetHideSelection(bool hide) {
  if (hideSelection_ == hide) return;
  hideSelection_ = hide;
  StyleChanged();
}

void TListView::SetSortType(TSortType sortType) {
  if (sortType_ == sortType) return;
  sortType_ = sortType;
  if (sortType_ != stText) return;
  std::stable_sort(items_.items_.begin(), items_.items_.end(), [](const auto& a, const auto& b) {
    return CaptionBefore(a->caption_, b->caption_);
  });
  if (auto* peer = ListPeer()) {
    peer->ItemDeleted(-1);
    for (int i = 0; i < items_.Count(); ++i) peer->ItemInserted(i);
  }
}

bool TListView::Resort(TListItem& item) {
  if (sortType_ != stText) return false;
  auto& rows = items_.items_;
  const int from = item.Index();
  std::unique_ptr<TListItem> moving = std::move(rows[static_cast<std::size_t>(from)]);
  rows.erase(rows.begin() + from);
  // After the rows of an equal caption: equal captions keep their order.
  auto place = std::upper_bound(rows.begin(), rows.end(), item.caption_,
                                [](const std::string& caption, const auto& row) {
                                  return CaptionBefore(caption, row->caption_);
                                });
  const int to = static_cast<int>(place - rows.begin());
  rows.insert(place, std::move(moving));
  if (to == from) return false;
  if (auto* peer = ListPeer()) {
    peer->ItemDeleted(from);
    peer->ItemInserted(to);
  }
  return true;
}

void TListView::ItemChanged(TListItem& item, TItemChange change) {
  if (auto* peer = ListPeer()) peer->ItemChanged(item.Index());
  RaiseChange(&item, change);
}

void TListView::ItemInserted(int index) {
  if (auto* peer = ListPeer()) peer->ItemInserted(index);
}

void TListView::ItemDeleted(int index) {
  if (auto* peer = ListPeer()) peer->ItemDeleted(index);
}

void TListView::UpdatingChanged() {
  if (auto* peer = ListPeer()) peer->UpdatingChanged();
}

void TListView::RaiseChange(TListItem* item, TItemChange change) {
  RaiseEvent(OnChange, this, item, change);
}

void TListView::SetOwnerData(bool ownerData) {
  if (ownerData_ == ownerData) return;
  if (ListPeer()) throw Exception("A list view's owner data is set before its window is made");
  items_.Clear();
  ownerData_ = ownerData;
  rowChecks_.clear();
  selectedRow_ = -1;
}

int TListView::RowCount() const {
  return ownerData_ ? static_cast<int>(rowChecks_.size()) : items_.Count();
}

void TListView::SetRowCount(int count) {
  if (!ownerData_) throw Exception("Only an owner-data list view has a row count of its own");
  rowChecks_.assign(static_cast<std::size_t>(std::max(count, 0)), false);
  if (selectedRow_ >= RowCount()) selectedRow_ = -1;
  if (auto* peer = ListPeer()) peer->RowCountChanged();
}

std::string TListView::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0) return {};
  if (ownerData_) return OnGetText ? OnGetText(row, column) : std::string();
  const TListItem* item = items_[row];
  if (column == 0) return item->Caption();
  return column <= item->SubItems().Count() ? item->SubItems()[column - 1] : std::string();
}

bool TListView::RowChecked(int row) const {
  if (row < 0 || row >= RowCount()) {
    throw Exception("List index out of bounds (" + std::to_string(row) + ")");
  }
  return ownerData_ ? rowChecks_[static_cast<std::size_t>(row)] : items_[row]->Checked();
}

void TListView::SetRowChecked(int row, bool checked) {
  if (RowChecked(row) == checked) return;
  if (!ownerData_) {
    items_[row]->SetChecked(checked);
    return;
  }
  rowChecks_[static_cast<std::size_t>(row)] = checked;
  RowStateChanged(row);
}

void TListView::RowTextChanged(int row) {
  if (!ownerData_ || row < 0 || row >= RowCount()) return;
  if (auto* peer = ListPeer()) peer->ItemChanged(row);
}

void TListView::RowStateChanged(int row) {
  if (auto* peer = ListPeer()) peer->ItemChanged(row);
  if (OnRowChange) OnRowChange(this, row, ctState);
}

TListItem* TListView::Selected() const {
  for (const auto& item : items_.items_) {
    if (item->selected_) return item.get();
  }
  return nullptr;
}

void TListView::SetSelected(TListItem* item) {
  if (ownerData_) {
    if (!item) SetItemIndex(-1);
    return;
  }
  if (item) {
    item->SetSelected(true);
  } else if (TListItem* before = Selected()) {
    before->SetSelected(false);
  }
}

int TListView::ItemIndex() const {
  if (ownerData_) return selectedRow_;
  const TListItem* item = Selected();
  return item ? item->Index() : -1;
}

void TListView::SetItemIndex(int index) {
  if (ownerData_) {
    if (index < 0 || index >= RowCount()) index = -1;
    if (index == selectedRow_) return;
    // As with items: the row unselected first, then the one selected.
    if (const int before = std::exchange(selectedRow_, -1); before >= 0) RowStateChanged(before);
    selectedRow_ = index;
    if (index >= 0) RowStateChanged(index);
    return;
  }
  SetSelected(index >= 0 && index < items_.Count() ? items_[index] : nullptr);
}

void TListView::NativeItemSelected(int index, bool selected) {
  Dispatch([&] {
    if (ownerData_) {
      if (selected) {
        SetItemIndex(index);
      } else if (index == selectedRow_) {
        SetItemIndex(-1);
      }
      return;
    }
    if (index < 0 || index >= items_.Count()) return;
    items_[index]->SetSelected(selected);
  });
}

void TListView::NativeItemChecked(int index, bool checked) {
  Dispatch([&] {
    if (ownerData_) {
      if (index >= 0 && index < RowCount()) SetRowChecked(index, checked);
      return;
    }
    if (index < 0 || index >= items_.Count()) return;
    items_[index]->SetChecked(checked);
  });
}

}  // namespace ui
