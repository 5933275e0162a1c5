// Pages, splitters, actions, speed buttons, menus, radio groups and the file
// and folder dialogs, driven as the user drives them, on both backends.
#include <cstdlib>

#include "ProgramTitle.h"
#include "TempFolder.h"
#include "UiDriver.h"
#include "forms/ProgramImages.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "ui/ActnList.h"
#include "ui/Dialogs.h"
#include "ui/ExtCtrls.h"
#include "ui/Menus.h"
#include "ui/Pages.h"
#include "ui/RadioGroup.h"
#include "ui/SpeedButton.h"
#include "ui/Splitter.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

class CommandKinds : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form_ = NewForm(498, 356);
  }
  template <class T>
  T* Add(ui::TWinControl* parent) {
    auto* control = new T(form_);
    control->SetParent(parent);
    return control;
  }
  void ShowForm() {
    form_->Show();
    User().Pump();
  }
  ui::TForm* form_ = nullptr;
};

TEST_F(CommandKinds, APickedTabRaisesOnChangeOnceAndActivePageFromCodeRaisesNothing) {
  auto* pages = Add<ui::TPageControl>(form_);
  pages->SetAlign(ui::alClient);
  std::vector<ui::TTabSheet*> sheets;
  for (const char* caption : {"Определенный пользователем", "Внутренний", "Из DLL"}) {
    auto* sheet = new ui::TTabSheet(form_);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
    sheets.push_back(sheet);
  }
  std::vector<int> seen;
  pages->OnChange = [&](ui::TObject* sender) {
    EXPECT_EQ(sender, pages);
    seen.push_back(pages->ActivePageIndex());
  };
  ShowForm();
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  pages->SetActivePage(sheets[2]);
  pages->SetActivePageIndex(1);
  EXPECT_TRUE(seen.empty());
  User().SelectTab(*pages, 2);
  User().SelectTab(*pages, 2);
  User().SelectTab(*pages, 0);
  EXPECT_EQ(seen, (std::vector<int>{2, 0}));
  // Only the active sheet shows, filling the area below the tabs.
  for (ui::TTabSheet* sheet : sheets) EXPECT_EQ(sheet->Visible(), sheet == sheets[0]);
  const ui::TRect area = pages->AlignRect();
  EXPECT_EQ(sheets[0]->BoundsRect(), area);
  EXPECT_EQ(area.Top, ui::TPageControl::kTabHeight + ui::TPageControl::kBorder);
  // Removing the active sheet activates its neighbour, silently.
  sheets[0]->Free();
  EXPECT_EQ(pages->ActivePage(), sheets[1]);
  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(CommandKinds, ANotebookShowsThePageOfTheNameAndIgnoresUnknownNames) {
  auto* notebook = Add<ui::TNotebook>(form_);
  notebook->SetAlign(ui::alClient);
  notebook->SetPages({"Separator", "CheckBox", "CheckBoxDll", "EditText", "Text"});
  auto* edit = new ui::TEdit(form_);
  edit->SetParent(notebook->Page("EditText"));
  ShowForm();
  struct Case {
    const char* name;
    const char* active;
  };
  const Case table[] = {
      {"EditText", "EditText"}, {"checkbox", "CheckBox"}, {"Нет такой", "CheckBox"},
      {"", "CheckBox"},         {"TEXT", "Text"},
  };
  for (const Case& row : table) {
    notebook->SetActivePage(row.name);
    EXPECT_EQ(notebook->ActivePage(), row.active) << row.name;
    for (int i = 0; i < notebook->PageCount(); ++i) {
      EXPECT_EQ(notebook->Page(i)->Visible(), notebook->Page(i)->Name() == row.active) << row.name;
    }
  }
  EXPECT_EQ(notebook->Page("Text")->BoundsRect(), (ui::TRect{0, 0, 498, 356}));
  notebook->SetActivePage("EditText");
  EXPECT_TRUE(edit->Showing());
}

TEST_F(CommandKinds, DraggingASplitterResizesItsNeighbourLiveWithinTheMinimumSizes) {
  struct Case {
    ui::TAlign align;
    int offset;
    int expected;  // the neighbour's size after the drag
  };
  const Case table[] = {
      {ui::alLeft, 50, 231},           {ui::alLeft, -100, 81},   {ui::alLeft, -500, 30},
      {ui::alLeft, 500, 498 - 3 - 30}, {ui::alRight, 40, 141},   {ui::alTop, 30, 211},
      {ui::alBottom, -20, 201},        {ui::alBottom, 1000, 30},
  };
  for (const Case& row : table) {
    auto* host = Add<ui::TPanel>(form_);
    host->SetAlign(ui::alClient);
    auto* tree = Add<ui::TPanel>(host);
    const bool vertical = row.align == ui::alLeft || row.align == ui::alRight;
    tree->SetBounds(0, 0, 181, 181);
    tree->SetAlign(row.align);
    auto* splitter = Add<ui::TSplitter>(host);
    splitter->SetAlign(row.align);
    splitter->SetBounds(0, 0, 3, 3);
    splitter->SetBeveled(true);
    auto* rest = Add<ui::TPanel>(host);
    rest->SetAlign(ui::alClient);
    int moves = 0, resizes = 0;
    splitter->OnMoved = [&](ui::TObject*) { ++moves; };
    tree->OnResize = [&](ui::TObject*) { ++resizes; };
    ShowForm();
    ASSERT_EQ(splitter->ResizedControl(), tree);
    User().DragSplitter(*splitter, row.offset);
    const int size = vertical ? tree->Width() : tree->Height();
    EXPECT_EQ(size, row.expected) << row.align << " " << row.offset;
    const int restSize = vertical ? rest->Width() : rest->Height();
    EXPECT_EQ(restSize, (vertical ? 498 : 356) - 3 - size);
    EXPECT_EQ(moves, 1);
    // Live: an unclamped drag resized at every move, not only at the release.
    if (std::abs(row.expected - 181) == std::abs(row.offset)) {
      EXPECT_EQ(resizes, 4);
    }
    host->Free();
  }
}

struct ActionFixture {
  explicit ActionFixture(ui::TForm* form) {
    images = new ui::TImageList(form);
    forms::AddProgramImages(*images);
    list = new ui::TActionList(form);
    list->SetImages(images);
    const auto add = [&](const char* name, const char* caption, ui::TShortCut key, int image) {
      ui::TAction* action = list->Add(name);
      action->SetCaption(caption);
      action->SetHint(caption);
      action->SetShortCut(key);
      action->SetImageIndex(image);
      action->OnExecute = [this, name](ui::TObject*) { executed.push_back(name); };
      return action;
    };
    options = add("OptionsAction", "Настройки", ui::vkF4, forms::piOptions);
    interfaceOptions =
        add("InterfaceOptionsAction", "Настройки интерфейса", ui::vkF5, forms::piInterfaceOptions);
    exit = add("ExitAction", "Выход", ui::vkEscape, forms::piExit);
    help = add("HelpAction", "Помощь", ui::vkF1, forms::piHelp);
    help->OnExecute = nullptr;
  }
  ui::TImageList* images;
  ui::TActionList* list;
  ui::TAction* options;
  ui::TAction* interfaceOptions;
  ui::TAction* exit;
  ui::TAction* help;
  std::vector<std::string> executed;
};

TEST_F(CommandKinds, TheFormsShortcutsReachItsActionsThroughTheMessageLoop) {
  ActionFixture actions(form_);
  auto* edit = Add<ui::TEdit>(form_);
  edit->SetBounds(8, 8, 200, 21);
  ShowForm();
  edit->SetFocus();
  User().PressKey(*form_, ui::vkF4);
  User().PressKey(*form_, ui::vkF5);
  User().PressKey(*form_, ui::vkF1);
  User().PressKey(*form_, ui::vkEscape);
  EXPECT_EQ(actions.executed,
            (std::vector<std::string>{"OptionsAction", "InterfaceOptionsAction", "ExitAction"}));
  // A disabled action leaves its key alone; the edit keeps the focus.
  actions.options->SetEnabled(false);
  User().PressKey(*form_, ui::vkF4);
  EXPECT_EQ(actions.executed.size(), 3u);
  EXPECT_EQ(User().FocusedControl(), edit);
}

TEST_F(CommandKinds, ASpeedButtonFollowsItsActionAndExecutesIt) {
  ActionFixture actions(form_);
  auto* button = Add<ui::TSpeedButton>(form_);
  button->SetBounds(8, 8, 76, 22);
  button->SetFlat(true);
  button->SetShowHint(true);
  button->SetAction(actions.exit);
  ShowForm();
  EXPECT_EQ(button->Caption(), "Выход");
  EXPECT_EQ(button->Hint(), "Выход");
  EXPECT_EQ(button->Images(), actions.images);
  EXPECT_EQ(button->ImageIndex(), forms::piExit);
  User().Click(*button);
  EXPECT_EQ(actions.executed, (std::vector<std::string>{"ExitAction"}));
  actions.exit->SetEnabled(false);
  actions.exit->SetCaption("Закрыть");
  EXPECT_FALSE(button->Enabled());
  EXPECT_EQ(button->Caption(), "Закрыть");
  User().Click(*button);
  EXPECT_EQ(actions.executed.size(), 1u);
  // The action goes first: the button stays, unbound, with what it showed.
  actions.exit->Free();
  EXPECT_EQ(button->Action(), nullptr);
  EXPECT_EQ(button->Caption(), "Закрыть");
}

TEST_F(CommandKinds, AnActionThatThrowsShowsTheErrorReportAndTheProgramGoesOn) {
  ActionFixture actions(form_);
  actions.options->OnExecute = [](ui::TObject*) { throw ui::Exception("Файл не открыт!"); };
  auto* button = Add<ui::TSpeedButton>(form_);
  button->SetAction(actions.options);
  ShowForm();
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*button);
  User().AnswerNextMessageBox(ui::idOk);
  User().PressKey(*form_, ui::vkF4);
  User().PressKey(*form_, ui::vkF5);
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].caption, testsupport::Title());
  EXPECT_EQ(seen[1].text, "Файл не открыт!");
  EXPECT_EQ(actions.executed, (std::vector<std::string>{"InterfaceOptionsAction"}));
}

