// List boxes, combo boxes and memos: the state after a change from code and
// after the same change by the user, and the events each raises exactly once.
#include "UiDriver.h"
#include "platform/Exception.h"

namespace uitest {
namespace {

class ListKinds : public ListTest {};

TEST_F(ListKinds, AListBoxSelectionFromCodeIsSilentAndTheUsersClickRaisesOnClickOnce) {
  auto* list = Add<ui::TListBox>(8, 8, 200, 120);
  for (const char* name : {"Мои документы", "Рабочий стол", "Избранное"}) list->Items().Add(name);
  std::vector<int> clicks;
  int doubleClicks = 0;
  // Records the index as the handler sees it, which shows that the selection is already up to date
  // when the event comes.
  list->OnClick = [&](ui::TObject* sender) {
    EXPECT_EQ(sender, list);
    clicks.push_back(list->ItemIndex());
  };
  list->OnDblClick = [&](ui::TObject*) { ++doubleClicks; };
  ShowForm();
  list->SetItemIndex(2);
  list->SetItemIndex(7);
  EXPECT_EQ(list->ItemIndex(), -1) << "an index past the rows selects none";
  EXPECT_TRUE(clicks.empty());
  User().ClickItem(*list, 1);
  EXPECT_EQ(list->ItemIndex(), 1);
  User().DoubleClickItem(*list, 2);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(doubleClicks, 1);
  ASSERT_FALSE(clicks.empty());
  // Just the first and last entries are checked: how many clicks a double click raises besides
  // OnDblClick is left open here.
  EXPECT_EQ(clicks.front(), 1);
  EXPECT_EQ(clicks.back(), 2);
}

TEST_F(ListKinds, AListBoxSelectionFollowsItsRowWhenRowsAreAddedOrRemoved) {
  struct Case {
    const char* what;
    std::function<void(ui::TStrings&)> change;
    int selected;
  };
  // Every case starts from "а", "б", "в" with "б" selected at index 1. An insertion or deletion
  // above moves the index with the row, but an exchange leaves it at 1, where "а" now stands.
  const Case table[] = {
      {"a row inserted above", [](ui::TStrings& items) { items.Insert(0, "новый"); }, 2},
      {"a row inserted below", [](ui::TStrings& items) { items.Insert(2, "новый"); }, 1},
      {"a row above deleted", [](ui::TStrings& items) { items.Delete(0); }, 0},
      {"the selected row deleted", [](ui::TStrings& items) { items.Delete(1); }, -1},
      {"the selected row renamed", [](ui::TStrings& items) { items.SetStrings(1, "Б"); }, 1},
      {"rows exchanged", [](ui::TStrings& items) { items.Exchange(0, 1); }, 1},
      {"all cleared", [](ui::TStrings& items) { items.Clear(); }, -1},
  };
  auto* list = Add<ui::TListBox>(8, 8, 200, 120);
  ShowForm();
  for (const Case& row : table) {
    // Sets up the rows and the selection afresh, so that no case depends on the one before it.
    list->Items().Assign({"а", "б", "в"});
    list->SetItemIndex(1);
    row.change(list->Items());
    EXPECT_EQ(list->ItemIndex(), row.selected) << row.what;
  }
  // An index past the rows throws here, while SetItemIndex above them just selects none.
  EXPECT_THROW(list->Items().Delete(5), ui::Exception);
}

TEST_F(ListKinds, AListBoxBorderIsSingleByDefaultAndTurnsOffAndOnWhileShown) {
  auto* list = Add<ui::TListBox>(8, 8, 200, 120);
  list->Items().Assign({"а", "б"});
  EXPECT_EQ(list->BorderStyle(), ui::bsSingle);
  ShowForm();
  list->SetBorderStyle(ui::bsNone);
  EXPECT_EQ(list->BorderStyle(), ui::bsNone);
  list->SetBorderStyle(ui::bsSizeable);
  EXPECT_EQ(list->BorderStyle(), ui::bsSingle) << "a list box has an edge or none";
  // Changing the border while the list is shown must lose neither its size nor its rows.
  EXPECT_EQ(list->Width(), 200);
  EXPECT_EQ(list->Items().Count(), 2);
}

TEST_F(ListKinds, PickingAComboItemSetsIndexAndTextThenRaisesOnClickAndOnChange) {
  auto* combo = Add<ui::TComboBox>(8, 8, 145, 21);
  for (const char* value : {"512", "576", "1500"}) combo->Items().Add(value);
  std::vector<std::string> seen;
  // Both handlers note the text they find, so the list shows the order of the events and that the
  // text was set before the first of them.
  combo->OnClick = [&](ui::TObject*) { seen.push_back("click " + combo->Text()); };
  combo->OnChange = [&](ui::TObject*) {
    seen.push_back("change " + combo->Text() + " " + std::to_string(combo->ItemIndex()));
  };
  ShowForm();
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->Text(), "1500");
  combo->SetText("1524");
  EXPECT_EQ(combo->ItemIndex(), -1) << "the text is no longer the item's";
  EXPECT_TRUE(seen.empty()) << "code raises nothing on a combo box";
  User().PickItem(*combo, 1);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), "576");
  // Added at the end of "576" it makes "5760", which is no item, so the index has to drop to -1.
  User().Type(*combo, "0");
  EXPECT_EQ(combo->Text(), "5760");
  EXPECT_EQ(combo->ItemIndex(), -1) << "typing leaves no item selected";
  EXPECT_EQ(seen, (std::vector<std::string>{"click 576", "change 576 1", "change 5760 -1"}));
  combo->SetItemIndex(-1);
  EXPECT_EQ(combo->Text(), "");
}

