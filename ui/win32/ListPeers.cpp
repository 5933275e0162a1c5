#include "ui/win32/ListPeers.h"

#include <unordered_map>

#include "platform/Text.h"
#include "ui/ComboBox.h"
#include "ui/ListBox.h"
#include "ui/ListView.h"
#include "ui/Memo.h"
#include "ui/TreeView.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

std::string TextOfWindow(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text::Narrow(text);
}

// Sets a flag for the length of a scope: the peer's own change to its
// window, whose notifications are the echo of code and not the user.
class Syncing {
 public:
  explicit Syncing(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~Syncing() { flag_ = before_; }
  Syncing(const Syncing&) = delete;
  Syncing& operator=(const Syncing&) = delete;

 private:
  bool& flag_;
  bool before_;
};

void SetStyleBits(HWND window, DWORD mask, DWORD bits) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const DWORD updated = (style & ~mask) | (bits & mask);
  if (updated == style) return;
  SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(updated));
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window, nullptr, TRUE);
}

class ListBoxWindow : public WindowPeer<ItemsPeer> {
 public:
  explicit ListBoxWindow(TListBox& listBox) : WindowPeer(listBox), listBox_(listBox) {
    CreateChild(WC_LISTBOXW, WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                WS_EX_CLIENTEDGE);
    ItemsChanged();
  }
  void ItemsChanged() override {
    Syncing syncing(syncing_);
    SendMessageW(handle_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(handle_, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : listBox_.Items().Vector()) {
      SendMessageW(handle_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text::Widen(item).c_str()));
    }
    SendMessageW(handle_, LB_SETITEMHEIGHT, 0, Scale(listBox_.ItemHeight()));
    SendMessageW(handle_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(handle_, nullptr, TRUE);
    ItemIndexChanged();
  }
  void ItemIndexChanged() override {
    Syncing syncing(syncing_);
    SendMessageW(handle_, LB_SETCURSEL, static_cast<WPARAM>(listBox_.ItemIndex()), 0);
  }
  // A new font resets the row height.
  void FontChanged() override {
    SyncFont();
    SendMessageW(handle_, LB_SETITEMHEIGHT, 0, Scale(listBox_.ItemHeight()));
  }
  void OnCommand(WORD code) override {
    if (syncing_) return;
    if (code == LBN_SELCHANGE) {
      const auto index = static_cast<int>(SendMessageW(handle_, LB_GETCURSEL, 0, 0));
      if (index != LB_ERR) listBox_.NativeSelect(index);
    } else if (code == LBN_DBLCLK) {
      listBox_.NativeDblClick();
    }
  }

 private:
  TListBox& listBox_;
};

class ComboBoxWindow : public WindowPeer<ItemsPeer> {
 public:
  explicit ComboBoxWindow(TComboBox& comboBox) : WindowPeer(comboBox), comboBox_(comboBox) {
    const DWORD kind =
        comboBox.Style() == csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL;
    CreateChild(WC_COMBOBOXW, WS_TABSTOP | WS_VSCROLL | kind, 0);
    ItemsChanged();
    SyncBounds();
  }
  // The window's height includes the dropped-down list; the box itself
  // takes the height its font gives it.
  void SyncBounds() override {
    const RECT place = Placement(Dpi());
    auto rowHeight = static_cast<int>(SendMessageW(handle_, CB_GETITEMHEIGHT, 0, 0));
    if (rowHeight <= 0) rowHeight = Scale(13);
    Syncing syncing(syncing_);
    SetWindowPos(handle_, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top + rowHeight * comboBox_.DropDownCount() + 2,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void ItemsChanged() override {
    Syncing syncing(syncing_);
    SendMessageW(handle_, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : comboBox_.Items().Vector()) {
      SendMessageW(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text::Widen(item).c_str()));
    }
    ItemIndexChanged();
  }
  void ItemIndexChanged() override {
    Syncing syncing(syncing_);
    SendMessageW(handle_, CB_SETCURSEL, static_cast<WPARAM>(comboBox_.ItemIndex()), 0);
    // Selecting no item clears the box: a typed text stays.
    if (comboBox_.Style() == csDropDown) SyncText();
  }
  void TextChanged() override {
    Syncing syncing(syncing_);
    SyncText();
  }
  void OnCommand(WORD code) override {
    // The list's state counts whoever opened or closed it.
    if (code == CBN_DROPDOWN || code == CBN_CLOSEUP) {
      comboBox_.NativeDroppedDown(code == CBN_DROPDOWN);
      return;
    }
    if (syncing_) return;
    if (code == CBN_SELCHANGE) {
      const auto index = static_cast<int>(SendMessageW(handle_, CB_GETCURSEL, 0, 0));
      if (index != CB_ERR) comboBox_.NativeSelect(index);
    } else if (code == CBN_EDITCHANGE) {
      comboBox_.NativeEditChange(TextOfWindow(handle_));
    }
  }

 private:
  TComboBox& comboBox_;
};

class MemoWindow : public WindowPeer<MemoPeer> {
 public:
  explicit MemoWindow(TMemo& memo) : WindowPeer(memo), memo_(memo) {
    DWORD style = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (!memo.WordWrap()) style |= ES_AUTOHSCROLL;
    if (memo.ScrollBars() == ssHorizontal || memo.ScrollBars() == ssBoth) style |= WS_HSCROLL;
    if (memo.ScrollBars() == ssVertical || memo.ScrollBars() == ssBoth) style |= WS_VSCROLL;
    CreateChild(WC_EDITW, style, WS_EX_CLIENTEDGE);
    ReadOnlyChanged();
  }
  void PasswordCharChanged() override {}
  void ReadOnlyChanged() override {
    SendMessageW(handle_, EM_SETREADONLY, memo_.ReadOnly() ? TRUE : FALSE, 0);
  }
  void OnCommand(WORD code) override {
    if (code != EN_CHANGE || syncing_) return;
    memo_.NativeMemoChanged(TextOfWindow(handle_));
  }
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    // Tab reaches the memo only with WantTabs; the form moves the focus
    // otherwise. An edit in a dialog would move the focus itself and drop
    // the character, so the memo types it here.
    switch (message) {
      case WM_GETDLGCODE:
        result = DefSubclassProc(handle_, message, wparam, lparam);
        if (memo_.WantTabs()) {
          result |= DLGC_WANTTAB;
        } else {
          result &= ~DLGC_WANTTAB;
        }
        return true;
      case WM_KEYDOWN:
        if (wparam != VK_TAB || !memo_.WantTabs()) return false;
        result = 0;
        return true;
      case WM_CHAR:
        if (wparam != L'\t' || !memo_.WantTabs()) return false;
        if (!memo_.ReadOnly())
          SendMessageW(handle_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
        result = 0;
        return true;
      default:
        return false;
    }
  }

