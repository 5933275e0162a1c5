/*
 * Holds the state behind string lists, list boxes, combo boxes, memos, list views and tree views;
 * a backend peer, when a window exists, is told what changed. User actions come back through the
 * Native methods, which run inside Dispatch and largely reuse the setters that code calls. An
 * equality test at the head of setters such as SetSelected ends the round trip when a window
 * echoes a change. Tree nodes are announced to the peer before they are removed, list rows after.
 */
#include "ui/ListControls.h"

#include <algorithm>

#include "platform/Exception.h"
#include "platform/Text.h"
#include "ui/Dispatch.h"
#include "ui/ListPeers.h"

namespace ui {

namespace {

// Keeps a row index pointing at the same row across a change of the list.
int FollowChange(int selected, TStrings::Change change, int index) {
  if (selected < 0) return selected;
  switch (change) {
    case TStrings::Change::Inserted:
      // With row 3 selected, an insertion at 3 pushes it to 4, while one at 4 leaves it alone.
      return index <= selected ? selected + 1 : selected;
    case TStrings::Change::Deleted:
      // Deleting the selected row selects none; no neighbour takes its place.
      if (index == selected) return -1;
      return index < selected ? selected - 1 : selected;
    case TStrings::Change::Replaced:
      return selected;
    case TStrings::Change::Reset:
      return -1;
  }
  return selected;
}

// The order of a sorted list view: letter case aside (Latin and Cyrillic),
// 'ё' beside 'е'; captions equal but for case keep the upper case first.
unsigned SortWeight(char32_t point) {
  if (point >= U'A' && point <= U'Z') point += 0x20;
  if (point >= U'\u0410' && point <= U'\u042F') point += 0x20;
  // 'Ё' lies outside the range lowered above and needs its own step.
  if (point == U'\u0401') point = U'\u0451';
  // Weights are doubled to leave a free odd number after each letter: 'е' is 0x86A, 'ё' 0x86B and
  // 'ж' 0x86C.
  if (point == U'\u0451') return (U'\u0435' << 1) | 1;
  return static_cast<unsigned>(point) << 1;
}

bool CaptionBefore(const std::string& a, const std::string& b) {
  const std::u32string left = text::CodePoints(a), right = text::CodePoints(b);
  const auto weights = [](char32_t x, char32_t y) { return SortWeight(x) < SortWeight(y); };
  if (std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), weights)) {
    return true;
  }
  // Neither caption being less in both directions means equal weights, and only then does the last
  // line decide.
  if (std::lexicographical_compare(right.begin(), right.end(), left.begin(), left.end(), weights)) {
    return false;
  }
  // The raw strings break the tie, 'A' before 'a', so only identical captions count as equal.
  return a < b;
}

// The place of `item` in `list`, searched outward from `hint`, which is then
// updated: walking a list in order, or after an entry came or went, the item
// is there or next to it, so a walk over ten thousand rows stays linear.
template <class T>
int PlaceNear(const std::vector<std::unique_ptr<T>>& list, const T* item, std::size_t& hint) {
  const std::size_t start = hint;
  // Runs until both ends are passed, so a stale hint, even one beyond the end, only costs time.
  // With five entries and hint 3 the places tried are 3, 4, 2, 1, 0.
  for (std::size_t distance = 0; start + distance < list.size() || distance <= start; ++distance) {
    // Unsigned: a place below 0 wraps beyond the end and is skipped.
    for (const std::size_t i : {start + distance, start - distance}) {
      if (i < list.size() && list[i].get() == item) {
        hint = i;
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

}  // namespace

// TStrings

void TStrings::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  }
}

void TStrings::Notify(Change change, int index) {
  if (OnChanged) OnChanged(change, index);
}

const std::string& TStrings::Strings(int index) const {
  CheckIndex(index);
  return strings_[static_cast<std::size_t>(index)];
}

void TStrings::SetStrings(int index, const std::string& text) {
  CheckIndex(index);
  if (strings_[static_cast<std::size_t>(index)] == text) return;
  strings_[static_cast<std::size_t>(index)] = text;
  Notify(Change::Replaced, index);
}

int TStrings::Add(const std::string& text) {
  Insert(Count(), text);
  return Count() - 1;
}

void TStrings::Insert(int index, const std::string& text) {
  // Count() itself is allowed here, unlike in CheckIndex: it appends.
  if (index < 0 || index > Count()) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  }
  strings_.insert(strings_.begin() + index, text);
  Notify(Change::Inserted, index);
}

