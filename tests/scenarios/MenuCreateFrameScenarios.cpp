// The shell's "New" menu frame: which extension keys give a row, with which
// ShellNew parent, and what removing a row and editing one leave behind.
#include <algorithm>
#include <string>
#include <vector>

#include "MenuCreateFrameTest.h"
#include "ProgramTest.h"
#include "ProgramTitle.h"
#include "TestEnvironment.h"
#include "app/MainForm.h"
#include "frames/EditCreateForm.h"
#include "frames/EditPathsFrame.h"
#include "platform/Registry.h"

namespace uitest {
namespace {

using testsupport::KeyExists;
using testsupport::StringValue;

class BuiltInFramesOnShow : public ProgramTest {};

TEST_F(BuiltInFramesOnShow, TheFactoryNodesShowThePathsAndTheNewMenuFrames) {
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  form_->tvList->FullExpand();
  User().Pump();
  struct Case {
    const char* title;
    bool paths;
  };
  for (const Case& row : {Case{"Пути", true}, Case{"Меню \"Создать\"", false}}) {
    SCOPED_TRACE(row.title);
    ui::TTreeNode* node = form_->tvList->Items().GetFirstNode();
    while (node && node->Text() != row.title) node = node->GetNext();
    ASSERT_NE(node, nullptr);
    User().ClickNode(*form_->tvList, *node);
    User().Wait(200);
    EXPECT_EQ(form_->Caption(), testsupport::Caption(row.title));
    ui::TFrame* frame = form_->CurrentFrame();
    if (row.paths) {
      auto* paths = dynamic_cast<frames::TEditPathsFrame*>(frame);
      ASSERT_NE(paths, nullptr);
      EXPECT_TRUE(paths->MainPanel->Visible());
      EXPECT_EQ(paths->lstFolders->Items().Count(), 19);
    } else {
      auto* menu = dynamic_cast<frames::TMenuCreateFrame*>(frame);
      ASSERT_NE(menu, nullptr);
      EXPECT_TRUE(menu->sbAdd->Enabled());
      EXPECT_EQ(menu->lstMenuCreate->Items().Count(), menu->Entries().Count());
    }
  }
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

TEST_F(MenuCreateFrameTest, ExtensionsAreListedWithTheKeyThatHoldsShellNew) {
  // .lnk keeps its own default value and type: only its ShellNew is the test's.
#ifdef _WIN32
  ASSERT_TRUE(KeyExists(".lnk")) << "Wine registers .lnk";
#else
  // The in-memory registry starts empty: the shortcut type is the test's.
  keys_.MakeType(".lnk", "lnkfile", "Ярлык");
#endif
  keys_.Own(".lnk\\ShellNew");
  keys_.MakeKey(".lnk\\ShellNew");
  keys_.MakeType(".lumbreltxt", "lumbreltxtfile", "Текстовый документ Lumbrel");
  keys_.MakeType(".lumbrelempty", "lumbrelemptyfile", "Пустое имя типа");
  keys_.SetString(".lumbrelempty", "", "");
  keys_.MakeType(".lumbrelnotype", "lumbrelnotypefile", "Без типа");
  keys_.Own("lumbrelnotypefile");
  keys_.MakeType(".lumbrelboth", "lumbrelbothfile", "Оба места", "\\sub");
  keys_.MakeKey(".lumbrelboth\\SHELLNEW");
  keys_.MakeType(".lumbreltwo", "lumbreltwofile", "Два подключа", "\\first");
  keys_.MakeKey(".lumbreltwo\\second\\ShellNew");
  keys_.MakeType(".lumbrelnodescr", "lumbrelnodescrfile", "");
  keys_.Own("lumbrelnodescrfile");
  keys_.MakeKey("lumbrelnodescrfile");
  keys_.MakeType(".lumbrelnone", "lumbrelnonefile", "Без ShellNew");
  keys_.Own(".lumbrelnone\\ShellNew");
  keys_.MakeKey(".lumbrelnone\\sub");
  // Not a string where a type key's name or a description belongs.
  keys_.MakeType(".lumbreldword", "lumbreldwordfile", "Число вместо имени");
  keys_.SetInteger(".lumbreldword", "", 7);
  keys_.MakeType(".lumbrelbinary", "lumbrelbinaryfile", "Двоичное описание");
  keys_.SetBinary("lumbrelbinaryfile", "", "\x01\x02");

  std::vector<std::string> twoSubKeys;
  {
    platform::TRegistry registry;
    registry.SetRootKey(platform::RegistryRoot::ClassesRoot);
    ASSERT_TRUE(registry.OpenKeyReadOnly(".lumbreltwo"));
    registry.GetKeyNames(twoSubKeys);
    ASSERT_EQ(twoSubKeys.size(), 2u);
  }

  Show();
  struct Case {
    const char* extension;
    // Empty: not listed.
    std::string parent;
    std::string description;
  };
  const Case cases[] = {
      {".lnk", "", ""},
      {".lumbreltxt", ".lumbreltxt", "Текстовый документ Lumbrel"},
      {".lumbrelempty", "", ""},
      {".lumbrelnotype", "", ""},
      {".lumbrelboth", ".lumbrelboth", "Оба места"},
      {".lumbreltwo", ".lumbreltwo\\" + twoSubKeys[0], "Два подключа"},
      {".lumbrelnodescr", ".lumbrelnodescr", ""},
      {".lumbrelnone", "", ""},
      {".lumbreldword", "", ""},
      {".lumbrelbinary", "", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.extension);
    EXPECT_EQ(ParentOf(row.extension), row.parent);
    const int at = RowOf(row.extension);
    if (at >= 0) {
      EXPECT_EQ(frame_->lstMenuCreate->Items()[at], row.description);
    }
  }
  ExpectRowsAreTheDescriptions();
  EXPECT_EQ(frame_->lstMenuCreate->ItemIndex(), -1);
  ExpectButtons(true, false, false);
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

TEST_F(MenuCreateFrameTest, RemovingARowDeletesItsShellNewAndNothingElse) {
  // The key with a number for a default value comes first: a row after it
  // still removes its own ShellNew.
  keys_.MakeType(".lumbrela", "lumbrelafile", "Число вместо имени");
  keys_.SetInteger(".lumbrela", "", 1);
  keys_.MakeType(".lumbrelb", "lumbrelbfile", "Удаляемый тип", "\\inner");
  keys_.SetString(".lumbrelb\\inner\\ShellNew", "NullFile", "");
  keys_.SetString(".lumbrelb\\inner\\ShellNew\\deeper", "x", "y");
  keys_.MakeType(".lumbrelc", "lumbrelcfile", "Остающийся тип");
  Show();
  const int row = RowOf(".lumbrelb");
  ASSERT_GE(row, 0);
  const int rows = frame_->lstMenuCreate->Items().Count();
  User().ClickItem(*frame_->lstMenuCreate, row);
  ExpectButtons(true, true, true);

  User().Click(*frame_->sbDelete);

  EXPECT_FALSE(KeyExists(".lumbrelb\\inner\\ShellNew"));
  EXPECT_TRUE(KeyExists(".lumbrelb\\inner"));
  EXPECT_TRUE(KeyExists(".lumbrela\\ShellNew"));
  EXPECT_TRUE(KeyExists(".lumbrelc\\ShellNew"));
  EXPECT_EQ(StringValue(".lumbrelb", ""), "lumbrelbfile");
  EXPECT_EQ(StringValue("lumbrelbfile", ""), "Удаляемый тип");
  EXPECT_EQ(frame_->lstMenuCreate->Items().Count(), rows - 1);
  EXPECT_EQ(RowOf(".lumbrelb"), -1);
  EXPECT_GE(RowOf(".lumbrelc"), 0);
  ExpectRowsAreTheDescriptions();
  EXPECT_EQ(frame_->lstMenuCreate->ItemIndex(), -1);
  ExpectButtons(true, false, false);
}

TEST_F(MenuCreateFrameTest, AfterEditingTheRowOfTheSameTextIsSelectedAgain) {
  keys_.MakeType(".lumbreledit", "lumbreleditfile", "Правленый тип");
  keys_.SetString(".lumbreledit\\ShellNew", "NullFile", "");
  Show();
  const int row = RowOf(".lumbreledit");
  ASSERT_GE(row, 0);
  User().ClickItem(*frame_->lstMenuCreate, row);
  User().AnswerNextModal([&](ui::TForm& dialog) {
    auto& editor = dynamic_cast<frames::TEditCreateForm&>(dialog);
    EXPECT_EQ(editor.cbTypes->Text(), "lumbreledit");
    EXPECT_EQ(editor.edDescr->Text(), "Правленый тип");
    User().Click(*editor.rbUseMemo);
    User().Type(*editor.edFile, "abc");
    User().Click(*editor.bbOk);
  });
  User().Click(*frame_->sbEdit);
  EXPECT_EQ(testsupport::RawValue(".lumbreledit\\ShellNew", "Data").second, "abc");
  ASSERT_GE(RowOf(".lumbreledit"), 0);
  EXPECT_EQ(frame_->lstMenuCreate->ItemIndex(), RowOf(".lumbreledit"));
  ExpectButtons(true, true, true);

  // Adding with no row selected leaves none selected.
  frame_->lstMenuCreate->SetItemIndex(-1);
  frame_->lstMenuCreateClick(frame_->lstMenuCreate);
  ExpectButtons(true, false, false);
  User().AnswerNextModal([&](ui::TForm& dialog) {
    auto& editor = dynamic_cast<frames::TEditCreateForm&>(dialog);
    EXPECT_EQ(editor.cbTypes->Text(), "");
    User().Click(*editor.bbCancel);
  });
  User().Click(*frame_->sbAdd);
  EXPECT_EQ(frame_->lstMenuCreate->ItemIndex(), -1);
  ExpectButtons(true, false, false);
}

}  // namespace
}  // namespace uitest
