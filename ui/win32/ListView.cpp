#include "ui/ListView.h"

#include <algorithm>
#include <unordered_map>

#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);

class ListViewWindow : public WindowPeer<ListViewPeer> {
 public:
  explicit ListViewWindow(TListView& view) : WindowPeer(view), view_(view) {
    CreateChild(WC_LISTVIEWW,
                WS_TABSTOP | LVS_SHAREIMAGELISTS | LVS_SINGLESEL | Style() |
                    (view_.OwnerData() ? LVS_OWNERDATA : 0),
                WS_EX_CLIENTEDGE);
    const FlagScope syncing(syncing_);
    SetExtendedStyle();
    if (view_.Items().Updating()) UpdatingChanged();
    ColumnsChanged();
    for (int i = 0; i < view_.Items().Count(); ++i) ItemInserted(i);
    if (view_.OwnerData()) RowCountChanged();
  }

  // A visible list view repaints at every row inserted, which makes a long
  // list take seconds; and every message to the window costs, so the rows
  // changed meanwhile are brought up to date once, at the end. Allowing the
  // redraw again sets WS_VISIBLE: a hidden view is hidden again.
  void UpdatingChanged() override {
    if (view_.Items().Updating() == suspended_) return;
    suspended_ = view_.Items().Updating();
    SendMessageW(handle_, WM_SETREDRAW, suspended_ ? FALSE : TRUE, 0);
    if (suspended_) return;
    for (int i = 0; i < view_.Items().Count(); ++i) ItemChanged(i);
    if (view_.OwnerData()) ShowSelection();
    if (!view_.Visible()) ShowWindow(handle_, SW_HIDE);
    InvalidateRect(handle_, nullptr, TRUE);
  }

  void ColumnsChanged() override {
    const FlagScope syncing(syncing_);
    while (SendMessageW(handle_, LVM_DELETECOLUMN, 0, 0)) {
    }
    for (int i = 0; i < view_.Columns().Count(); ++i) {
      const TListColumn* column = view_.Columns()[i];
      std::wstring caption = text::Widen(column->Caption());
      LVCOLUMNW description{};
      description.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
      description.fmt = LVCFMT_LEFT;
      description.cx = Scale(column->Width());
      description.pszText = caption.data();
      description.iSubItem = i;
      SendMessageW(handle_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(&description));
    }
    for (int i = 0; i < view_.Items().Count(); ++i) ItemChanged(i);
  }

  void StyleChanged() override {
    const FlagScope syncing(syncing_);
    SetStyleBits(handle_, LVS_TYPEMASK | LVS_SHOWSELALWAYS, Style());
    SetExtendedStyle();
    // Check boxes switched on start unchecked: show the rows' own state.
    for (int i = 0; i < view_.Items().Count(); ++i) ItemChanged(i);
    if (view_.OwnerData()) InvalidateRect(handle_, nullptr, TRUE);
  }

  // The window keeps only the count; the scroll position stays where it was.
  void RowCountChanged() override {
    const FlagScope syncing(syncing_);
    SendMessageW(handle_, LVM_SETITEMCOUNT, static_cast<WPARAM>(view_.RowCount()), LVSICF_NOSCROLL);
    if (suspended_) return;
    ShowSelection();
    InvalidateRect(handle_, nullptr, TRUE);
  }