void TStrings::Delete(int index) {
  CheckIndex(index);
  strings_.erase(strings_.begin() + index);
  Notify(Change::Deleted, index);
}

void TStrings::Exchange(int first, int second) {
  CheckIndex(first);
  CheckIndex(second);
  if (first == second) return;
  std::swap(strings_[static_cast<std::size_t>(first)], strings_[static_cast<std::size_t>(second)]);
  // Reported as two replacements, for which FollowChange keeps the index: a selection stays at its
  // place and does not travel with its string.
  Notify(Change::Replaced, first);
  Notify(Change::Replaced, second);
}

void TStrings::Clear() {
  if (strings_.empty()) return;
  strings_.clear();
  Notify(Change::Reset, -1);
}

int TStrings::IndexOf(const std::string& text) const {
  auto found = std::find(strings_.begin(), strings_.end(), text);
  return found == strings_.end() ? -1 : static_cast<int>(found - strings_.begin());
}

std::string TStrings::Text() const {
  std::string text;
  // The last line gets its line feed too: "a" and "b" give "a\nb\n", which SetText reads back as
  // two lines.
  for (const std::string& line : strings_) text += line + "\n";
  return text;
}

void TStrings::SetText(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A line feed ends a line and does not start another: "a\r\n\nb\n" gives "a", "" and "b".
  // Without a final line feed, start ends up one past the size, which also stops the loop.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  Assign(lines);
}

void TStrings::Assign(const std::vector<std::string>& strings) {
  // Equal contents raise no Reset, which would otherwise cost the owner its selection.
  if (strings_ == strings) return;
  strings_ = strings;
  Notify(Change::Reset, -1);
}

// TListBox

TListBox::TListBox(TComponent* owner) : TControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 121, 97);
  // Code edits the rows directly through Items(); this hook is how the control learns of it.
  items_.OnChanged = [this](TStrings::Change change, int index) { ItemsChanged(change, index); };
}

std::unique_ptr<ControlPeer> TListBox::CreatePeer(Backend& backend) {
  return backend.CreateListBoxPeer(*this);
}

void TListBox::ItemsChanged(TStrings::Change change, int index) {
  // Must come before the peer is told: the old index may point past the rows that are left.
  itemIndex_ = FollowChange(itemIndex_, change, index);
  if (auto* peer = PeerAs<ItemsPeer>()) peer->ItemsChanged();
}

void TListBox::SetItemIndex(int index) {
  // Brought to -1 before the comparison, so a bad index with nothing selected counts as no change.
  if (index < 0 || index >= items_.Count()) index = -1;
  if (itemIndex_ == index) return;
  itemIndex_ = index;
  if (auto* peer = PeerAs<ItemsPeer>()) peer->ItemIndexChanged();
}

void TListBox::SetItemHeight(int height) {
  if (itemHeight_ == height || height <= 0) return;
  itemHeight_ = height;
  if (auto* peer = PeerAs<ItemsPeer>()) peer->ItemsChanged();
}

void TListBox::NativeSelect(int index) {
  Dispatch([&] {
    if (!Enabled()) return;
    // SetItemIndex returns early for the row already selected, but Click still runs, so picking
    // the same row again raises it again.
    SetItemIndex(index);
    Click();
  });
}

// TComboBox

