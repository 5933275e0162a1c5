// The search of settings over plug-in frames, with a test library of our own
// in the dll folder: what a library described once its frame was built is
// found and focused; a frame whose library is missing says so.
#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "TestEnvironment.h"
#include "UiDriver.h"
#include "app/MainForm.h"
#include "app/SettingsSearchForm.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

class PluginSearchTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(platform::MakeDirectory(DllFolder()));
    platform::WriteFileAtomically(
        DllFolder() + "LumbrelItemPlugin.dll",
        platform::ReadWholeFile(TestPluginFolder() + "LumbrelItemPlugin.dll"));
    // Kind|title|hint|value, as the test library reads them.
    platform::WriteFileAtomically(
        DllFolder() + "LumbrelItemPlugin.dll.txt",
        text::ToCp1251("0|Заголовок модуля||\r\n1|Флажок модуля|Подсказка флажка|0\r\n"
                       "2|Поле модуля||abc\r\n"));
    WriteMainDatabase(testsupport::CurrentMainHeader() +
                      "Frames=3\r\nFrame0=D\r\nFrame1=S\r\nFrame2=M\r\n\r\n"
                      "[D]\r\nTitle=Модуль\r\nType=DLL\r\nDLL=LumbrelItemPlugin.dll\r\n\r\n"
                      "[S]\r\nTitle=Пусто\r\nType=Separator\r\n\r\n"
                      "[M]\r\nTitle=Пропавший модуль\r\nType=DLL\r\nDLL=Nowhere.dll\r\n\r\n");
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Pump();
  }
  std::string DllFolder() const { return folder_.Path() + "dll" + platform::kPathDelimiter; }
  void Select(int node) {
    ui::TTreeNode* n = form_->tvList->Items().GetFirstNode();
    for (int i = 0; i < node; ++i) n = n->GetNext();
    form_->tvList->SetSelected(n);
    User().Pump();
  }
  app::TSettingsSearchForm& OpenSearch() {
    User().PressKey(*form_, 'F', ui::ssCtrl);
    EXPECT_NE(form_->SearchForm(), nullptr);
    return *form_->SearchForm();
  }
  std::vector<std::string> Names(app::TSettingsSearchForm& search, const std::string& query) {
    User().Replace(*search.edQuery, "");
    User().Type(*search.edQuery, query);
    std::vector<std::string> names;
    for (int row = 0; row < search.lvResults->RowCount(); ++row) {
      names.push_back(search.lvResults->CellText(row, 0));
    }
    return names;
  }
};

TEST_F(PluginSearchTest, ALibrarysItemsAreFoundOnceItsFrameWasBuiltAndEnterFocusesThem) {
  app::TSettingsSearchForm& search = OpenSearch();
  // Not built yet: the library has not been asked, so only its title is known.
  EXPECT_EQ(Names(search, "модул"), (std::vector<std::string>{"Модуль", "Пропавший модуль"}));
  Select(0);
  Select(1);
  EXPECT_EQ(Names(search, "флажка"), std::vector<std::string>{"Флажок модуля"});
  EXPECT_EQ(Names(search, "модуля"),
            (std::vector<std::string>{"Заголовок модуля", "Флажок модуля", "Поле модуля"}));
  search.lvResults->SetItemIndex(2);
  User().PressKey(search, ui::vkReturn);
  User().Pump();
  EXPECT_EQ(form_->Caption(), testsupport::Title() + " : Модуль");
  auto* edit = dynamic_cast<ui::TEdit*>(User().FocusedControl());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Text(), "abc");

  (void)Names(search, "Флажок модуля");
  User().PressKey(search, ui::vkReturn);
  User().Pump();
  auto* box = dynamic_cast<ui::TCheckBox*>(User().FocusedControl());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Caption(), "Флажок модуля");
}

TEST_F(PluginSearchTest, AFrameWhoseLibraryIsMissingSaysSoInTheStatusLine) {
  app::TSettingsSearchForm& search = OpenSearch();
  EXPECT_EQ(Names(search, "пропавший"), std::vector<std::string>{"Пропавший модуль"});
  User().PressKey(search, ui::vkReturn);
  User().Pump();
  EXPECT_EQ(search.lbStatus->Caption(),
            "Фрейм «Пропавший модуль» показать нельзя: нет модуля " + DllFolder() + "Nowhere.dll");
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
  EXPECT_EQ(form_->tvList->Selected(), nullptr);
}

}  // namespace
}  // namespace uitest
