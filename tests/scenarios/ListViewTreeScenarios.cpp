// Report-style list views and tree views: selection, check marks, sorting,
// node moves, deletion and in-place editing, each event raised exactly once.
#include "ProgramTitle.h"
#include "UiDriver.h"
#include "platform/Exception.h"
#include "ui/ActnList.h"

namespace uitest {
namespace {

class ListViews : public ListTest {
 protected:
  // The autostart list: a check box per row, two columns, one selection.
  ui::TListView* AutostartList() {
    auto* view = Add<ui::TListView>(8, 8, 400, 200);
    view->SetViewStyle(ui::vsReport);
    view->SetCheckBoxes(true);
    view->SetGridLines(true);
    view->SetRowSelect(true);
    view->SetHideSelection(false);
    auto* program = view->Columns().Add();
    program->SetCaption("Программа");
    program->SetWidth(2 * (400 / 3) - 4);
    auto* place = view->Columns().Add();
    place->SetCaption("Место");
    place->SetWidth(400 / 3 - 4);
    const struct {
      const char* name;
      const char* place;
      bool enabled;
    } rows[] = {{"ctfmon", "личный реестр", true},
                {"updater", "общий реестр", false},
                {"winamp.lnk", "личное меню", true}};
    for (const auto& row : rows) {
      ui::TListItem* item = view->Items().Add();
      item->SetCaption(row.name);
      item->SubItems().Add(row.place);
      item->SetChecked(row.enabled);
    }
    view->OnChange = [this, view](ui::TObject* sender, ui::TListItem* item,
                                  ui::TItemChange change) {
      EXPECT_EQ(sender, view);
      std::string what = change == ui::ctText ? "text " : "state ";
      what += item->Caption() + (item->Selected() ? " selected" : "") +
              (item->Checked() ? " checked" : "");
      changes_.push_back(what);
    };
    return view;
  }
  std::vector<std::string> changes_;
};

TEST_F(ListViews, ACheckMarkChangedByCodeOrByTheUserRaisesOnChangeOnce) {
  ui::TListView* view = AutostartList();
  ShowForm();
  view->Items()[1]->SetChecked(true);
  view->Items()[1]->SetChecked(true);
  User().ToggleCheck(*view, 0);
  EXPECT_FALSE(view->Items()[0]->Checked());
  User().ToggleCheck(*view, 0);
  EXPECT_TRUE(view->Items()[0]->Checked());
  EXPECT_EQ(changes_, (std::vector<std::string>{"state updater checked", "state ctfmon",
                                                "state ctfmon checked"}));
}

TEST_F(ListViews, SelectingARowUnselectsThePreviousOneFirstAndClicksFollow) {
  ui::TListView* view = AutostartList();
  int clicks = 0, doubleClicks = 0;
  view->OnClick = [&](ui::TObject*) { ++clicks; };
  view->OnDblClick = [&](ui::TObject*) { ++doubleClicks; };
  ShowForm();
  view->SetItemIndex(0);
  EXPECT_EQ(view->Selected(), view->Items()[0]);
  User().ClickItem(*view, 2);
  EXPECT_EQ(view->ItemIndex(), 2);
  User().DoubleClickItem(*view, 2);
  view->SetSelected(nullptr);
  EXPECT_EQ(view->ItemIndex(), -1);
  EXPECT_EQ(changes_, (std::vector<std::string>{
                          "state ctfmon selected checked", "state ctfmon checked",
                          "state winamp.lnk selected checked", "state winamp.lnk checked"}));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(doubleClicks, 1);
}

TEST_F(ListViews, RowsKeepTheirDataSubItemsAndPlaceWhenOthersAreDeleted) {
  ui::TListView* view = AutostartList();
  int data[3] = {10, 20, 30};
  for (int i = 0; i < 3; ++i) view->Items()[i]->SetData(&data[i]);
  ShowForm();
  view->Items()[1]->SetSelected(true);
  view->Items()[0]->Delete();
  EXPECT_EQ(view->Items().Count(), 2);
  EXPECT_EQ(view->ItemIndex(), 0);
  EXPECT_EQ(view->Items()[0]->Data(), &data[1]);
  EXPECT_EQ(view->Items()[1]->SubItems()[0], "личное меню");
  view->Items()[0]->SetCaption("updater 2");
  EXPECT_EQ(changes_.back(), "text updater 2 selected");
  view->Items().Clear();
  EXPECT_EQ(view->Selected(), nullptr);
}

TEST_F(ListViews, ASortedListKeepsItsRowsInTheOrderOfTheirCaptions) {
  auto* view = Add<ui::TListView>(8, 8, 320, 240);
  view->SetViewStyle(ui::vsReport);
  view->SetSortType(ui::stText);
  view->Columns().Add()->SetCaption("Название");
  ShowForm();
  for (const char* caption : {"MSDOSFrame", "AboutFrame", "ModemsFrame", "MenuCreateFrame",
                              "autoStartFrame", "Ёлка", "Яблоко", "елка", "Жук"}) {
    view->Items().Add()->SetCaption(caption);
  }
  std::vector<std::string> order;
  for (int i = 0; i < view->Items().Count(); ++i) order.push_back(view->Items()[i]->Caption());
  EXPECT_EQ(order, (std::vector<std::string>{"AboutFrame", "autoStartFrame", "MenuCreateFrame",
                                             "ModemsFrame", "MSDOSFrame", "елка", "Ёлка", "Жук",
                                             "Яблоко"}));
  view->Items()[0]->SetCaption("Ящерица");
  EXPECT_EQ(view->Items()[view->Items().Count() - 1]->Caption(), "Ящерица");
}

// A list of owner data: 10 000 rows that the view never holds, a check box
// each; every change of a row reported as "row: state".
class OwnerDataLists : public ListTest {
 protected:
  static constexpr int kRows = 10000;
  ui::TListView* ManyRows() {
    auto* view = new ui::TListView(form_);
    view->SetOwnerData(true);
    view->SetParent(form_);
    view->SetBounds(8, 8, 400, 200);
    view->SetViewStyle(ui::vsReport);
    view->SetCheckBoxes(true);
    view->SetRowSelect(true);
    view->SetHideSelection(false);
    for (const char* caption : {"Место", "Сейчас"}) view->Columns().Add()->SetCaption(caption);
    view->OnGetText = [this](int row, int column) {
      ++asked_;
      return (column == 0 ? "Строка " : "Значение ") + std::to_string(row + generation_);
    };
    view->OnRowChange = [this, view](ui::TObject* sender, int row, ui::TItemChange) {
      EXPECT_EQ(sender, view);
      changes_.push_back(std::to_string(row) + (view->ItemIndex() == row ? " selected" : "") +
                         (view->RowChecked(row) ? " checked" : ""));
    };
    view->SetRowCount(kRows);
    return view;
  }
  int asked_ = 0;
  // Added to the row numbers the texts show: a refill gives other texts.
  int generation_ = 0;
  std::vector<std::string> changes_;
};

TEST_F(OwnerDataLists, TheRowsAreTheOwnersAndTheViewAsksOnlyForWhatItShows) {
  ui::TListView* view = ManyRows();
  ShowForm();
  EXPECT_EQ(view->RowCount(), kRows);
  EXPECT_EQ(view->Items().Count(), 0);
  // A window shows a dozen rows, not ten thousand.
  EXPECT_LT(asked_, 200);
  EXPECT_EQ(view->CellText(9999, 0), "Строка 9999");
  EXPECT_EQ(view->CellText(42, 1), "Значение 42");
  EXPECT_EQ(view->CellText(kRows, 0), "");
  EXPECT_THROW(view->Items().Add(), ui::Exception);
  // Set before the window exists only.
  EXPECT_THROW(view->SetOwnerData(false), ui::Exception);
}

TEST_F(OwnerDataLists, ChecksToggleBySpaceOrAClickOnTheBoxEachReportedOnce) {
  ui::TListView* view = ManyRows();
  ShowForm();
  view->SetFocus();
  User().ClickItem(*view, 3);
  User().PressKey(*form_, ui::vkSpace);
  EXPECT_TRUE(view->RowChecked(3));
  User().ToggleCheck(*view, 5);
  EXPECT_TRUE(view->RowChecked(5));
  User().PressKey(*form_, ui::vkSpace);
  EXPECT_FALSE(view->RowChecked(3));
  view->SetRowChecked(7, true);
  view->SetRowChecked(7, true);
  EXPECT_EQ(changes_, (std::vector<std::string>{"3 selected", "3 selected checked", "5 checked",
                                                "3 selected", "7 checked"}));
}

TEST_F(OwnerDataLists, ARefillKeepsTheSelectedRowAndDropsTheChecks) {
  ui::TListView* view = ManyRows();
  ShowForm();
  view->SetItemIndex(9000);
  view->SetRowChecked(9000, true);
  generation_ = 1;
  view->SetRowCount(kRows + 1);
  User().Pump();
  EXPECT_EQ(view->ItemIndex(), 9000);
  EXPECT_FALSE(view->RowChecked(9000));
  EXPECT_EQ(view->CellText(9000, 0), "Строка 9001");
  // The user's keys go on from there.
  view->SetFocus();
  User().PressKey(*form_, ui::vkDown);
  EXPECT_EQ(view->ItemIndex(), 9001);
  view->SetRowCount(100);
  EXPECT_EQ(view->ItemIndex(), -1);
}

// The editor's frame tree: three top-level frames, the first with children.
class Trees : public ListTest {
 protected:
  ui::TTreeView* FrameTree() {
    tree_ = Add<ui::TTreeView>(8, 8, 200, 300);
    tree_->SetIndent(19);
    tree_->SetHideSelection(false);
    auto& nodes = tree_->Items();
    ui::TTreeNode* system = nodes.Add(nullptr, "Система");
    nodes.AddChild(system, "Автозапуск");
    ui::TTreeNode* menu = nodes.AddChild(system, "Меню \"Пуск\"");
    nodes.AddChild(menu, "Недавние документы");
    nodes.AddChild(system, "Удаление программ");
    nodes.Add(system, "Сеть");
    nodes.Add(system, "О программе");
    for (int i = 0; i < nodes.Count(); ++i) nodes[i]->SetImageIndex(i);
    tree_->OnChange = [this](ui::TObject* sender, ui::TTreeNode* node) {
      EXPECT_EQ(sender, tree_);
      EXPECT_EQ(node, tree_->Selected());
      changes_.push_back(node ? node->Text() : "-");
    };
    return tree_;
  }