TComboBox::TComboBox(TComponent* owner) : TControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 145, metrics::kEditHeight);
  items_.OnChanged = [this](TStrings::Change change, int index) { ItemsChanged(change, index); };
}

std::unique_ptr<ControlPeer> TComboBox::CreatePeer(Backend& backend) {
  return backend.CreateComboBoxPeer(*this);
}

void TComboBox::SetStyle(TComboBoxStyle style) {
  if (style_ == style) return;
  style_ = style;
  // Typed text cannot stay in a drop-down list: it gives way to the selected item's text, or to
  // nothing.
  if (style_ == csDropDownList) ShowItemText();
  // The window's style is fixed at its creation; a new window has its list closed.
  droppedDown_ = false;
  if (HandleAllocated()) {
    DestroyHandle();
    CreateHandle();
  }
}

void TComboBox::ItemsChanged(TStrings::Change change, int index) {
  itemIndex_ = FollowChange(itemIndex_, change, index);
  if (auto* peer = PeerAs<ItemsPeer>()) peer->ItemsChanged();
  // A drop-down list shows the item's new text, or goes blank when the selected item was deleted.
  // An editable box keeps what it shows.
  if (style_ == csDropDownList) ShowItemText();
}

void TComboBox::ShowItemText() {
  // The flag makes TextChanged return at once. Without it the text would be looked up again, and
  // with two equal items a selection of the second would jump to the first.
  settingText_ = true;
  SetText(itemIndex_ >= 0 ? items_[itemIndex_] : std::string());
  settingText_ = false;
}

void TComboBox::SetItemIndex(int index) {
  if (index < 0 || index >= items_.Count()) index = -1;
  // The box shows the item's text, or nothing for -1, whatever was typed.
  if (itemIndex_ == index && Text() == (index < 0 ? std::string() : items_[index])) return;
  itemIndex_ = index;
  ShowItemText();
  if (auto* peer = PeerAs<ItemsPeer>()) peer->ItemIndexChanged();
}

void TComboBox::SetDropDownCount(int count) {
  if (dropDownCount_ == count || count <= 0) return;
  dropDownCount_ = count;
  if (ControlPeer* peer = Peer()) peer->BoundsChanged();
}

void TComboBox::TextChanged() {
  if (settingText_) return;
  if (style_ == csDropDownList) {
    // Only the text of an item can show in a drop-down list.
    itemIndex_ = items_.IndexOf(Text());
    // No item has this text: with the index at -1, ShowItemText empties the box again.
    if (itemIndex_ < 0 && !Text().empty()) ShowItemText();
    if (auto* peer = PeerAs<ItemsPeer>()) peer->ItemIndexChanged();
  } else if (itemIndex_ >= 0 && items_[itemIndex_] != Text()) {
    // An editable box keeps the text and only drops the selection. A text that equals another item
    // does not select that item.
    itemIndex_ = -1;
  }
}

void TComboBox::NativeSelect(int index) {
  Dispatch([&] {
    // A bad index is ignored here, whereas SetItemIndex would clear the selection.
    if (!Enabled() || index < 0 || index >= items_.Count()) return;
    // Index and text are both in place before Click and OnChange run, so handlers see the new
    // choice. The peer is not told, as the pick came from its window.
    itemIndex_ = index;
    settingText_ = true;
    SetText(items_[index]);
    settingText_ = false;
    Click();
    if (OnChange) OnChange(this);
  });
}

bool TComboBox::WantsKey(TKey key, TShiftState shift) const {
  // While the list is open, Enter and Esc belong to it and not to the form's default and cancel
  // buttons. Tab keeps its usual way.
  if (droppedDown_ && key != vkTab) return true;
  return TControl::WantsKey(key, shift);
}

// No handler runs: the state only decides where the next keys go.
void TComboBox::NativeDroppedDown(bool dropped) { droppedDown_ = dropped; }

