#include "ui/TreeView.h"

#include <unordered_map>

#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace ui::win32 {

namespace {

class TreeViewWindow : public WindowPeer<TreeViewPeer> {
 public:
  explicit TreeViewWindow(TTreeView& tree) : WindowPeer(tree), tree_(tree) {
    CreateChild(WC_TREEVIEWW, WS_TABSTOP | TVS_HASBUTTONS | TVS_LINESATROOT | Style(),
                WS_EX_CLIENTEDGE);
    const FlagScope syncing(syncing_);
    SendMessageW(handle_, TVM_SETINDENT, static_cast<WPARAM>(Scale(tree_.Indent())), 0);
    for (TTreeNode* node = tree_.Items().GetFirstNode(); node; node = node->GetNextSibling()) {
      InsertBranch(*node);
    }
    SelectionChanged();
  }

  void NodeInserted(TTreeNode& node) override {
    const FlagScope syncing(syncing_);
    InsertBranch(node);
  }

  void NodeRemoving(TTreeNode& node) override {
    const FlagScope syncing(syncing_);
    auto found = items_.find(&node);
    if (found == items_.end()) return;
    SendMessageW(handle_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(found->second));
    ForgetBranch(node);
  }

  // One message for all: removing ten thousand top-level items one by one
  // makes the control lay out the rest after each.
  void AllNodesRemoving() override {
    const FlagScope syncing(syncing_);
    SendMessageW(handle_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    items_.clear();
  }

  void NodeTextChanged(TTreeNode& node) override {
    const FlagScope syncing(syncing_);
    std::wstring text = text::Widen(node.Text());
    TVITEMW item{};
    item.mask = TVIF_HANDLE | TVIF_TEXT;
    item.hItem = ItemOf(&node);
    item.pszText = text.data();
    SendMessageW(handle_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }

  void NodeExpandedChanged(TTreeNode& node) override {
    const FlagScope syncing(syncing_);
    SendMessageW(handle_, TVM_EXPAND, node.Expanded() ? TVE_EXPAND : TVE_COLLAPSE,
                 reinterpret_cast<LPARAM>(ItemOf(&node)));
  }

  void SelectionChanged() override {
    const FlagScope syncing(syncing_);
    HTREEITEM item = ItemOf(tree_.Selected());
    SendMessageW(handle_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    if (item) SendMessageW(handle_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  }

  void OptionsChanged() override {
    // The mask names the same four bits that Style() can give; an option added there belongs here
    // too.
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
    // The control edits a label only while it has the focus, so the focus comes first.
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
          // action holds TVE_COLLAPSE (1) or TVE_EXPAND (2), so the mask gives false for the first
          // and true for the second.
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
        // A null text means the edit was cancelled, which the object learns from a null pointer;
        // an emptied label still comes as an empty string.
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
      const FlagScope syncing(syncing_);
      result = CallOriginal(message, wparam, lparam);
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
    // The address is looked up, not dereferenced, so a node already forgotten gives null.
    return items_.count(node) ? node : nullptr;
  }

  void InsertBranch(TTreeNode& node) {
    std::wstring text = text::Widen(node.Text());
    TVINSERTSTRUCTW insert{};
    insert.hParent = node.Parent() ? ItemOf(node.Parent()) : TVI_ROOT;
    TTreeNode* previous = node.GetPrevSibling();
    // For children A, B and C, A goes in as TVI_FIRST, B after A and C after B, which keeps the
    // nodes' order.
    insert.hInsertAfter = previous ? ItemOf(previous) : TVI_FIRST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = text.data();
    insert.item.lParam = reinterpret_cast<LPARAM>(&node);
    auto item = reinterpret_cast<HTREEITEM>(
        SendMessageW(handle_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // Without an item there is nothing to hang the children on: the whole branch stays out of
    // items_, and later calls for it find no item.
    if (!item) return;
    items_[&node] = item;
    // Children go in before the expansion, because an item without children cannot be expanded.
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

std::unique_ptr<TreeViewPeer> Win32Backend::CreateTreeViewPeer(TTreeView& treeView) {
  return std::make_unique<TreeViewWindow>(treeView);
}

}  // namespace ui::win32