  void ItemInserted(int index) override {
    const FlagScope syncing(syncing_);
    const TListItem* item = view_.Items()[index];
    std::wstring caption = text::Widen(item->Caption());
    LVITEMW row{};
    row.mask = LVIF_TEXT;
    row.iItem = index;
    row.pszText = caption.data();
    SendMessageW(handle_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
    if (!suspended_) ItemChanged(index);
  }

  void ItemDeleted(int index) override {
    const FlagScope syncing(syncing_);
    if (index < 0) {
      SendMessageW(handle_, LVM_DELETEALLITEMS, 0, 0);
    } else {
      SendMessageW(handle_, LVM_DELETEITEM, static_cast<WPARAM>(index), 0);
    }
  }

  void ItemChanged(int index) override {
    if (suspended_) return;
    const FlagScope syncing(syncing_);
    if (view_.OwnerData()) {
      SendMessageW(handle_, LVM_REDRAWITEMS, static_cast<WPARAM>(index), index);
      SetRowSelected(index, index == view_.ItemIndex());
      return;
    }
    const TListItem* item = view_.Items()[index];
    SetCellText(index, 0, item->Caption());
    const int cells = std::max(item->SubItems().Count(), view_.Columns().Count() - 1);
    for (int k = 0; k < cells; ++k) {
      SetCellText(index, k + 1, k < item->SubItems().Count() ? item->SubItems()[k] : std::string());
    }
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = item->Selected() ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    if (view_.CheckBoxes()) {
      state.stateMask |= LVIS_STATEIMAGEMASK;
      state.state |= item->Checked() ? kChecked : kUnchecked;
    }
    SendMessageW(handle_, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&state));
    if (item->Selected())
      SendMessageW(handle_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
  }

  // An owner-data view's check boxes are the view's own: a click on one or
  // Space toggles it here, and the window's echo of it is not taken.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    if (!view_.OwnerData() || !view_.CheckBoxes()) return false;
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        LVHITTESTINFO hit{};
        hit.pt = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        SendMessageW(handle_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        // Beside the row's parts a full-row view reports all of them at once.
        if (hit.iItem < 0 || (hit.flags & LVHT_ONITEM) != LVHT_ONITEMSTATEICON) return false;
        // The window's own handling would toggle nothing here, or toggle it back.
        ::SetFocus(handle_);
        view_.NativeItemChecked(hit.iItem, !view_.RowChecked(hit.iItem));
        result = 0;
        return true;
      }
      case WM_KEYDOWN:
        if (wparam != VK_SPACE) return false;
        if (const int row = FocusedRow(); row >= 0) {
          view_.NativeItemChecked(row, !view_.RowChecked(row));
        }
        result = 0;
        return true;
      case WM_CHAR:
        // Not the first letter of a row to look for.
        if (wparam != L' ') return false;
        result = 0;
        return true;
      default:
        return false;
    }
  }

  LRESULT OnNotify(NMHDR& header) override {
    switch (header.code) {
      case LVN_GETDISPINFOW:
        GiveCell(reinterpret_cast<NMLVDISPINFOW&>(header).item);
        return 0;
      case LVN_ODFINDITEMW:
        // No row is looked for by its first letters.
        return -1;
      case LVN_ITEMCHANGED: {
        if (syncing_) return 0;
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (!(change.uChanged & LVIF_STATE)) return 0;
        const UINT changed = change.uNewState ^ change.uOldState;
        int index = change.iItem;
        // -1 stands for every row: only the selected one can lose its selection.
        if (index < 0) index = view_.ItemIndex();
        if (index < 0) return 0;
        // A row that has just got its check box (old image 0) is no click.
        if (view_.CheckBoxes() && !view_.OwnerData() && (changed & LVIS_STATEIMAGEMASK) &&
            (change.uOldState & LVIS_STATEIMAGEMASK)) {
          view_.NativeItemChecked(index, (change.uNewState & LVIS_STATEIMAGEMASK) == kChecked);
        }
        if (changed & LVIS_SELECTED) {
          view_.NativeItemSelected(index, (change.uNewState & LVIS_SELECTED) != 0);
        }
        return 0;
      }
      case NM_CLICK:
        view_.NativeClick();
        return 0;
      case NM_DBLCLK:
        view_.NativeDblClick();
        return 0;
      default:
        return 0;
    }
  }

 private:
  static constexpr DWORD kExtendedMask =
      LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;

  DWORD Style() const {
    DWORD style = view_.HideSelection() ? 0 : LVS_SHOWSELALWAYS;
    switch (view_.ViewStyle()) {
      case vsIcon:
        return style | LVS_ICON;
      case vsSmallIcon:
        return style | LVS_SMALLICON;
      case vsList:
        return style | LVS_LIST;
      case vsReport:
        return style | LVS_REPORT;
    }
    return style;
  }
  void SetExtendedStyle() {
    SendMessageW(handle_, LVM_SETEXTENDEDLISTVIEWSTYLE, kExtendedMask, ExtendedStyle());
    // The window asks an owner-data view for each row's check box too.
    if (view_.OwnerData()) {
      SendMessageW(handle_, LVM_SETCALLBACKMASK, view_.CheckBoxes() ? LVIS_STATEIMAGEMASK : 0, 0);
    }
  }
  // A cell of an owner-data view that the window is about to draw.
  void GiveCell(LVITEMW& cell) const {
    if ((cell.mask & LVIF_TEXT) && cell.pszText && cell.cchTextMax > 0) {
      std::wstring text;
      try {
        text = text::Widen(view_.CellText(cell.iItem, cell.iSubItem));
      } catch (...) {
        // Nothing may be asked of the user while the window draws: an empty cell.
      }
      const std::size_t length =
          std::min(text.size(), static_cast<std::size_t>(cell.cchTextMax - 1));
      std::copy_n(text.data(), length, cell.pszText);
      cell.pszText[length] = L'\0';
    }
    if ((cell.mask & LVIF_STATE) && view_.CheckBoxes() && cell.iItem >= 0 &&
        cell.iItem < view_.RowCount()) {
      cell.state = (cell.state & ~LVIS_STATEIMAGEMASK) |
                   (view_.RowChecked(cell.iItem) ? kChecked : kUnchecked);
      cell.stateMask |= LVIS_STATEIMAGEMASK;
    }
  }
  int FocusedRow() const {
    const int focused = static_cast<int>(
        SendMessageW(handle_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    return focused >= 0 && focused < view_.RowCount() ? focused : view_.ItemIndex();
  }
  void SetRowSelected(int index, bool selected) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = selected ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    SendMessageW(handle_, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&state));
    if (selected) SendMessageW(handle_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
  }
  // The owner-data view's selected row, and no other, as the window's.
  void ShowSelection() {
    const FlagScope syncing(syncing_);
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(handle_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&none));
    if (view_.ItemIndex() >= 0) SetRowSelected(view_.ItemIndex(), true);
  }
  DWORD ExtendedStyle() const {
    DWORD style = LVS_EX_DOUBLEBUFFER;
    if (view_.CheckBoxes()) style |= LVS_EX_CHECKBOXES;
    if (view_.GridLines()) style |= LVS_EX_GRIDLINES;
    if (view_.RowSelect()) style |= LVS_EX_FULLROWSELECT;
    return style;
  }
  void SetCellText(int index, int column, const std::string& text) {
    std::wstring wide = text::Widen(text);
    LVITEMW cell{};
    cell.iSubItem = column;
    cell.pszText = wide.data();
    SendMessageW(handle_, LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&cell));
  }

  TListView& view_;
  bool suspended_ = false;
};

}  // namespace

std::unique_ptr<ListViewPeer> Win32Backend::CreateListViewPeer(TListView& listView) {
  return std::make_unique<ListViewWindow>(listView);
}

}  // namespace ui::win32