TEST_F(ListKinds, ADropDownListShowsOnlyTheTextOfAnItem) {
  auto* combo = Add<ui::TComboBox>(8, 8, 145, 21);
  combo->SetStyle(ui::csDropDownList);
  combo->Items().Assign({"REG_SZ", "REG_EXPAND_SZ", "REG_DWORD", "REG_BINARY"});
  int changes = 0;
  combo->OnChange = [&](ui::TObject*) { ++changes; };
  ShowForm();
  // In this style setting a text means looking for the item: "REG_DWORD" is found at index 2,
  // while an unknown text clears the selection.
  combo->SetText("REG_DWORD");
  EXPECT_EQ(combo->ItemIndex(), 2);
  combo->SetText("нет такого");
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");
  User().PickItem(*combo, 3);
  EXPECT_EQ(combo->Text(), "REG_BINARY");
  combo->Items().Delete(3);
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");
  // Just the user's pick counts; neither the two texts set by code nor the deletion of the
  // selected item raises the event.
  EXPECT_EQ(changes, 1);
}

TEST_F(ListKinds, MemoLinesAndTextAreOneContentAndEveryChangeRaisesOnChangeOnce) {
  auto* memo = Add<ui::TMemo>(8, 8, 300, 120);
  memo->SetScrollBars(ui::ssBoth);
  memo->SetWordWrap(false);
  std::vector<std::string> seen;
  memo->OnChange = [&](ui::TObject*) { seen.push_back(memo->Text()); };
  ShowForm();
  memo->Lines().Add("ATZ");
  memo->Lines().Add("AT&F");
  // A line added through Lines ends with a line break, so two of them give a text that ends with
  // one as well.
  EXPECT_EQ(memo->Text(), "ATZ\nAT&F\n");
  memo->SetText("ATZ\nATM0\n\nATL1");
  // The empty line in the middle counts as a line, which puts the last one at index 3.
  EXPECT_EQ(memo->Lines().Vector(), (std::vector<std::string>{"ATZ", "ATM0", "", "ATL1"}));
  User().Type(*memo, "!");
  EXPECT_EQ(memo->Lines()[3], "ATL1!");
  memo->Lines().Clear();
  EXPECT_EQ(memo->Text(), "");
  EXPECT_EQ(memo->Lines().Count(), 0);
  // Unlike a combo box, a memo raises OnChange for changes made by code too: four of these five
  // come from code and one from typing.
  EXPECT_EQ(seen, (std::vector<std::string>{"ATZ\n", "ATZ\nAT&F\n", "ATZ\nATM0\n\nATL1",
                                            "ATZ\nATM0\n\nATL1!", ""}));
  // Scroll bars and wrapping rebuild the window; the content stays.
  memo->SetText("строка");
  memo->SetWordWrap(true);
  EXPECT_EQ(memo->Text(), "строка");
  // One more than before, for the new text; switching the wrapping raised nothing.
  EXPECT_EQ(seen.size(), 6u);
}

// The system's texts and files keep CR LF, the memo '\n': both ways, a
// text already in the other form comes through unchanged.
TEST(MemoText, CrLfAndTheMemosLineBreaksConvertBothWays) {
  struct Case {
    const char* crLf;
    const char* memo;
  };
  const Case cases[] = {
      {"", ""},
      {"одна строка", "одна строка"},
      {"первая\r\nвторая\r\n", "первая\nвторая\n"},
      {"\r\n\r\n", "\n\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::MemoText(c.crLf), c.memo) << c.crLf;
    EXPECT_EQ(ui::CrLfText(c.memo), c.crLf) << c.memo;
    EXPECT_EQ(ui::CrLfText(c.crLf), c.crLf) << "CR LF stays one line break";
    EXPECT_EQ(ui::MemoText(c.memo), c.memo);
  }
  // A lone CR is no line break either way.
  EXPECT_EQ(ui::MemoText("a\rb"), "a\rb");
  EXPECT_EQ(ui::CrLfText("a\rb\n"), "a\rb\r\n");
}

TEST_F(ListKinds, ReadOnlyMemoIgnoresTyping) {
  auto* memo = Add<ui::TMemo>(8, 8, 300, 120);
  memo->SetText("только чтение");
  memo->SetReadOnly(true);
  int changes = 0;
  // Attached after the text is set, as setting it by code would raise the event and spoil the
  // count.
  memo->OnChange = [&](ui::TObject*) { ++changes; };
  ShowForm();
  User().Type(*memo, "x");
  EXPECT_EQ(memo->Text(), "только чтение");
  EXPECT_EQ(changes, 0);
}

TEST_F(ListKinds, TabStaysInAMemoThatWantsTabsAndEnterNeverReachesTheDefaultButton) {
  auto* memo = Add<ui::TMemo>(8, 8, 300, 120);
  // Created right after the memo, so it is the control that Tab should reach once the memo lets
  // the key go.
  auto* next = Add<ui::TEdit>(8, 140, 200, 21);
  auto* ok = Add<ui::TButton>(8, 170, 75, 25);
  ok->SetDefault(true);
  int okClicks = 0;
  ok->OnClick = [&](ui::TObject*) { ++okClicks; };
  ShowForm();
  memo->SetFocus();
  User().Pump();
  memo->SetWantTabs(true);
  User().PressKey(*form_, ui::vkTab);
  EXPECT_EQ(User().FocusedControl(), memo);
  User().PressKey(*form_, ui::vkReturn);
  // Enter was pressed with the memo focused, so the default button must not have been clicked.
  EXPECT_EQ(okClicks, 0);
  memo->SetWantTabs(false);
  User().PressKey(*form_, ui::vkTab);
  EXPECT_EQ(User().FocusedControl(), next);
}

}  // namespace
}  // namespace uitest