struct MainMenuFixture {
  MainMenuFixture(ui::TForm* form, ActionFixture& actions) {
    menu = new ui::TMainMenu(form);
    menu->SetImages(actions.images);
    properties = Item(form, menu->Items(), "Свойства");
    options = Bound(form, properties, actions.options);
    Bound(form, properties, actions.interfaceOptions);
    wrap = Item(form, properties, "Переносить строки");
    wrap->SetAutoCheck(true);
    Item(form, properties, "-");
    exit = Bound(form, properties, actions.exit);
    auto* helpMenu = Item(form, menu->Items(), "Помощь");
    own = Item(form, helpMenu, "Обновить");
    own->SetShortCut(ui::ShortCut('R', ui::ssCtrl));
    own->OnClick = [this](ui::TObject*) { ++ownClicks; };
    form->SetMenu(menu);
  }
  static ui::TMenuItem* Item(ui::TForm* form, ui::TMenuItem* parent, const char* caption) {
    auto* item = new ui::TMenuItem(form);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
  }
  static ui::TMenuItem* Bound(ui::TForm* form, ui::TMenuItem* parent, ui::TAction* action) {
    auto* item = new ui::TMenuItem(form);
    item->SetAction(action);
    parent->Add(item);
    return item;
  }
  ui::TMainMenu* menu;
  ui::TMenuItem* properties;
  ui::TMenuItem* options;
  ui::TMenuItem* wrap;
  ui::TMenuItem* exit;
  ui::TMenuItem* own;
  int ownClicks = 0;
};

