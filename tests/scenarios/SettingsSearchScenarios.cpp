// The search of settings in the main window: Ctrl+F, a query typed key by
// key, and Enter on a row showing its frame with the control focused.
#include <string>
#include <vector>

#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/SettingMark.h"
#include "app/SettingsSearchForm.h"
#include "core/RegistryKeys.h"
#include "frames/FrameCatalogue.h"
#include "frames/FrameSettings.h"
#include "platform/Registry.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

class SettingsSearchTest : public ProgramTest {
 protected:
  // The program on the factory database, with the search window open.
  void StartAndOpenSearch() {
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Pump();
    User().PressKey(*form_, 'F', ui::ssCtrl);
    search_ = form_->SearchForm();
    ASSERT_NE(search_, nullptr);
    EXPECT_TRUE(search_->Visible());
    EXPECT_EQ(User().FocusedControl(), search_->edQuery);
  }
  // The query typed anew, key by key.
  void Query(const std::string& text) {
    User().Replace(*search_->edQuery, "");
    User().Type(*search_->edQuery, text);
  }
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> texts;
    for (int row = 0; row < search_->lvResults->RowCount(); ++row) {
      texts.push_back(search_->lvResults->CellText(row, column));
    }
    return texts;
  }
  std::string FirstName() const {
    const auto names = Column(0);
    return names.empty() ? std::string() : names.front();
  }
  app::TSettingsSearchForm* search_ = nullptr;
};

const std::string kNoFind = "Убрать из меню пункт \"Поиск\"";
const std::string kStartMenu = "Меню \"Пуск\"";

TEST_F(SettingsSearchTest, EveryKindOfTextFindsItsSettingAsTheUserTypes) {
  StartAndOpenSearch();
  struct Case {
    const char* query;
    std::string first;
  };
  const Case cases[] = {
      // Caption words in any order and any case.
      {"поиск убрать", kNoFind},
      {"ПУНКТ поис", kNoFind},
      // A word of the hint only.
      {"Win+F", kNoFind},
      // The value's name, and the place by its tail.
      {"NoFind", kNoFind},
      {"Policies\\Explorer\\NoFind", kNoFind},
      // "ё" and "е" are one letter: the hint says "перестаёт".
      {"перестает открываться", "Диалог \"Сеть\" недоступен"},
      // A frame's title is a row of its own, first when it is the whole name.
      {"кеш-память", "Кеш-память"},
  };
  for (const Case& c : cases) {
    Query(c.query);
    EXPECT_EQ(FirstName(), c.first) << c.query;
  }
  // Every row of a place's tail has it; the status line counts them.
  Query("Policies\\Explorer\\NoFind");
  EXPECT_EQ(Column(0), std::vector<std::string>{kNoFind});
  EXPECT_EQ(Column(1), std::vector<std::string>{kStartMenu});
  // The place by its root's short name and its last parts.
  EXPECT_EQ(Column(2), std::vector<std::string>{"HKCU\\…\\Policies\\Explorer\\NoFind"});
  EXPECT_EQ(search_->lbStatus->Caption(), "Найдено: 1");
  Query("такого нет нигде");
  EXPECT_EQ(search_->lvResults->RowCount(), 0);
  EXPECT_EQ(search_->lbStatus->Caption(), "Ничего не найдено");
}

TEST_F(SettingsSearchTest, EnterShowsAnItemsFrameWithItsControlFocusedAndMarked) {
  StartAndOpenSearch();
  Query("NoFind");
  User().PressKey(*search_, ui::vkReturn);
  User().Pump();
  EXPECT_EQ(form_->Caption(), testsupport::Title() + " : " + kStartMenu);
  ASSERT_NE(form_->tvList->Selected(), nullptr);
  EXPECT_EQ(form_->tvList->Selected()->Text(), kStartMenu);
  auto* box = dynamic_cast<ui::TCheckBox*>(User().FocusedControl());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Caption(), kNoFind);
  const auto* mark = form_->CurrentFrame()->FindComponent("SettingMark");
  ASSERT_NE(mark, nullptr);
  // The search window stays open, and says where it led.
  EXPECT_TRUE(search_->Visible());
  EXPECT_EQ(search_->lbStatus->Caption(), "«" + kNoFind + "»: фрейм «" + kStartMenu + "»");
  // The mark goes after a second.
  User().Wait(1200);
  EXPECT_FALSE(dynamic_cast<const app::TSettingMark*>(mark)->Shown());
  // Enter again on the frame on show marks the control anew, once.
  User().PressKey(*search_, ui::vkReturn);
  User().Pump();
  int marks = 0;
  for (int i = 0; i < form_->CurrentFrame()->ComponentCount(); ++i) {
    if (auto* again = dynamic_cast<app::TSettingMark*>(form_->CurrentFrame()->Components(i))) {
      EXPECT_TRUE(again->Shown());
      ++marks;
    }
  }
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(User().FocusedControl(), box);
}

