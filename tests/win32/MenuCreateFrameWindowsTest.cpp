// The shell's "New" menu frame where only the real registry can refuse: a
// ShellNew key the user may only read.
#include <string>
#include <vector>

#include "MenuCreateFrameTest.h"
#include "ReadOnlyKey.h"

namespace uitest {
namespace {

using testsupport::KeyExists;

TEST_F(MenuCreateFrameTest, ARefusedRemovalKeepsTheRowAndNamesTheKey) {
  keys_.MakeType(".lumbrelguarded", "lumbrelguardedfile", "Защищённый тип");
  keys_.SetString(".lumbrelguarded\\ShellNew", "NullFile", "");
  {
    testsupport::ReadOnlyKey guard(HKEY_CLASSES_ROOT, L".lumbrelguarded");
    ASSERT_TRUE(guard.Applied());
    testsupport::ReadOnlyKey inner(HKEY_CLASSES_ROOT, L".lumbrelguarded\\ShellNew");
    ASSERT_TRUE(inner.Applied());
    Show();
    const int row = RowOf(".lumbrelguarded");
    ASSERT_GE(row, 0);
    User().ClickItem(*frame_->lstMenuCreate, row);
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*frame_->sbDelete);
    EXPECT_TRUE(KeyExists(".lumbrelguarded\\ShellNew"));
    EXPECT_EQ(RowOf(".lumbrelguarded"), row);
    EXPECT_EQ(frame_->lstMenuCreate->ItemIndex(), row);
    ExpectRowsAreTheDescriptions();
  }
  const std::vector<MessageBoxSeen> seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(
      seen[0].text,
      "Не удалось удалить ключ HKEY_CLASSES_ROOT\\.lumbrelguarded\\ShellNew\n"
      "Тип файла остался в меню \"Создать\".\nДля этого изменения нужны права администратора.");
}

}  // namespace
}  // namespace uitest