TEST_F(CommandKinds, MenuItemsExecuteTheirActionsToggleCheckMarksAndAnswerTheirShortcuts) {
  ActionFixture actions(form_);
  MainMenuFixture menu(form_, actions);
  ShowForm();
  // The menu bar does not take the client area's height.
  EXPECT_EQ(form_->ClientWidth(), 498);
  EXPECT_EQ(form_->ClientHeight(), 356);
  EXPECT_EQ(menu.options->Caption(), "Настройки");
  EXPECT_EQ(menu.options->ShortCut(), ui::vkF4);
  User().ChooseMenuItem(*menu.options);
  User().ChooseMenuItem(*menu.wrap);
  EXPECT_TRUE(menu.wrap->Checked());
  User().ChooseMenuItem(*menu.wrap);
  EXPECT_FALSE(menu.wrap->Checked());
  User().PressKey(*form_, 'R', ui::ssCtrl);
  EXPECT_EQ(menu.ownClicks, 1);
  actions.exit->SetEnabled(false);
  EXPECT_FALSE(menu.exit->Enabled());
  User().ChooseMenuItem(*menu.exit);
  EXPECT_EQ(actions.executed, (std::vector<std::string>{"OptionsAction"}));
  form_->SetMenu(nullptr);
  EXPECT_EQ(form_->ClientHeight(), 356);
}

