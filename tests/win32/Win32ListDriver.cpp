// The Win32 user of the list and tree kinds: mouse messages to list
// boxes, the selection and check-box state set on list views and tree views
// as a click sets it (with the notifications that follow a click), keys
// through the message loop for in-place editing.
#include <windows.h>
#include <commctrl.h>

#include "Win32Driver.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {

namespace {

HWND WindowOf(const ui::TControl& control) {
  HWND window = ui::win32::Handle(control);
  EXPECT_NE(window, nullptr);
  return window;
}

void Notify(HWND control, UINT code) {
  NMITEMACTIVATE notice{};
  notice.hdr.hwndFrom = control;
  notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  notice.hdr.code = code;
  notice.iItem = -1;
  SendMessageW(GetParent(control), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

HTREEITEM FindItem(HWND tree, HTREEITEM item, const ui::TTreeNode& node) {
  for (; item; item = TreeView_GetNextSibling(tree, item)) {
    TVITEMW data{};
    data.mask = TVIF_HANDLE | TVIF_PARAM;
    data.hItem = item;
    TreeView_GetItem(tree, &data);
    if (reinterpret_cast<const ui::TTreeNode*>(data.lParam) == &node) return item;
    if (HTREEITEM inner = FindItem(tree, TreeView_GetChild(tree, item), node)) return inner;
  }
  return nullptr;
}

}  // namespace

void Win32Driver::ClickItem(ui::TListBox& listBox, int index) { MouseOnRow(listBox, index, false); }
void Win32Driver::DoubleClickItem(ui::TListBox& listBox, int index) {
  MouseOnRow(listBox, index, true);
}

void Win32Driver::SelectItem(ui::TListBox& listBox, int index) {
  HWND list = WindowOf(listBox);
  ASSERT_NE(SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0), LB_ERR);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  Pump();
}

void Win32Driver::PickItem(ui::TComboBox& comboBox, int index) {
  HWND combo = WindowOf(comboBox);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
  Pump();
}

void Win32Driver::Type(ui::TComboBox& comboBox, std::string_view text) {
  HWND edit = GetWindow(WindowOf(comboBox), GW_CHILD);
  ASSERT_NE(edit, nullptr) << "a drop-down list has no edit to type in";
  const LRESULT end = GetWindowTextLengthW(edit);
  SendMessageW(edit, EM_SETSEL, end, end);
  for (wchar_t character : text::Widen(text)) SendMessageW(edit, WM_CHAR, character, 1);
  Pump();
}

void Win32Driver::Replace(ui::TComboBox& comboBox, const std::string& text) {
  HWND edit = GetWindow(WindowOf(comboBox), GW_CHILD);
  ASSERT_NE(edit, nullptr) << "a drop-down list has no edit to type in";
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text::Widen(text).c_str()));
  Pump();
}

void Win32Driver::ClickItem(ui::TListView& listView, int index) {
  ClickRow(listView, index, false);
}
void Win32Driver::DoubleClickItem(ui::TListView& listView, int index) {
  ClickRow(listView, index, true);
}

void Win32Driver::ToggleCheck(ui::TListView& listView, int index) {
  HWND view = WindowOf(listView);
  // An owner-data view keeps its check marks itself: a click on the box.
  if (listView.OwnerData()) {
    ListView_EnsureVisible(view, index, FALSE);
    RECT bounds{};
    ASSERT_TRUE(ListView_GetItemRect(view, index, &bounds, LVIR_BOUNDS));
    const int y = (bounds.top + bounds.bottom) / 2;
    int first = -1, last = -1;
    for (int x = bounds.left; x < bounds.left + 64; ++x) {
      LVHITTESTINFO hit{};
      hit.pt = {x, y};
      ListView_HitTest(view, &hit);
      if (hit.iItem != index || (hit.flags & LVHT_ONITEM) != LVHT_ONITEMSTATEICON) continue;
      if (first < 0) first = x;
      last = x;
    }
    ASSERT_GE(first, 0) << "row " << index << " shows no check box";
    const LPARAM at = MAKELPARAM((first + last) / 2, y);

    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(view, WM_LBUTTONUP, 0, at);
    Pump();
    return;
  }
  const bool checked = ListView_GetCheckState(view, index) != 0;
  ListView_SetItemState(view, index, INDEXTOSTATEIMAGEMASK(checked ? 1 : 2), LVIS_STATEIMAGEMASK);
  Pump();
}

void Win32Driver::ClickNode(ui::TTreeView& treeView, ui::TTreeNode& node) {
  HWND tree = WindowOf(treeView);
  HTREEITEM item = FindItem(tree, TreeView_GetRoot(tree), node);
  ASSERT_NE(item, nullptr) << "the node has no item in the window";
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  Notify(tree, NM_CLICK);
  Pump();
}

void Win32Driver::EditNodeText(ui::TTreeView& treeView, ui::TTreeNode& node,
                               const std::string& text, bool cancel) {
  HWND tree = WindowOf(treeView);
  HTREEITEM item = FindItem(tree, TreeView_GetRoot(tree), node);
  ASSERT_NE(item, nullptr) << "the node has no item in the window";
  SetFocus(tree);
  HWND edit = TreeView_EditLabel(tree, item);
  Pump();
  if (!edit) return;
  SetWindowTextW(edit, text::Widen(text).c_str());
  const WPARAM key = cancel ? VK_ESCAPE : VK_RETURN;
  PostMessageW(edit, WM_KEYDOWN, key, 1);
  PostMessageW(edit, WM_KEYUP, key, 0xC0000001);
  Pump();
}

void Win32Driver::StartNodeEdit(ui::TTreeView& treeView, ui::TTreeNode& node) {
  HWND tree = WindowOf(treeView);
  HTREEITEM item = FindItem(tree, TreeView_GetRoot(tree), node);
  ASSERT_NE(item, nullptr) << "the node has no item in the window";
  SetFocus(tree);
  TreeView_EditLabel(tree, item);
  Pump();
}

void Win32Driver::TypeInNodeEdit(ui::TTreeView& treeView, const std::string& text) {
  HWND edit = TreeView_GetEditControl(WindowOf(treeView));
  ASSERT_NE(edit, nullptr) << "no edit box is open";
  SendMessageW(edit, EM_SETSEL, 0, -1);
  for (wchar_t character : text::Widen(text)) SendMessageW(edit, WM_CHAR, character, 1);
  Pump();
}

bool Win32Driver::NodeEditOpen(ui::TTreeView& treeView) {
  HWND edit = TreeView_GetEditControl(WindowOf(treeView));
  return edit && IsWindowVisible(edit);
}

bool Win32Driver::ListDropped(ui::TComboBox& comboBox) {
  return SendMessageW(WindowOf(comboBox), CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

void Win32Driver::MouseOnRow(ui::TListBox& listBox, int index, bool twice) {
  HWND list = WindowOf(listBox);
  RECT row{};
  ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&row)),
            LB_ERR);
  const LPARAM at = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
  if (twice) {
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
  }
  Pump();
}

void Win32Driver::ClickRow(ui::TListView& listView, int index, bool twice) {
  HWND view = WindowOf(listView);
  ListView_SetItemState(view, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  Notify(view, NM_CLICK);
  if (twice) Notify(view, NM_DBLCLK);
  Pump();
}

}  // namespace uitest