 private:
  TMemo& memo_;
};

constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);

class ListViewWindow : public WindowPeer<ListViewPeer> {
 public:
  explicit ListViewWindow(TListView& view) : WindowPeer(view), view_(view) {
    CreateChild(WC_LISTVIEWW, WS_TABSTOP | LVS_SHAREIMAGELISTS | LVS_SINGLESEL | Style(),
                WS_EX_CLIENTEDGE);
    Syncing syncing(syncing_);
    SendMessageW(handle_, LVM_SETEXTENDEDLISTVIEWSTYLE, kExtendedMask, ExtendedStyle());
    ColumnsChanged();
    for (int i = 0; i < view_.Items().Count(); ++i) ItemInserted(i);
  }

  void ColumnsChanged() override {
    Syncing syncing(syncing_);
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
    Syncing syncing(syncing_);
    SetStyleBits(handle_, LVS_TYPEMASK | LVS_SHOWSELALWAYS, Style());
    SendMessageW(handle_, LVM_SETEXTENDEDLISTVIEWSTYLE, kExtendedMask, ExtendedStyle());
    // Check boxes switched on start unchecked: show the rows' own state.
    for (int i = 0; i < view_.Items().Count(); ++i) ItemChanged(i);
  }

  void ItemInserted(int index) override {
    Syncing syncing(syncing_);
    const TListItem* item = view_.Items()[index];
    std::wstring caption = text::Widen(item->Caption());
    LVITEMW row{};
    row.mask = LVIF_TEXT;
    row.iItem = index;
    row.pszText = caption.data();
    SendMessageW(handle_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
    ItemChanged(index);
  }

  void ItemDeleted(int index) override {
    Syncing syncing(syncing_);
    if (index < 0) {
      SendMessageW(handle_, LVM_DELETEALLITEMS, 0, 0);
    } else {
      SendMessageW(handle_, LVM_DELETEITEM, static_cast<WPARAM>(index), 0);
    }
  }

  void ItemChanged(int index) override {
    Syncing syncing(syncing_);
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

  LRESULT OnNotify(NMHDR& header) override {
    switch (header.code) {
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
        if (view_.CheckBoxes() && (changed & LVIS_STATEIMAGEMASK) &&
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
};

class TreeViewWindow : public WindowPeer<TreeViewPeer> {
 public:
  explicit TreeViewWindow(TTreeView& tree) : WindowPeer(tree), tree_(tree) {
    CreateChild(WC_TREEVIEWW, WS_TABSTOP | TVS_HASBUTTONS | TVS_LINESATROOT | Style(),
                WS_EX_CLIENTEDGE);
    Syncing syncing(syncing_);
    SendMessageW(handle_, TVM_SETINDENT, static_cast<WPARAM>(Scale(tree_.Indent())), 0);
    for (TTreeNode* node = tree_.Items().GetFirstNode(); node; node = node->GetNextSibling()) {
      InsertBranch(*node);
    }
    SelectionChanged();
  }

  void NodeInserted(TTreeNode& node) override {
    Syncing syncing(syncing_);
    InsertBranch(node);
  }

  void NodeRemoving(TTreeNode& node) override {
    Syncing syncing(syncing_);
    auto found = items_.find(&node);
    if (found == items_.end()) return;
    SendMessageW(handle_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(found->second));
    ForgetBranch(node);
  }

  // One message for all: removing ten thousand top-level items one by one
  // makes the control lay out the rest after each.
  void AllNodesRemoving() override {
    Syncing syncing(syncing_);
    SendMessageW(handle_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    items_.clear();
  }

  void NodeTextChanged(TTreeNode& node) override {
    Syncing syncing(syncing_);
    std::wstring text = text::Widen(node.Text());
    TVITEMW item{};
    item.mask = TVIF_HANDLE | TVIF_TEXT;
    item.hItem = ItemOf(&node);
    item.pszText = text.data();
    SendMessageW(handle_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }

  void NodeExpandedChanged(TTreeNode& node) override {
    Syncing syncing(syncing_);
    SendMessageW(handle_, TVM_EXPAND, node.Expanded() ? TVE_EXPAND : TVE_COLLAPSE,
                 reinterpret_cast<LPARAM>(ItemOf(&node)));
  }

  void SelectionChanged() override {
    Syncing syncing(syncing_);
    HTREEITEM item = ItemOf(tree_.Selected());
    SendMessageW(handle_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    if (item) SendMessageW(handle_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  }

  void OptionsChanged() override {
    SetStyleBits(handle_, TVS_HASLINES | TVS_EDITLABELS | TVS_FULLROWSELECT | TVS_SHOWSELALWAYS,
                 Style());
    SendMessageW(handle_, TVM_SETINDENT, static_cast<WPARAM>(Scale(tree_.Indent())), 0);
  }

  void UpdatingChanged(bool updating) override {
    SendMessageW(handle_, WM_SETREDRAW, updating ? FALSE : TRUE, 0);
    if (!updating) InvalidateRect(handle_, nullptr, TRUE);
  }

  void EditNode(TTreeNode& node) override {
    ::SetFocus(handle_);
    SendMessageW(handle_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(ItemOf(&node)));
  }

  // The window reports the cancelled edit (TVN_ENDLABELEDIT without text).
  void CancelEdit() override { SendMessageW(handle_, TVM_ENDEDITLABELNOW, TRUE, 0); }

  LRESULT OnNotify(NMHDR& header) override {
    switch (header.code) {
      case TVN_SELCHANGEDW: {
        if (syncing_) return 0;
        const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
        tree_.NativeNodeSelected(NodeOf(change.itemNew.hItem));
        return 0;
      }
      case TVN_ITEMEXPANDEDW: {
        if (syncing_) return 0;
        const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
        if (TTreeNode* node = NodeOf(change.itemNew.hItem)) {
          tree_.NativeNodeExpanded(node, (change.action & TVE_EXPAND) != 0);
        }
        return 0;
      }
      case TVN_BEGINLABELEDITW: {
        const auto& edit = reinterpret_cast<const NMTVDISPINFOW&>(header);
        // TRUE refuses the edit.
        return tree_.NativeBeginEdit(NodeOf(edit.item.hItem)) ? FALSE : TRUE;
      }
      case TVN_ENDLABELEDITW: {
        const auto& edit = reinterpret_cast<const NMTVDISPINFOW&>(header);
        TTreeNode* node = NodeOf(edit.item.hItem);
        if (edit.item.pszText) {
          const std::string text = text::Narrow(edit.item.pszText);
          tree_.NativeEndEdit(node, &text);
        } else {
          tree_.NativeEndEdit(node, nullptr);
        }
        // The caption is already set, through the node, to what OnEdited left.
        return FALSE;
      }
      case NM_CLICK:
        tree_.NativeClick();
        return 0;
      case NM_DBLCLK:
        tree_.NativeDblClick();
        return 0;
      default:
        return 0;
    }
  }

  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    if (message != WM_SETFOCUS || tree_.Selected()) return false;
    // The window selects its first node when it gets the focus without a
    // selection; the object keeps none, as on the headless backend.
    {
      Syncing syncing(syncing_);
      result = DefSubclassProc(handle_, message, wparam, lparam);
      if (SendMessageW(handle_, TVM_GETNEXTITEM, TVGN_CARET, 0)) {
        SendMessageW(handle_, TVM_SELECTITEM, TVGN_CARET, 0);
      }
    }
    control_.NativeFocused();
    return true;
  }

 private:
  DWORD Style() const {
    DWORD style = 0;
    if (tree_.ShowLines()) style |= TVS_HASLINES;
    if (!tree_.ReadOnly()) style |= TVS_EDITLABELS;
    if (tree_.RowSelect()) style |= TVS_FULLROWSELECT;
    if (!tree_.HideSelection()) style |= TVS_SHOWSELALWAYS;
    return style;
  }

  HTREEITEM ItemOf(const TTreeNode* node) const {
    if (!node) return nullptr;
    auto found = items_.find(node);
    return found == items_.end() ? nullptr : found->second;
  }

  TTreeNode* NodeOf(HTREEITEM item) const {
    if (!item) return nullptr;
    TVITEMW data{};
    data.mask = TVIF_HANDLE | TVIF_PARAM;
    data.hItem = item;
    if (!SendMessageW(handle_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data))) return nullptr;
    auto* node = reinterpret_cast<TTreeNode*>(data.lParam);
    return items_.count(node) ? node : nullptr;
  }

  void InsertBranch(TTreeNode& node) {
    std::wstring text = text::Widen(node.Text());
    TVINSERTSTRUCTW insert{};
    insert.hParent = node.Parent() ? ItemOf(node.Parent()) : TVI_ROOT;
    TTreeNode* previous = node.GetPrevSibling();
    insert.hInsertAfter = previous ? ItemOf(previous) : TVI_FIRST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = text.data();
    insert.item.lParam = reinterpret_cast<LPARAM>(&node);
    auto item = reinterpret_cast<HTREEITEM>(
        SendMessageW(handle_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    if (!item) return;
    items_[&node] = item;
    for (int i = 0; i < node.Count(); ++i) InsertBranch(*node[i]);
    if (node.Expanded())
      SendMessageW(handle_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
  }

  void ForgetBranch(const TTreeNode& node) {
    items_.erase(&node);
    for (int i = 0; i < node.Count(); ++i) ForgetBranch(*node[i]);
  }

  TTreeView& tree_;
  std::unordered_map<const TTreeNode*, HTREEITEM> items_;
};

}  // namespace

std::unique_ptr<ItemsPeer> MakeListBoxPeer(TListBox& listBox) {
  return std::make_unique<ListBoxWindow>(listBox);
}
std::unique_ptr<ItemsPeer> MakeComboBoxPeer(TComboBox& comboBox) {
  return std::make_unique<ComboBoxWindow>(comboBox);
}
std::unique_ptr<MemoPeer> MakeMemoPeer(TMemo& memo) { return std::make_unique<MemoWindow>(memo); }
std::unique_ptr<ListViewPeer> MakeListViewPeer(TListView& listView) {
  return std::make_unique<ListViewWindow>(listView);
}
std::unique_ptr<TreeViewPeer> MakeTreeViewPeer(TTreeView& treeView) {
  return std::make_unique<TreeViewWindow>(treeView);
}

}  // namespace ui::win32
