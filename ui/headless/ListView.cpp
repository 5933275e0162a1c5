#include "ui/ListView.h"

#include "ui/headless/ListActions.h"
#include "ui/headless/Peer.h"

namespace ui::headless {

namespace {

class ListViewPeerImpl : public Peer<ListViewPeer> {
 public:
  using Peer::Peer;
  void ColumnsChanged() override {}
  void StyleChanged() override {}
  void ItemInserted(int) override {}
  void ItemDeleted(int) override {}
  void ItemChanged(int) override {}
  void UpdatingChanged() override {}
};

}  // namespace

std::unique_ptr<ListViewPeer> HeadlessBackend::CreateListViewPeer(TListView& listView) {
  return std::make_unique<ListViewPeerImpl>(*this, listView);
}

void ClickItem(TListView& listView, int index) {
  if (!listView.Enabled()) return;
  if (index >= 0 && index < listView.Items().Count()) listView.NativeItemSelected(index, true);
  listView.NativeClick();
  AfterUserAction();
}

void DoubleClickItem(TListView& listView, int index) {
  if (!listView.Enabled()) return;
  if (index >= 0 && index < listView.Items().Count()) listView.NativeItemSelected(index, true);
  listView.NativeClick();
  listView.NativeDblClick();
  AfterUserAction();
}

void ToggleCheck(TListView& listView, int index) {
  if (listView.Enabled() && listView.CheckBoxes() && index >= 0 &&
      index < listView.Items().Count()) {
    listView.NativeItemChecked(index, !listView.Items()[index]->Checked());
  }
  AfterUserAction();
}

}  // namespace ui::headless