void TComboBox::NativeEditChange(const std::string& text) {
  Dispatch([&] {
    if (!Enabled() || style_ == csDropDownList) return;
    // Typing leaves no item selected, even when the text equals one. This happens before the
    // comparison, so it holds for an unchanged text as well, which raises no OnChange.
    itemIndex_ = -1;
    if (text == Text()) return;
    settingText_ = true;
    SetTextFromNative(text);
    settingText_ = false;
    if (OnChange) OnChange(this);
  });
}

// TMemo

TMemo::TMemo(TComponent* owner) : TEdit(owner) {
  SetBounds(0, 0, 185, 89);
  // Lines and Text are two copies of the same content: this hook carries edits of the lines to the
  // text, and TextChanged carries the text to the lines.
  lines_.OnChanged = [this](TStrings::Change, int) { LinesChanged(); };
}

std::unique_ptr<ControlPeer> TMemo::CreatePeer(Backend& backend) {
  return backend.CreateMemoPeer(*this);
}

void TMemo::LinesChanged() {
  // TextChanged is filling the lines from the text, so writing them back would start the round
  // again.
  if (loadingLines_) return;
  SetText(lines_.Text());
}

void TMemo::TextChanged() {
  loadingLines_ = true;
  // After an edit of the lines this mostly finds them equal and changes nothing. An added string
  // that contains a line feed is split into separate lines here.
  lines_.SetText(Text());
  loadingLines_ = false;
  // The base class runs last, when the lines already match the text.
  TEdit::TextChanged();
}

void TMemo::NativeMemoChanged(const std::string& text) {
  std::string normalized;
  normalized.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Drops the carriage return of a CR LF pair only: "a\r\nb" becomes "a\nb", and a lone one
    // stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    normalized += text[i];
  }
  NativeTextChanged(normalized);
}

void TMemo::SetScrollBars(TScrollStyle scrollBars) {
  if (scrollBars_ == scrollBars) return;
  scrollBars_ = scrollBars;
  RecreateWindow();
}

void TMemo::SetWordWrap(bool wordWrap) {
  if (wordWrap_ == wordWrap) return;
  wordWrap_ = wordWrap;
  RecreateWindow();
}

// Callers store the new value first, so the new window is created with it. Without a window the
// value simply waits for the first one.
void TMemo::RecreateWindow() {
  // Scroll bars and wrapping are fixed at the window's creation.
  if (!HandleAllocated()) return;
  DestroyHandle();
  CreateHandle();
}

bool TMemo::WantsKey(TKey key, TShiftState shift) const {
  // Ctrl and Alt combinations stay shortcuts.
  if (!(shift & (ssCtrl | ssAlt))) {
    // Enter starts a new line and so must not reach the form's default button.
    if (key == vkReturn) return true;
    // Shift is not looked at, so Shift+Tab goes by wantTabs_ as well.
    if (key == vkTab) return wantTabs_;
  }
  return TEdit::WantsKey(key, shift);
}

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
  // Destroys the columns: pointers obtained from Add or Items are invalid from here on.
  columns_.clear();
  view_.ColumnsChanged();
}

// TListView: rows

TListItem::TListItem(TListView& view) : view_(view) {
  // Sub-items report to the peer only: unlike the caption, they neither move the row in a sorted
  // list nor raise OnChange. A row that is not in the list has index -1 and is passed over.
  subItems_.OnChanged = [this](TStrings::Change, int) {
    const int index = Index();
    if (auto* peer = view_.ListPeer(); peer && index >= 0) peer->ItemChanged(index);
  };
}

void TListItem::SetCaption(const std::string& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  // Sorted first, so that ItemChanged looks up and reports the row at its new place.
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
    // The earlier row is cleared before this one is marked, because Selected returns the first
    // marked row and could otherwise find this one. OnChange therefore runs twice, for the old row
    // and then for the new.
    if (TListItem* before = view_.Selected()) before->SetSelected(false);
  }
  selected_ = selected;
  view_.ItemChanged(*this, ctState);
}