TEST_F(CommandKinds, APopupMenuRunsTheChosenItemOrNothingWhenDismissed) {
  auto* popup = new ui::TPopupMenu(form_);
  std::vector<std::string> clicked;
  for (const char* caption : {"Добавить", "-", "Удалить", "Переименовать"}) {
    auto* item = new ui::TMenuItem(form_);
    item->SetCaption(caption);
    item->OnClick = [&clicked, caption](ui::TObject*) { clicked.push_back(caption); };
    popup->Items()->Add(item);
  }
  int popups = 0;
  popup->OnPopup = [&](ui::TObject*) { ++popups; };
  ShowForm();
  User().AnswerNextPopup(1);
  popup->Popup(form_->Left() + 40, form_->Top() + 60);
  User().AnswerNextPopup(-1);
  popup->Popup(form_->Left() + 40, form_->Top() + 60);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Удалить"}));
  EXPECT_EQ(popups, 2);
  EXPECT_EQ(popup->PopupX(), form_->Left() + 40);
}

TEST_F(CommandKinds, AControlsPopupMenuAnswersTheMouseAndBothKeysAndKeepsItsShortcutsInItsForm) {
  std::vector<std::string> clicked;
  form_->AddShortCutHandler(form_, [&](ui::TShortCut shortCut) {
    if (shortCut != ui::ShortCut(ui::vkF4, 0)) return false;
    clicked.push_back("окно F4");
    return true;
  });
  ShowForm();
  ui::TForm* dialog = NewForm(300, 120);
  auto* edit = new ui::TEdit(dialog);
  edit->SetParent(dialog);
  edit->SetBounds(8, 8, 200, 21);
  auto* popup = new ui::TPopupMenu(dialog);
  for (const char* caption : {"Копировать", "Вставить"}) {
    auto* item = new ui::TMenuItem(dialog);
    item->SetCaption(caption);
    item->OnClick = [&clicked, caption](ui::TObject*) { clicked.push_back(caption); };
    popup->Items()->Add(item);
  }
  popup->Items()->Items(0)->SetShortCut(ui::ShortCut(ui::vkF4, 0));
  edit->SetPopupMenu(popup);
  User().AnswerNextModal([&](ui::TForm& shown) {
    edit->SetFocus();
    User().Pump();
    User().AnswerNextPopup(1);
    User().RightClick(*edit);
    User().AnswerNextPopup(0);
    User().PressKey(shown, ui::vkF10, ui::ssShift);
    User().AnswerNextPopup(1);
    User().PressKey(shown, ui::vkApps);
    User().PressKey(shown, ui::vkF4);
    User().CloseByUser(shown);
  });
  dialog->ShowModal();
  User().PressKey(*form_, ui::vkF4);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Вставить", "Копировать", "Вставить", "Копировать",
                                               "окно F4"}));
  popup->Free();
  EXPECT_EQ(edit->PopupMenu(), nullptr) << "a freed menu leaves its control";
  dialog->Free();
}