TEST_F(SettingsSearchTest, BuiltInFramesSettingsAreFoundByTheirTablesTexts) {
  StartAndOpenSearch();
  struct Case {
    const char* query;
    std::string name, frame, where;
  };
  const Case cases[] = {
      {"MaxMTU", "MTU (Maximum Transmission Unit)", "Интернет", "HKLM\\…\\Class\\NetTrans\\MaxMTU"},
      {"оптимальным 576", "MTU (Maximum Transmission Unit)", "Интернет",
       "HKLM\\…\\Class\\NetTrans\\MaxMTU"},
      {"vcache\\MaxFileCache", "Максимум, Мб", "Кеш-память", "system.ini: vcache\\MaxFileCache"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    Query(c.query);
    ASSERT_FALSE(Column(0).empty());
    EXPECT_EQ(Column(0).front(), c.name);
    EXPECT_EQ(Column(1).front(), c.frame);
    EXPECT_EQ(Column(2).front(), c.where);
  }
  // A field and the button beside it write one setting: one row.
  Query("RWIN");
  EXPECT_EQ(Column(0), std::vector<std::string>{"RWIN (TCP Receive Window)"});
  // The cache frame reads system.ini, which every machine has.
  Query("vcache\\MaxFileCache");
  User().PressKey(*search_, ui::vkReturn);
  User().Pump();
  EXPECT_EQ(form_->Caption(), testsupport::Caption("Кеш-память"));
  ASSERT_NE(User().FocusedControl(), nullptr);
  EXPECT_EQ(User().FocusedControl()->Name(), "edMax");
  EXPECT_EQ(User().FocusedControl()->Owner(), form_->CurrentFrame());
}

// A built-in frame the program does not have, its field far below the
// frame's visible height, with a settings table of its own.
class ProbeFrame : public ui::TFrame {
 public:
  explicit ProbeFrame(ui::TComponent* owner) : TFrame(owner) {
    edProbe = new ui::TEdit(this);
    edProbe->SetName("edProbe");
    edProbe->SetBounds(4, 900, 120, ui::metrics::kEditHeight);
    edProbe->SetParent(this);
  }
  static constexpr frames::FrameSetting kSettings[] = {
      {"edProbe",
       "Пробная настройка",
       "Подсказка пробы",
       {frames::SettingPlace::Kind::Registry, platform::RegistryRoot::LocalMachine,
        "Software\\LumbrelProbe", "ProbeValue"}},
  };
  ui::TEdit* edProbe;
};

ui::TFrame* MakeProbeFrame(ui::TComponent* owner) { return new ProbeFrame(owner); }

TEST_F(SettingsSearchTest, AControlBelowTheFramesHeightIsScrolledIntoView) {
  const frames::ScopedBuiltInFrame probe{
      {"SearchProbeFrame", "Проба поиска", &MakeProbeFrame, ProbeFrame::kSettings}};
  WriteMainDatabase(testsupport::CurrentMainHeader() +
                    "Frames=1\r\nFrame0=P\r\n\r\n[P]\r\nTitle=Проба\r\nType=Internal\r\n"
                    "NameFrame=SearchProbeFrame\r\n\r\n");
  StartAndOpenSearch();
  Query("подсказка пробы");
  EXPECT_EQ(Column(0), std::vector<std::string>{"Пробная настройка"});
  Query("LumbrelProbe\\ProbeValue");
  EXPECT_EQ(Column(2), std::vector<std::string>{"HKLM\\Software\\LumbrelProbe\\ProbeValue"});
  User().PressKey(*search_, ui::vkReturn);
  User().Pump();
  auto* frame = dynamic_cast<ProbeFrame*>(form_->CurrentFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(User().FocusedControl(), frame->edProbe);
  EXPECT_GT(frame->ScrollPosition(), 0);
  EXPECT_LE(frame->edProbe->Top() + frame->edProbe->Height() - frame->ScrollPosition(),
            frame->ClientHeight());
  EXPECT_NE(frame->FindComponent("SettingMark"), nullptr);
}

TEST_F(SettingsSearchTest, EnterOnAFramesRowSelectsItsNodeBelowCollapsedParents) {
  StartAndOpenSearch();
  Query("кеш-память");
  ASSERT_GT(search_->lvResults->RowCount(), 0);
  User().DoubleClickItem(*search_->lvResults, 0);
  User().Pump();
  EXPECT_EQ(form_->Caption(), testsupport::Title() + " : Кеш-память");
  ui::TTreeNode* selected = form_->tvList->Selected();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->Text(), "Кеш-память");
  for (ui::TTreeNode* parent = selected->Parent(); parent; parent = parent->Parent()) {
    EXPECT_TRUE(parent->Expanded()) << parent->Text();
  }
  EXPECT_EQ(User().FocusedControl(), form_->tvList);
}

TEST_F(SettingsSearchTest, TheMenuCommandOpensTheWindowUnderItsShortcut) {
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  User().Pump();
  ui::TMenuItem* properties = form_->MainMenu1->Items()->Items(0);
  ui::TMenuItem* find = nullptr;
  for (int i = 0; i < properties->Count(); ++i) {
    if (properties->Items(i)->Action() == form_->FindSettingAction) find = properties->Items(i);
  }
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->Caption(), "Найти настройку…");
  EXPECT_EQ(find->ShortCut(), ui::ShortCut('F', ui::ssCtrl));
  User().ChooseMenuItem(*find);
  ASSERT_NE(form_->SearchForm(), nullptr);
  EXPECT_TRUE(form_->SearchForm()->Visible());
  EXPECT_EQ(form_->SearchForm()->Caption(), testsupport::Caption("Поиск настроек"));
  EXPECT_FALSE(form_->SearchForm()->Modal());
}