int TListItem::Index() const { return view_.items_.IndexOf(this); }

// Destroys this row, so nothing may touch it after the call.
void TListItem::Delete() { view_.items_.Delete(Index()); }

TListItem* TListItems::Item(int index) const {
  if (index < 0 || index >= Count()) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  }
  return items_[static_cast<std::size_t>(index)].get();
}

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int index) {
  // An index outside the rows goes to the nearer end instead of throwing: 9 in a list of three
  // becomes 3. Sorting plays no part yet; the row finds its sorted place when SetCaption calls
  // Resort.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, std::unique_ptr<TListItem>(new TListItem(view_)));
  // Gives PlaceNear its starting point, so the first Index() call finds the row at once.
  items_[static_cast<std::size_t>(index)]->indexHint_ = static_cast<std::size_t>(index);
  view_.ItemInserted(index);
  return items_[static_cast<std::size_t>(index)].get();
}

void TListItems::Delete(int index) {
  // Called for its range check alone: it throws before anything is erased.
  Item(index);
  items_.erase(items_.begin() + index);
  view_.ItemDeleted(index);
}

void TListItems::Clear() {
  if (items_.empty()) return;
  items_.clear();
  // An index of -1 tells the peer that all rows are gone.
  view_.ItemDeleted(-1);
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
  // Renumbers the columns before the peer hears of the change, so their indexes match their places
  // again after an addition.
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
  // Leaving stText keeps the rows in the order they have.
  if (sortType_ != stText) return;
  // Rows with identical captions keep their order. The rows' index hints are out of date
  // afterwards, which PlaceNear copes with by searching outward.
  std::stable_sort(items_.items_.begin(), items_.items_.end(), [](const auto& a, const auto& b) {
    return CaptionBefore(a->caption_, b->caption_);
  });
  if (auto* peer = ListPeer()) {
    // The peer is emptied and given every row again in the new order.
    peer->ItemDeleted(-1);
    for (int i = 0; i < items_.Count(); ++i) peer->ItemInserted(i);
  }
}

bool TListView::Resort(TListItem& item) {
  if (sortType_ != stText) return false;
  auto& rows = items_.items_;
  const int from = item.Index();
  // Only the owning pointer moves; the row object stays where it is, so `item` and pointers held
  // elsewhere remain valid.
  std::unique_ptr<TListItem> moving = std::move(rows[static_cast<std::size_t>(from)]);
  // The row with the new caption must be out of the list before the search, since upper_bound
  // needs the rest to be in order.
  rows.erase(rows.begin() + from);
  // After the rows of an equal caption: equal captions keep their order.
  auto place = std::upper_bound(rows.begin(), rows.end(), item.caption_,
                                [](const std::string& caption, const auto& row) {
                                  return CaptionBefore(caption, row->caption_);
                                });
  // Counted without the row itself, so it is also the final index. Renaming "a" to "cc" in "a",
  // "c", "d" searches "c", "d" and moves the row from 0 to 1.
  const int to = static_cast<int>(place - rows.begin());
  rows.insert(place, std::move(moving));
  // The row kept its place; the peer learns of the new text from the ItemChanged call in
  // SetCaption.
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

void TListView::RaiseChange(TListItem* item, TItemChange change) {
  if (OnChange) OnChange(this, item, change);
}

TListItem* TListView::Selected() const {
  // The selection exists only as a mark in the rows, so finding it means searching them.
  for (const auto& item : items_.items_) {
    if (item->selected_) return item.get();
  }
  return nullptr;
}

void TListView::SetSelected(TListItem* item) {
  if (item) {
    item->SetSelected(true);
  } else if (TListItem* before = Selected()) {
    before->SetSelected(false);
  }
}

int TListView::ItemIndex() const {
  const TListItem* item = Selected();
  return item ? item->Index() : -1;
}

void TListView::SetItemIndex(int index) {
  // An index outside the rows clears the selection.
  SetSelected(index >= 0 && index < items_.Count() ? items_[index] : nullptr);
}

void TListView::NativeItemSelected(int index, bool selected) {
  Dispatch([&] {
    if (index < 0 || index >= items_.Count()) return;
    // If the window merely echoes a change made by code, the mark is already right and no second
    // OnChange is raised.
    items_[index]->SetSelected(selected);
  });
}

void TListView::NativeItemChecked(int index, bool checked) {
  Dispatch([&] {
    if (index < 0 || index >= items_.Count()) return;
    items_[index]->SetChecked(checked);
  });
}

// TTreeView: nodes

TTreeNode::TTreeNode(TTreeView& tree, TTreeNode* parent) : tree_(tree), parent_(parent) {}

void TTreeNode::SetText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  if (auto* peer = tree_.TreePeer()) peer->NodeTextChanged(*this);
}