TEST_F(CommandKinds, ARadioGroupRaisesOnClickOncePerChangeByTheUserOrFromCode) {
  auto* group = Add<ui::TRadioGroup>(form_);
  group->SetCaption(" Тип элемента управления ");
  group->SetBounds(0, 0, 426, 81);
  group->SetColumns(2);
  group->SetItems({"Separator", "CheckBox", "CheckBoxDll", "EditText", "Text"});
  std::vector<int> seen;
  group->OnClick = [&](ui::TObject* sender) {
    EXPECT_EQ(sender, group);
    seen.push_back(group->ItemIndex());
  };
  ShowForm();
  EXPECT_EQ(group->ItemIndex(), -1);
  group->SetItemIndex(3);
  group->SetItemIndex(3);
  User().Click(*group->Buttons(1));
  User().Click(*group->Buttons(1));
  group->SetItemIndex(-1);
  EXPECT_EQ(seen, (std::vector<int>{3, 1}));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(group->Buttons(i)->Checked());
  // Two columns, filled top down: three rows on the left, two on the right.
  EXPECT_EQ(group->Buttons(0)->Left(), group->Buttons(2)->Left());
  EXPECT_EQ(group->Buttons(3)->Left(), group->Buttons(4)->Left());
  EXPECT_GT(group->Buttons(3)->Left(), group->Buttons(0)->BoundsRect().Right);
  EXPECT_EQ(group->Buttons(3)->Top(), group->Buttons(0)->Top());
  EXPECT_LE(group->Buttons(2)->BoundsRect().Bottom, group->Height());
}

TEST_F(CommandKinds, TheOpenDialogGivesTheChosenFileOrChangesNothingWhenCancelled) {
  testsupport::TempFolder folder;
  const std::string file = folder.File("база.ini");
  testsupport::WriteBytes(file, "[Main]\n");
  auto* dialog = new ui::TOpenDialog(form_);
  dialog->SetFilter("Ini-файлы|*.ini|Все файлы|*.*");
  dialog->SetTitle("Открыть базу");
  dialog->SetInitialDir(folder.Path());
  dialog->SetFileName("Lumbrel.ini");
  ShowForm();
  User().AnswerNextOpenDialog(std::nullopt);
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->FileName(), "Lumbrel.ini");
  User().AnswerNextOpenDialog(file);
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName(), file);
}

TEST_F(CommandKinds, TheFolderDialogOpensAtTheNearestExistingFolderOrAtTheDrives) {
  testsupport::TempFolder temp;
  const std::string start = temp.Path().substr(0, temp.Path().size() - 1);
  const char delimiter = platform::kPathDelimiter;
  const std::string missing = start + delimiter + "нет" + delimiter + "и этой";
  struct Case {
    std::string folder, opensAt;
  };
  for (const Case& row :
       {Case{start, start}, Case{temp.Path(), temp.Path()}, Case{missing, start},
        Case{missing + delimiter, start},
        // A drive that is gone, with or without folders on it.
        Case{"Q:\\", ""}, Case{"Q:", ""}, Case{"Q:\\Дистрибутив\\Win98", ""},
        // A share that does not answer, and names of no folder.
        Case{"\\\\нет-сервера\\общая\\папка", ""}, Case{"имя", ""}, Case{"", ""}}) {
    SCOPED_TRACE(row.folder);
    EXPECT_EQ(ui::NearestExistingFolder(row.folder), row.opensAt);
  }
}

TEST_F(CommandKinds, TheFolderDialogCreatesAMissingFolderWithItsParentsOnlyWhenTheUserAgrees) {
  testsupport::TempFolder temp;
  // The folder as the dialog gives it, with no delimiter at the end.
  const std::string start = temp.Path().substr(0, temp.Path().size() - 1);
  ShowForm();
  std::string chosen = start;
  User().AnswerNextFolderDialog(start);
  EXPECT_TRUE(ui::SelectDirectory(chosen));
  EXPECT_EQ(chosen, start);

  const std::string missing = temp.File("Мои документы/2024/письма");
  User().AnswerNextFolderDialog(missing);
  User().AnswerNextMessageBox(ui::idNo);
  EXPECT_FALSE(ui::SelectDirectory(chosen));
  EXPECT_EQ(chosen, start);
  EXPECT_FALSE(platform::DirectoryExists(temp.File("Мои документы")));

  User().AnswerNextFolderDialog(missing);
  User().AnswerNextMessageBox(ui::idYes);
  EXPECT_TRUE(ui::SelectDirectory(chosen));
  EXPECT_EQ(chosen, missing);
  EXPECT_TRUE(platform::DirectoryExists(missing));
  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].text, ui::CreateFolderQuestion(missing));
  EXPECT_EQ(seen[1].caption, testsupport::Title());

  User().AnswerNextFolderDialog(std::nullopt);
  EXPECT_FALSE(ui::SelectDirectory(chosen));
  EXPECT_EQ(chosen, missing);
}

}  // namespace
}  // namespace uitest