TEST_F(SettingsSearchTest, DownAndUpMoveBetweenTheQueryAndTheResults) {
  StartAndOpenSearch();
  Query("убрать");
  ASSERT_GT(search_->lvResults->RowCount(), 2);
  User().PressKey(*search_, ui::vkDown);
  EXPECT_EQ(User().FocusedControl(), search_->lvResults);
  EXPECT_EQ(search_->lvResults->ItemIndex(), 0);
  User().PressKey(*search_, ui::vkUp);
  EXPECT_EQ(User().FocusedControl(), search_->edQuery);
  // Below the first row, Up is the list's own.
  User().PressKey(*search_, ui::vkDown);
  User().ClickItem(*search_->lvResults, 2);
  User().PressKey(*search_, ui::vkUp);
  EXPECT_EQ(User().FocusedControl(), search_->lvResults);
  User().PressKey(*search_, 'F', ui::ssCtrl);
  EXPECT_EQ(User().FocusedControl(), search_->edQuery);
}

TEST_F(SettingsSearchTest, EscClosesTheWindowAndCtrlFBringsItBackWithItsQuery) {
  StartAndOpenSearch();
  Query("NoFind");
  User().PressKey(*search_, ui::vkEscape);
  EXPECT_FALSE(search_->Visible());
  User().PressKey(*form_, 'F', ui::ssCtrl);
  EXPECT_EQ(form_->SearchForm(), search_);
  EXPECT_TRUE(search_->Visible());
  EXPECT_EQ(FirstName(), kNoFind);
}

TEST_F(SettingsSearchTest, TheIndexFollowsTheDatabaseTheEditorLeaves) {
  const std::string first =
      testsupport::CurrentMainHeader() + "Frames=1\r\nFrame0=A\r\n\r\n[A]\r\nTitle=Первая\r\n\r\n";
  WriteMainDatabase(first);
  StartAndOpenSearch();
  Query("вторая");
  EXPECT_EQ(search_->lvResults->RowCount(), 0);
  // Another database behind the editor, which the main window reloads when it closes.
  WriteMainDatabase(testsupport::CurrentMainHeader() +
                    "Frames=2\r\nFrame0=A\r\nFrame1=B\r\n\r\n[A]\r\nTitle=Первая\r\n\r\n"
                    "[B]\r\nTitle=Вторая рамка\r\n\r\n");
  User().AnswerNextModal([&](ui::TForm& editor) { User().CloseByUser(editor); });
  User().PressKey(*form_, ui::vkF4);
  User().Pump();
  // The open window searched its query again over the new tree.
  EXPECT_EQ(Column(0), std::vector<std::string>{"Вторая рамка"});
  User().PressKey(*search_, ui::vkReturn);
  User().Pump();
  EXPECT_EQ(form_->Caption(), testsupport::Title() + " : Вторая рамка");
}

TEST_F(SettingsSearchTest, TheWindowComesBackWhereTheUserLeftIt) {
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
    registry.WriteBool("SaveWindowPosition", true);
  }
  StartAndOpenSearch();
  const ui::TRect moved{40, 60, 40 + 700, 60 + 420};
  search_->SetScreenBounds(moved);
  User().ResizeByUser(*search_, search_->ClientWidth(), search_->ClientHeight());
  const ui::TRect left = search_->ScreenBounds();
  User().PressKey(*search_, ui::vkEscape);
  form_->Free();
  form_ = nullptr;
  StartAndOpenSearch();
  EXPECT_EQ(search_->ScreenBounds(), left);
  // The columns share the wider list.
  const auto& columns = search_->lvResults->Columns();
  EXPECT_GT(columns[0]->Width() + columns[1]->Width() + columns[2]->Width(), 600);
}

}  // namespace
}  // namespace uitest