TTreeNode* TTreeNode::Parent() const {
  // Top-level nodes hang under a hidden root node. Callers get null for it, while code in here
  // follows parent_ and reaches it.
  return parent_ == tree_.items_.root_.get() ? nullptr : parent_;
}

TTreeNode* TTreeNode::Item(int index) const {
  if (index < 0 || index >= Count()) {
    throw Exception("Tree view index out of bounds (" + std::to_string(index) + ")");
  }
  return children_[static_cast<std::size_t>(index)].get();
}

int TTreeNode::Index() const {
  // Only the hidden root lacks a parent, and it has no index.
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
  // Walks the tree in display order, collapsed branches included: first child, else the next
  // sibling of the node or of its closest ancestor that has one. For A with children B and C,
  // followed by D, the order is A, B, C, D and then null.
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

// A node counts as within itself, and every node in the tree is within the hidden root.
bool TTreeNode::IsWithin(const TTreeNode* ancestor) const {
  for (const TTreeNode* node = this; node; node = node->parent_) {
    if (node == ancestor) return true;
  }
  return false;
}

void TTreeNode::SetExpanded(bool expanded) {
  // A node without children cannot be expanded, which lets Expand and FullExpand call this on
  // leaves.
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
    // Children close before their parent. With A and B open and C selected under A > B, the
    // selection moves to B and then to A, raising OnChange each time.
    for (const auto& child : children_) child->Collapse(true);
  }
  SetExpanded(false);
}

bool TTreeNode::Selected() const { return tree_.selected_ == this; }

void TTreeNode::MoveTo(TTreeNode* destination, TNodeAttachMode mode) {
  TTreeNode* root = tree_.items_.root_.get();
  TTreeNode* parent = root;
  int index = 0;
  // Works out the new parent and the index there while the node is still in its old place. A null
  // destination means the top level.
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
  // Checked before anything changes, so a refused move leaves the tree as it was. It also catches
  // the node itself as the new parent.
  if (parent->IsWithin(this)) throw Exception("A node cannot move into its own branch");
  TTreeNode* oldParent = parent_;
  const int oldIndex = Index();
  // Taking the node out moves its later siblings down by one. Moving A before D in A, B, C, D
  // gives index 3, corrected to 2, and the result B, C, A, D.
  if (oldParent == parent && oldIndex < index) --index;
  if (oldParent == parent && oldIndex == index) return;

  tree_.CancelEditing();
  auto* peer = tree_.TreePeer();
  // The peer is told while the node still has its old parent and neighbours.
  if (peer) peer->NodeRemoving(*this);
  // Holds the node between the two lists, since erasing an entry that still owned it would destroy
  // it and its branch.
  std::unique_ptr<TTreeNode> self =
      std::move(oldParent->children_[static_cast<std::size_t>(oldIndex)]);
  oldParent->children_.erase(oldParent->children_.begin() + oldIndex);
  parent->children_.insert(parent->children_.begin() + index, std::move(self));
  parent_ = parent;
  indexHint_ = static_cast<std::size_t>(index);
  // Keeps the rule that a node without children is not expanded. Tested after the insertion, so a
  // move within one parent never finds it empty.
  if (oldParent->children_.empty() && oldParent->expanded_) {
    oldParent->expanded_ = false;
    if (peer) peer->NodeExpandedChanged(*oldParent);
  }
  if (peer) peer->NodeInserted(*this);
  // The same node stays selected, so OnChange is not raised. Its new ancestors are opened and the
  // peer, which has removed and inserted the branch, is told the selection again.
  if (tree_.selected_ && tree_.selected_->IsWithin(this)) {
    tree_.ShowNode(tree_.selected_);
    if (peer) peer->SelectionChanged();
  }
}

