// What only real windows show for the list and tree kinds: the window holds
// the rows, texts, check marks, selection and node order of its object, and
// keys typed through the message loop reach the object once.
#include <windows.h>
#include <commctrl.h>

#include "UiDriver.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"
#include "ui/win32/Window.h"

namespace uitest {
namespace {

class ListWindows : public ListTest {};

std::wstring ListBoxText(HWND list, int index) {
  wchar_t buffer[256]{};
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

std::wstring WindowTextOf(HWND window) {
  wchar_t buffer[1024]{};
  GetWindowTextW(window, buffer, 1024);
  return buffer;
}

std::wstring CellText(HWND view, int row, int column) {
  wchar_t buffer[256]{};
  ListView_GetItemText(view, row, column, buffer, 256);
  return buffer;
}

// The window's tree in order, children indented, expanded ones marked '+'.
void NativeOutline(HWND tree, HTREEITEM item, int level, std::vector<std::string>& lines) {
  for (; item; item = TreeView_GetNextSibling(tree, item)) {
    wchar_t buffer[256]{};
    TVITEMW data{};
    data.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE;
    data.hItem = item;
    data.pszText = buffer;
    data.cchTextMax = 256;
    data.stateMask = TVIS_EXPANDED;
    TreeView_GetItem(tree, &data);
    const bool open = (data.state & TVIS_EXPANDED) && TreeView_GetChild(tree, item);
    lines.push_back(std::string(static_cast<std::size_t>(level) * 2, ' ') + (open ? "+" : "") +
                    text::Narrow(buffer));
    NativeOutline(tree, TreeView_GetChild(tree, item), level + 1, lines);
  }
}

std::vector<std::string> PortableOutline(const ui::TTreeView& tree) {
  std::vector<std::string> lines;
  for (ui::TTreeNode* node = tree.Items().GetFirstNode(); node; node = node->GetNext()) {
    const bool open = node->Expanded();
    lines.push_back(std::string(static_cast<std::size_t>(node->Level()) * 2, ' ') +
                    (open ? "+" : "") + node->Text());
  }
  return lines;
}

TEST_F(ListWindows, AListBoxWindowHoldsTheRowsAndArrowKeysSelectThroughTheLoop) {
  auto* list = Add<ui::TListBox>(8, 8, 200, 120);
  list->Items().Assign({"Мои документы", "Рабочий стол", "Избранное"});
  list->SetItemIndex(0);
  int clicks = 0;
  list->OnClick = [&](ui::TObject*) { ++clicks; };
  ShowForm();
  HWND window = ui::win32::Handle(*list);
  EXPECT_EQ(SendMessageW(window, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(ListBoxText(window, 1), L"Рабочий стол");
  EXPECT_EQ(SendMessageW(window, LB_GETCURSEL, 0, 0), 0);
  list->SetFocus();
  User().Pump();
  User().PressKey(*form_, VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  list->Items().Delete(1);
  EXPECT_EQ(SendMessageW(window, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(window, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListWindows, AListBoxBorderIsTheClientEdgeOfItsWindowAppliedLive) {
  auto* flat = Add<ui::TListBox>(8, 8, 200, 120);
  flat->SetBorderStyle(ui::bsNone);
  auto* list = Add<ui::TListBox>(8, 140, 200, 120);
  ShowForm();
  const auto hasEdge = [](HWND window) {
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
  };
  const auto clientWidth = [](HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client.right;
  };
  HWND flatWindow = ui::win32::Handle(*flat), window = ui::win32::Handle(*list);
  EXPECT_FALSE(hasEdge(flatWindow)) << "created without the edge";
  EXPECT_TRUE(hasEdge(window));
  const int framed = clientWidth(window);
  list->SetBorderStyle(ui::bsNone);
  EXPECT_FALSE(hasEdge(window));
  EXPECT_GT(clientWidth(window), framed) << "the frame was recomputed at once";
  list->SetBorderStyle(ui::bsSingle);
  EXPECT_TRUE(hasEdge(window));
  EXPECT_EQ(clientWidth(window), framed);
}

TEST_F(ListWindows, ComboBoxesShowTheirItemAndTheTypedText) {
  auto* editable = Add<ui::TComboBox>(8, 8, 145, 21);
  editable->Items().Assign({"64", "32"});
  auto* fixed = Add<ui::TComboBox>(8, 40, 145, 21);
  fixed->SetStyle(ui::csDropDownList);
  fixed->Items().Assign({"Строка", "Число"});
  ShowForm();
  editable->SetItemIndex(1);
  EXPECT_EQ(WindowTextOf(ui::win32::Handle(*editable)), L"32");
  editable->SetText("128");
  EXPECT_EQ(WindowTextOf(ui::win32::Handle(*editable)), L"128");
  fixed->SetText("Число");
  EXPECT_EQ(SendMessageW(ui::win32::Handle(*fixed), CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(WindowTextOf(ui::win32::Handle(*fixed)), L"Число");
  RECT box{};
  GetWindowRect(ui::win32::Handle(*editable), &box);
  EXPECT_EQ(box.bottom - box.top, 21) << "the closed box is as high as an edit";
}

TEST_F(ListWindows, AMemoShowsLinesWithItsScrollBarsAndTakesTabsAsText) {
  auto* memo = Add<ui::TMemo>(8, 8, 300, 120);
  memo->SetScrollBars(ui::ssBoth);
  memo->SetWordWrap(false);
  memo->SetWantTabs(true);
  memo->Lines().Assign({"ATZ", "AT&F"});
  ShowForm();
  HWND window = ui::win32::Handle(*memo);
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_TRUE(style & ES_AUTOHSCROLL) << "no word wrap";
  EXPECT_EQ(WindowTextOf(window), L"ATZ\r\nAT&F\r\n");
  memo->SetFocus();
  User().Pump();
  SendMessageW(window, EM_SETSEL, 0, 0);
  User().PressKey(*form_, ui::vkTab);
  EXPECT_EQ(memo->Text(), "\tATZ\nAT&F\n");
  EXPECT_EQ(memo->Lines()[0], "\tATZ");
}

TEST_F(ListWindows, AListViewWindowHoldsColumnsRowsChecksAndTheSelection) {
  auto* view = Add<ui::TListView>(8, 8, 400, 200);
  view->SetViewStyle(ui::vsReport);
  view->SetCheckBoxes(true);
  view->SetGridLines(true);
  view->SetRowSelect(true);
  view->SetHideSelection(false);
  view->SetSortType(ui::stText);
  auto* column = view->Columns().Add();
  column->SetCaption("Название");
  column->SetWidth(110);
  view->Columns().Add()->SetCaption("Примечание");
  for (const char* name : {"ModemsFrame", "AboutFrame", "MSDOSFrame"}) {
    ui::TListItem* item = view->Items().Add();
    item->SetCaption(name);
    item->SubItems().Add(std::string("о ") + name);
    item->SetChecked(name[0] == 'A');
  }
  ShowForm();
  HWND window = ui::win32::Handle(*view);
  const DWORD extended = ListView_GetExtendedListViewStyle(window);
  EXPECT_TRUE(extended & LVS_EX_CHECKBOXES);
  EXPECT_TRUE(extended & LVS_EX_GRIDLINES);
  EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT);
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  EXPECT_EQ(style & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
  EXPECT_TRUE(style & LVS_SHOWSELALWAYS);
  EXPECT_TRUE(style & LVS_SINGLESEL);
  EXPECT_EQ(ListView_GetColumnWidth(window, 0), MulDiv(110, ui::win32::DpiOf(window), 96));
  ASSERT_EQ(ListView_GetItemCount(window), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(text::Narrow(CellText(window, i, 0)), view->Items()[i]->Caption());
    EXPECT_EQ(text::Narrow(CellText(window, i, 1)), view->Items()[i]->SubItems()[0]);
    EXPECT_EQ(ListView_GetCheckState(window, i) != 0, view->Items()[i]->Checked());
  }
  EXPECT_EQ(CellText(window, 0, 0), L"AboutFrame");
  view->Items()[2]->SetSelected(true);
  EXPECT_EQ(ListView_GetNextItem(window, -1, LVNI_SELECTED), 2);
  User().ClickItem(*view, 1);
  EXPECT_EQ(ListView_GetNextItem(window, -1, LVNI_SELECTED), 1);
  EXPECT_EQ(ListView_GetNextItem(window, 1, LVNI_SELECTED), -1) << "one selected row";
  view->SetCheckBoxes(false);
  view->SetCheckBoxes(true);
  EXPECT_NE(ListView_GetCheckState(window, 0), 0u) << "the rows' own marks come back";
}

TEST_F(ListWindows, RowsAddedInAnUpdateShowAtItsEndAndTheViewKeepsItsVisibility) {
  for (bool visible : {true, false}) {
    SCOPED_TRACE(visible ? "visible" : "hidden");
    auto* view = Add<ui::TListView>(8, 8, 400, 200);
    view->SetViewStyle(ui::vsReport);
    view->SetCheckBoxes(true);
    view->Columns().Add()->SetCaption("Программа");
    view->Columns().Add()->SetCaption("Примечание");
    view->SetVisible(visible);
    ShowForm();
    HWND window = ui::win32::Handle(*view);
    view->Items().BeginUpdate();
    view->Items().BeginUpdate();
    for (int i = 0; i < 300; ++i) {
      ui::TListItem* item = view->Items().Add();
      item->SetCaption("Строка " + std::to_string(i));
      item->SubItems().Add("примечание");
      item->SetChecked(i % 2 == 0);
    }
    view->Items()[150]->SetSelected(true);
    view->Items()[0]->SetCaption("Первая");
    view->Items().EndUpdate();
    EXPECT_TRUE(view->Items().Updating()) << "pairs nest";
    view->Items().EndUpdate();
    EXPECT_FALSE(view->Items().Updating());
    User().Pump();
    ASSERT_EQ(ListView_GetItemCount(window), 300);
    EXPECT_EQ(CellText(window, 299, 0), L"Строка 299");
    EXPECT_NE(ListView_GetCheckState(window, 298), 0u);
    EXPECT_EQ(ListView_GetCheckState(window, 299), 0u);
    EXPECT_EQ(CellText(window, 0, 0), L"Первая");
    EXPECT_EQ(CellText(window, 7, 1), L"примечание");
    EXPECT_EQ(ListView_GetNextItem(window, -1, LVNI_SELECTED), 150);
    EXPECT_EQ(IsWindowVisible(window) != FALSE, visible);
    view->Free();
  }
}

TEST_F(ListWindows, TheTreeWindowFollowsMovesDeletionsAndExpansion) {
  auto* tree = Add<ui::TTreeView>(8, 8, 200, 300);
  tree->SetReadOnly(true);
  tree->SetRowSelect(true);
  tree->SetShowLines(false);
  tree->SetHideSelection(false);
  tree->SetIndent(19);
  auto& nodes = tree->Items();
  ui::TTreeNode* system = nodes.Add(nullptr, "Система");
  ui::TTreeNode* autostart = nodes.AddChild(system, "Автозапуск");
  ui::TTreeNode* menu = nodes.AddChild(system, "Меню");
  nodes.AddChild(menu, "Недавние документы");
  ui::TTreeNode* network = nodes.Add(system, "Сеть");
  int changes = 0;
  tree->OnChange = [&](ui::TObject*, ui::TTreeNode*) { ++changes; };
  ShowForm();
  HWND window = ui::win32::Handle(*tree);
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  EXPECT_FALSE(style & TVS_EDITLABELS);
  EXPECT_TRUE(style & TVS_FULLROWSELECT);
  EXPECT_TRUE(style & TVS_SHOWSELALWAYS);
  EXPECT_EQ(static_cast<int>(TreeView_GetIndent(window)), MulDiv(19, ui::win32::DpiOf(window), 96));

  // The window's own habit of selecting a node on focus is kept out.
  tree->SetFocus();
  User().Pump();
  EXPECT_EQ(tree->Selected(), nullptr);
  EXPECT_EQ(TreeView_GetSelection(window), nullptr);
  EXPECT_EQ(changes, 0);

  tree->SetSelected(menu);
  menu->Expand(false);
  menu->MoveTo(network, ui::naAddChild);
  autostart->MoveTo(nullptr, ui::naAdd);
  std::vector<std::string> lines;
  NativeOutline(window, TreeView_GetRoot(window), 0, lines);
  EXPECT_EQ(lines, PortableOutline(*tree));
  EXPECT_EQ(lines, (std::vector<std::string>{"Система", "+Сеть", "  +Меню",
                                             "    Недавние документы", "Автозапуск"}));
  wchar_t selected[64]{};
  TVITEMW data{};
  data.mask = TVIF_HANDLE | TVIF_TEXT;
  data.hItem = TreeView_GetSelection(window);
  data.pszText = selected;
  data.cchTextMax = 64;
  TreeView_GetItem(window, &data);
  EXPECT_EQ(std::wstring(selected), L"Меню");

  // The user collapses with the keyboard: the object follows.
  User().PressKey(*form_, VK_LEFT);
  EXPECT_FALSE(menu->Expanded());
  network->Delete();
  lines.clear();
  NativeOutline(window, TreeView_GetRoot(window), 0, lines);
  EXPECT_EQ(lines, PortableOutline(*tree));
  EXPECT_EQ(tree->Selected(), autostart);
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace uitest