 public:
  ui::TTreeNode* Node(const std::string& text) {
    for (ui::TTreeNode* node = tree_->Items().GetFirstNode(); node; node = node->GetNext()) {
      if (node->Text() == text) return node;
    }
    ADD_FAILURE() << "no node " << text;
    return nullptr;
  }
  // The tree in order, a child's text indented by its level.
  std::vector<std::string> Outline() const {
    std::vector<std::string> lines;
    for (ui::TTreeNode* node = tree_->Items().GetFirstNode(); node; node = node->GetNext()) {
      lines.push_back(std::string(static_cast<std::size_t>(node->Level()) * 2, ' ') + node->Text());
    }
    return lines;
  }

 protected:
  ui::TTreeView* tree_ = nullptr;
  std::vector<std::string> changes_;
};

TEST_F(Trees, TraversalVisitsEveryNodeInTreeOrderCollapsedOrNot) {
  FrameTree();
  ShowForm();
  EXPECT_EQ(Outline(), (std::vector<std::string>{"Система", "  Автозапуск", "  Меню \"Пуск\"",
                                                 "    Недавние документы", "  Удаление программ",
                                                 "Сеть", "О программе"}));
  EXPECT_EQ(tree_->Items().Count(), 7);
  EXPECT_EQ(tree_->Items()[3]->Text(), "Недавние документы");
  EXPECT_EQ(tree_->Items()[3]->ImageIndex(), 3);
  EXPECT_EQ(tree_->Items()[3]->AbsoluteIndex(), 3);
  EXPECT_EQ(tree_->Items()[7], nullptr);
  EXPECT_FALSE(Node("Система")->Expanded());
  tree_->FullExpand();
  EXPECT_TRUE(Node("Меню \"Пуск\"")->Expanded());
  EXPECT_FALSE(Node("Сеть")->Expanded()) << "a node without children is never expanded";
}

TEST_F(Trees, EverySelectionChangeByCodeOrByTheUserRaisesOnChangeOnce) {
  FrameTree();
  ShowForm();
  tree_->SetSelected(Node("Сеть"));
  tree_->SetSelected(Node("Сеть"));
  User().ClickNode(*tree_, *Node("О программе"));
  // Selecting a node in a collapsed branch shows it.
  tree_->SetSelected(Node("Недавние документы"));
  EXPECT_TRUE(Node("Меню \"Пуск\"")->Expanded());
  EXPECT_TRUE(Node("Система")->Expanded());
  tree_->SetSelected(nullptr);
  EXPECT_EQ(changes_, (std::vector<std::string>{"Сеть", "О программе", "Недавние документы", "-"}));
}

TEST_F(Trees, CollapsingABranchMovesTheSelectionToItsTop) {
  FrameTree();
  ShowForm();
  tree_->SetSelected(Node("Недавние документы"));
  Node("Система")->Collapse(false);
  EXPECT_EQ(tree_->Selected(), Node("Система"));
  EXPECT_EQ(changes_, (std::vector<std::string>{"Недавние документы", "Система"}));
}

TEST_F(Trees, MovesCarryTheBranchAndKeepTheSelectionWithoutEvents) {
  struct Case {
    const char* what;
    std::function<void(Trees&)> move;
    std::vector<std::string> outline;
  };
  const Case table[] = {
      {"before its previous sibling",
       [](Trees& t) { t.Node("Меню \"Пуск\"")->MoveTo(t.Node("Автозапуск"), ui::naInsert); },
       {"Система", "  Меню \"Пуск\"", "    Недавние документы", "  Автозапуск",
        "  Удаление программ", "Сеть", "О программе"}},
      {"as the last child of its previous sibling",
       [](Trees& t) { t.Node("Меню \"Пуск\"")->MoveTo(t.Node("Автозапуск"), ui::naAddChild); },
       {"Система", "  Автозапуск", "    Меню \"Пуск\"", "      Недавние документы",
        "  Удаление программ", "Сеть", "О программе"}},
      {"to the end of the top level",
       [](Trees& t) { t.Node("Меню \"Пуск\"")->MoveTo(t.Node("Сеть"), ui::naAdd); },
       {"Система", "  Автозапуск", "  Удаление программ", "Сеть", "О программе", "Меню \"Пуск\"",
        "  Недавние документы"}},
      {"to the end of its own siblings",
       [](Trees& t) { t.Node("Меню \"Пуск\"")->MoveTo(t.Node("Меню \"Пуск\""), ui::naAdd); },
       {"Система", "  Автозапуск", "  Удаление программ", "  Меню \"Пуск\"",
        "    Недавние документы", "Сеть", "О программе"}},
  };
  for (const Case& row : table) {
    tree_ = nullptr;
    FrameTree();
    ShowForm();
    tree_->SetSelected(Node("Недавние документы"));
    changes_.clear();
    row.move(*this);
    EXPECT_EQ(Outline(), row.outline) << row.what;
    EXPECT_EQ(tree_->Selected(), Node("Недавние документы")) << row.what;
    EXPECT_TRUE(Node("Меню \"Пуск\"")->Expanded()) << row.what << ": the selection stays in view";
    EXPECT_TRUE(changes_.empty()) << row.what;
    tree_->Free();
  }
  FrameTree();
  EXPECT_THROW(Node("Система")->MoveTo(Node("Автозапуск"), ui::naAddChild), ui::Exception);
}

TEST_F(Trees, DeletingTheSelectedBranchSelectsANeighbourAndClearSelectsNone) {
  struct Case {
    const char* deleted;
    const char* selectedAfter;
  };
  const Case table[] = {
      {"Автозапуск", "Меню \"Пуск\""},   // the next sibling
      {"Удаление программ", "Система"},  // no next sibling: the parent
      {"О программе", "Сеть"},           // top level, last: the previous sibling
      {"Система", "Сеть"},               // a branch that holds the selection
  };
  for (const Case& row : table) {
    FrameTree();
    ShowForm();
    const std::string selected =
        std::string(row.deleted) == "Система" ? "Недавние документы" : row.deleted;
    tree_->SetSelected(Node(selected));
    changes_.clear();
    Node(row.deleted)->Delete();
    EXPECT_EQ(changes_, (std::vector<std::string>{row.selectedAfter})) << row.deleted;
    tree_->Free();
  }
  FrameTree();
  ShowForm();
  tree_->SetSelected(Node("Сеть"));
  changes_.clear();
  tree_->Items().Clear();
  EXPECT_EQ(tree_->Items().Count(), 0);
  EXPECT_EQ(changes_, (std::vector<std::string>{"-"}));
}

TEST_F(Trees, InPlaceEditingRaisesOnEditedWhoseTextBecomesTheCaption) {
  FrameTree();
  std::vector<std::string> edited;
  tree_->OnEdited = [&](ui::TObject*, ui::TTreeNode* node, std::string& text) {
    edited.push_back(node->Text() + " -> " + text);
    if (text == "обрезать ") text = "обрезать";
  };
  auto* ok = Add<ui::TButton>(220, 8, 75, 25);
  ok->SetDefault(true);
  int okClicks = 0;
  ok->OnClick = [&](ui::TObject*) { ++okClicks; };
  ShowForm();
  User().EditNodeText(*tree_, *Node("Сеть"), "Сеть и интернет");
  EXPECT_NE(Node("Сеть и интернет"), nullptr);
  User().EditNodeText(*tree_, *Node("О программе"), "обрезать ");
  EXPECT_EQ(tree_->Items()[6]->Text(), "обрезать");
  User().EditNodeText(*tree_, *Node("обрезать"), "отменено", true);
  EXPECT_EQ(tree_->Items()[6]->Text(), "обрезать");
  EXPECT_EQ(edited,
            (std::vector<std::string>{"Сеть -> Сеть и интернет", "О программе -> обрезать "}));
  EXPECT_EQ(okClicks, 0) << "Enter ends the edit, not the dialog";
  EXPECT_EQ(tree_->Editing(), nullptr);

  tree_->SetReadOnly(true);
  User().EditNodeText(*tree_, *Node("Система"), "нельзя");
  EXPECT_EQ(tree_->Items()[0]->Text(), "Система");
  EXPECT_EQ(edited.size(), 2u);
}

// A dialog's keys, as the editors have them: an action list with Esc and
// Delete, a default and a cancel button. Each records what it took.
class DialogKeys : public Trees {
 protected:
  void AddDialogKeys() {
    auto* actions = new ui::TActionList(form_);
    for (auto [name, key] : {std::pair{"Закрыть", ui::vkEscape}, {"Удалить", ui::vkDelete}}) {
      ui::TAction* action = actions->Add(name);
      action->SetShortCut(ui::ShortCut(key, 0));
      action->OnExecute = [this, name](ui::TObject*) { used_.push_back(name); };
    }
    auto* ok = Add<ui::TButton>(220, 8, 75, 25);
    ok->SetDefault(true);
    ok->OnClick = [this](ui::TObject*) { used_.push_back("OK"); };
    auto* cancel = Add<ui::TButton>(220, 40, 75, 25);
    cancel->SetCancel(true);
    cancel->OnClick = [this](ui::TObject*) { used_.push_back("Отмена"); };
  }
  std::vector<std::string> used_;
};

TEST_F(DialogKeys, AnOpenCaptionEditTakesItsKeysBeforeTheFormsShortcutsAndButtons) {
  struct Case {
    ui::TKey key;
    bool stillOpen;
    const char* caption;
    std::vector<std::string> edited;
  };
  const Case table[] = {
      {ui::vkEscape, false, "Сеть", {}},
      {ui::vkReturn, false, "Сеть и интернет", {"Сеть -> Сеть и интернет"}},
      // The caret stands at the end: Delete changes nothing, and deletes no frame.
      {ui::vkDelete, true, "Сеть", {}},
  };
  AddDialogKeys();
  for (const Case& row : table) {
    SCOPED_TRACE(row.key);
    tree_ = nullptr;
    FrameTree();
    std::vector<std::string> edited;
    tree_->OnEdited = [&](ui::TObject*, ui::TTreeNode* node, std::string& text) {
      edited.push_back(node->Text() + " -> " + text);
    };
    ShowForm();
    used_.clear();
    User().StartNodeEdit(*tree_, *Node("Сеть"));
    ASSERT_TRUE(User().NodeEditOpen(*tree_));
    User().TypeInNodeEdit(*tree_, "Сеть и интернет");
    User().PressKey(*form_, row.key);
    EXPECT_EQ(User().NodeEditOpen(*tree_), row.stillOpen);
    EXPECT_EQ(tree_->Editing() != nullptr, row.stillOpen);
    EXPECT_EQ(tree_->Items()[5]->Text(), row.caption);
    EXPECT_EQ(edited, row.edited);
    EXPECT_TRUE(used_.empty()) << used_.front();
    EXPECT_TRUE(form_->Visible());
    if (row.stillOpen) User().PressKey(*form_, ui::vkEscape);
    // With the edit closed, the form's keys work again.
    User().PressKey(*form_, ui::vkEscape);
    EXPECT_EQ(used_, (std::vector<std::string>{"Закрыть"}));
    tree_->Free();
  }
}

TEST_F(DialogKeys, AnOpenDropDownListTakesEscAndEnterBeforeTheFormsShortcutsAndButtons) {
  auto* combo = Add<ui::TComboBox>(8, 8, 150, 21);
  combo->SetStyle(ui::csDropDownList);
  combo->Items().Assign({"нет", "да"});
  combo->SetItemIndex(1);
  auto* edit = Add<ui::TEdit>(8, 40, 150, 21);
  AddDialogKeys();
  ShowForm();
  User().Type(*edit, "набрано");
  for (ui::TKey key : {ui::vkEscape, ui::vkReturn}) {
    SCOPED_TRACE(key);
    combo->SetFocus();
    User().PressKey(*form_, ui::vkDown, ui::ssAlt);
    ASSERT_TRUE(User().ListDropped(*combo));
    EXPECT_TRUE(combo->DroppedDown());
    User().PressKey(*form_, key);
    EXPECT_FALSE(User().ListDropped(*combo));
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_TRUE(used_.empty()) << used_.front();
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(edit->Text(), "набрано");
  }
  User().PressKey(*form_, ui::vkEscape);
  EXPECT_EQ(used_, (std::vector<std::string>{"Закрыть"}));
}

TEST_F(Trees, ChangingTheNodesDuringACaptionEditCancelsTheEdit) {
  struct Case {
    const char* what;
    std::function<void(Trees&)> change;
  };
  const Case table[] = {
      {"the edited node deleted", [](Trees& t) { t.Node("Сеть")->Delete(); }},
      {"another node deleted", [](Trees& t) { t.Node("Автозапуск")->Delete(); }},
      {"the edited node moved up",
       [](Trees& t) { t.Node("Сеть")->MoveTo(t.Node("Система"), ui::naInsert); }},
      {"another node moved",
       [](Trees& t) { t.Node("О программе")->MoveTo(t.Node("Система"), ui::naInsert); }},
      {"a node added",
       [](Trees& t) { t.Node("Сеть")->TreeView().Items().AddFirst(nullptr, "Новый"); }},
      {"every node removed", [](Trees& t) { t.Node("Сеть")->TreeView().Items().Clear(); }},
  };
  for (const Case& row : table) {
    SCOPED_TRACE(row.what);
    tree_ = nullptr;
    FrameTree();
    std::vector<std::string> edited;
    tree_->OnEdited = [&](ui::TObject*, ui::TTreeNode* node, std::string& text) {
      edited.push_back(node->Text() + " -> " + text);
    };
    ShowForm();
    User().StartNodeEdit(*tree_, *Node("Сеть"));
    ASSERT_TRUE(User().NodeEditOpen(*tree_));
    User().TypeInNodeEdit(*tree_, "не сохранять");
    row.change(*this);
    User().Pump();
    EXPECT_FALSE(User().NodeEditOpen(*tree_));
    EXPECT_EQ(tree_->Editing(), nullptr);
    EXPECT_TRUE(edited.empty());
    for (ui::TTreeNode* node = tree_->Items().GetFirstNode(); node; node = node->GetNext()) {
      EXPECT_NE(node->Text(), "не сохранять");
    }
    tree_->Free();
  }
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

class ListErrors : public ListTest {};

TEST_F(ListErrors, AThrowingHandlerOfAUsersActionShowsTheErrorReportAndTheStateStays) {
  auto* list = Add<ui::TListBox>(8, 8, 150, 80);
  list->Items().Assign({"первый", "второй"});
  auto* combo = Add<ui::TComboBox>(8, 100, 150, 21);
  combo->Items().Assign({"32", "64"});
  auto* view = Add<ui::TListView>(170, 8, 200, 100);
  view->SetViewStyle(ui::vsReport);
  view->SetCheckBoxes(true);
  view->Columns().Add()->SetCaption("Программа");
  view->Items().Add()->SetCaption("ctfmon");
  auto* tree = Add<ui::TTreeView>(170, 120, 200, 100);
  ui::TTreeNode* node = tree->Items().Add(nullptr, "Сеть");
  const auto fail = [](const char* text) { throw ui::Exception(text); };
  list->OnClick = [&](ui::TObject*) { fail("список"); };
  combo->OnChange = [&](ui::TObject*) { fail("поле со списком"); };
  view->OnChange = [&](ui::TObject*, ui::TListItem*, ui::TItemChange) { fail("таблица"); };
  tree->OnChange = [&](ui::TObject*, ui::TTreeNode*) { fail("дерево"); };
  tree->OnEdited = [&](ui::TObject*, ui::TTreeNode*, std::string&) { fail("подпись"); };
  ShowForm();
  for (int i = 0; i < 5; ++i) User().AnswerNextMessageBox(ui::idOk);
  User().ClickItem(*list, 1);
  User().PickItem(*combo, 1);
  User().ToggleCheck(*view, 0);
  User().ClickNode(*tree, *node);
  User().EditNodeText(*tree, *node, "Сеть и интернет");
  std::vector<std::string> texts;
  for (const auto& box : User().MessageBoxesSeen()) {
    EXPECT_EQ(box.caption, testsupport::Title());
    texts.push_back(box.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"список", "поле со списком", "таблица", "дерево",
                                             "подпись"}));
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_TRUE(view->Items()[0]->Checked());
  EXPECT_EQ(tree->Selected(), node);
  EXPECT_EQ(node->Text(), "Сеть") << "a failed OnEdited keeps the caption";
  EXPECT_EQ(tree->Editing(), nullptr);
}

}  // namespace
}  // namespace uitest
