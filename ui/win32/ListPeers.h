#pragma once
// The Win32 peers of the list and tree kinds; the backend's factory calls these.
#include <memory>

#include "ui/ListPeers.h"

namespace ui::win32 {

std::unique_ptr<ItemsPeer> MakeListBoxPeer(TListBox& listBox);
std::unique_ptr<ItemsPeer> MakeComboBoxPeer(TComboBox& comboBox);
std::unique_ptr<MemoPeer> MakeMemoPeer(TMemo& memo);
std::unique_ptr<ListViewPeer> MakeListViewPeer(TListView& listView);
std::unique_ptr<TreeViewPeer> MakeTreeViewPeer(TTreeView& treeView);

}  // namespace ui::win32
