#include "ui/ListView.h"

#include <algorithm>

#include "ui/Dispatch.h"
#include "ui/headless/ListActions.h"
#include "ui/headless/Peer.h"

namespace ui::headless {

namespace {

// The keys a report view takes, as its window does: the arrows, Home, End and
// the page keys move the selection, Space toggles the selected row's check box.
class ListViewPeerImpl : public Peer<ListViewPeer>, public KeyTaker {
 public:
  ListViewPeerImpl(HeadlessBackend& backend, TListView& view) : Peer(backend, view), view_(view) {}
  void ColumnsChanged() override {}
  void StyleChanged() override {}
  void ItemInserted(int) override {}
  void ItemDeleted(int) override {}
  void ItemChanged(int) override {}
  void UpdatingChanged() override {}
  void RowCountChanged() override {}
  void KeyDown(TKey key, TShiftState) override {
    const int rows = view_.RowCount();
    const int at = view_.ItemIndex();
    if (rows == 0) return;
    if (key == vkSpace) {
      if (view_.CheckBoxes() && at >= 0) view_.NativeItemChecked(at, !view_.RowChecked(at));
      return;
    }
    // A page of the view's height in rows of 17 pixels.
    const int page = std::max(1, view_.Height() / 17 - 1);
    int to = at;
    switch (key) {
      case vkUp:
        to = at - 1;
        break;
      case vkDown:
        to = at + 1;
        break;
      case vkPrior:
        to = at - page;
        break;
      case vkNext:
        to = at + page;
        break;
      case vkHome:
        to = 0;
        break;
      case vkEnd:
        to = rows - 1;
        break;
      default:
        return;
    }
    to = std::clamp(to, 0, rows - 1);
    if (to != at) view_.NativeItemSelected(to, true);
  }

 private:
  TListView& view_;
};

}  // namespace

std::unique_ptr<ListViewPeer> HeadlessBackend::CreateListViewPeer(TListView& listView) {
  return std::make_unique<ListViewPeerImpl>(*this, listView);
}

void ClickItem(TListView& listView, int index) {
  if (!listView.Enabled()) return;
  if (index >= 0 && index < listView.RowCount()) listView.NativeItemSelected(index, true);
  listView.NativeClick();
  AfterUserAction();
}

void DoubleClickItem(TListView& listView, int index) {
  if (!listView.Enabled()) return;
  if (index >= 0 && index < listView.RowCount()) listView.NativeItemSelected(index, true);
  listView.NativeClick();
  listView.NativeDblClick();
  AfterUserAction();
}

void ToggleCheck(TListView& listView, int index) {
  if (listView.Enabled() && listView.CheckBoxes() && index >= 0 && index < listView.RowCount()) {
    listView.NativeItemChecked(index, !listView.RowChecked(index));
  }
  AfterUserAction();
}

}  // namespace ui::headless