void TTreeNode::Delete() { tree_.items_.Delete(this); }

// Deletes from the end, so no sibling has to shift. Each child goes through TTreeNodes::Delete,
// which looks after the peer and the selection: a selected child passes the selection to this node
// once it is the last one.
void TTreeNode::DeleteChildren() {
  while (!children_.empty()) children_.back()->Delete();
}

void TTreeNode::EditText() {
  if (tree_.readOnly_) return;
  if (auto* peer = tree_.TreePeer()) peer->EditNode(*this);
}

// TTreeView: the node list

TTreeNodes::TTreeNodes(TTreeView& tree) : tree_(tree), root_(new TTreeNode(tree, nullptr)) {}

// Counts by walking the whole tree. Item walks from the start too, so a loop over Item(i) grows
// with the square of the nodes; following GetNext is cheaper.
int TTreeNodes::Count() const {
  int count = 0;
  for (const TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) ++count;
  return count;
}

TTreeNode* TTreeNodes::Item(int absoluteIndex) const {
  // An index outside the tree gives null here, whereas TTreeNode::Item throws.
  if (absoluteIndex < 0) return nullptr;
  TTreeNode* node = GetFirstNode();
  for (int i = 0; node && i < absoluteIndex; ++i) node = node->GetNext();
  return node;
}

TTreeNode* TTreeNodes::GetFirstNode() const { return root_->GetFirstChild(); }

TTreeNode* TTreeNodes::AddAt(TTreeNode* parent, int index, const std::string& text) {
  // An open edit ends before the tree changes; the methods that add nodes all come through here.
  tree_.CancelEditing();
  auto node = std::unique_ptr<TTreeNode>(new TTreeNode(tree_, parent));
  // Set directly, because SetText would report a node the peer has not been told about yet.
  node->text_ = text;
  TTreeNode* added = node.get();
  added->indexHint_ = static_cast<std::size_t>(index);
  parent->children_.insert(parent->children_.begin() + index, std::move(node));
  if (auto* peer = tree_.TreePeer()) peer->NodeInserted(*added);
  return added;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
  // Only the sibling's parent matters: the new node goes to the end of that level, not next to the
  // sibling.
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
  // Without a sibling to go before, the node goes to the end of the top level.
  if (!sibling) return AddChild(nullptr, text);
  return AddAt(sibling->parent_, sibling->Index(), text);
}

void TTreeNodes::Delete(TTreeNode* node) {
  if (!node || node == root_.get()) return;
  tree_.CancelEditing();
  const bool selectionGoes = tree_.selected_ && tree_.selected_->IsWithin(node);
  // The successor is chosen while the node still has its neighbours. It lies outside the branch,
  // so it survives the deletion.
  TTreeNode* next = selectionGoes ? tree_.SelectionAfterDeleting(node) : nullptr;
  // Cleared before the peer is called, so nothing that runs meanwhile finds a selection in the
  // branch about to go.
  if (selectionGoes) tree_.selected_ = nullptr;
  auto* peer = tree_.TreePeer();
  if (peer) peer->NodeRemoving(*node);
  TTreeNode* parent = node->parent_;
  // Destroys the node with its whole branch; `node` must not be used below.
  parent->children_.erase(parent->children_.begin() + node->Index());
  if (parent->children_.empty() && parent->expanded_) {
    parent->expanded_ = false;
    if (peer) peer->NodeExpandedChanged(*parent);
  }
  // Comes last, so OnChange handlers see the finished tree.
  if (selectionGoes) tree_.SelectionReplaced(next);
}

void TTreeNodes::Clear() {
  if (root_->children_.empty()) return;
  tree_.CancelEditing();
  const bool hadSelection = tree_.selected_ != nullptr;
  tree_.selected_ = nullptr;
  // One call covers the whole tree, made while the nodes still exist.
  if (auto* peer = tree_.TreePeer()) peer->AllNodesRemoving();
  root_->children_.clear();
  if (hadSelection) tree_.SelectionReplaced(nullptr);
}

void TTreeNodes::BeginUpdate() {
  // Calls nest, and only the outermost pair reaches the peer.
  if (updateLock_++ == 0) {
    if (auto* peer = tree_.TreePeer()) peer->UpdatingChanged(true);
  }
}

void TTreeNodes::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored, so the lock never goes below zero.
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
  // Opens the ancestors only; the node's own state stays as it is.
  for (TTreeNode* up = node->Parent(); up; up = up->Parent()) {
    if (!up->expanded_) {
      up->expanded_ = true;
      if (auto* peer = TreePeer()) peer->NodeExpandedChanged(*up);
    }
  }
}

void TTreeView::SetSelected(TTreeNode* node) {
  if (node == selected_) return;
  // The ancestors open first, so the peer is asked to select a node that can show.
  if (node) ShowNode(node);
  selected_ = node;
  if (auto* peer = TreePeer()) peer->SelectionChanged();
  if (OnChange) OnChange(this, node);
}

void TTreeView::SelectionReplaced(TTreeNode* node) {
  if (node) {
    SetSelected(node);
    return;
  }
  // The callers have already set selected_ to null, so SetSelected(nullptr) would see no change
  // and return. Peer and OnChange are therefore told directly.
  if (auto* peer = TreePeer()) peer->SelectionChanged();
  if (OnChange) OnChange(this, nullptr);
}

TTreeNode* TTreeView::SelectionAfterDeleting(TTreeNode* node) const {
  // The next sibling comes first, then the parent, and the previous sibling only at the top level.
  // With A and B under P, deleting A selects B, and deleting B then selects P.
  if (TTreeNode* next = node->GetNextSibling()) return next;
  if (TTreeNode* parent = node->Parent()) return parent;
  return node->GetPrevSibling();
}

void TTreeView::FullExpand() {
  for (TTreeNode* node = items_.GetFirstNode(); node; node = node->GetNext())
    node->SetExpanded(true);
}

void TTreeView::FullCollapse() {
  // Goes from the top down, so a selection deep in an open branch moves straight to its top-level
  // node with one OnChange, unlike in Collapse(true).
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
  // WantsKey and CancelEditing go by this pointer, so a refused edit must leave it unset.
  editing_ = node;
  return true;
}

void TTreeView::NativeEndEdit(TTreeNode* node, const std::string* text) {
  Dispatch([&] {
    // A report about a node other than the one being edited is dropped, as is one that arrives
    // after the edit has ended.
    if (editing_ != node || !node) return;
    // Cleared before OnEdited, so a handler that changes the tree does not make CancelEditing call
    // the peer for an edit that is over.
    editing_ = nullptr;
    // Esc ended the edit: the caption stays and nothing is raised.
    if (!text) return;
    std::string caption = *text;
    // Runs before the node's text is set, so a handler can still read the old caption from the
    // node.
    if (OnEdited) OnEdited(this, node, caption);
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
  // Needed when there is no peer to report the end.
  editing_ = nullptr;
}

}  // namespace ui
