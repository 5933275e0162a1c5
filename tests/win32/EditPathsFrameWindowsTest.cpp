// The system folder paths frame where only the real registry can refuse: a
// key the user may only read.
#include <windows.h>

#include <string>

#include "EditPathsFrameTest.h"
#include "ReadOnlyKey.h"
#include "platform/Text.h"

namespace uitest {
namespace {

using namespace editpaths;

TEST_F(EditPathsFrameTest, AWriteOneOfTheTwoKeysRefusesLeavesBothAsTheyWere) {
  struct Case {
    const char* what;
    bool userShellFoldersRefuses;  // else Shell Folders
  };
  for (const Case& test : {Case{"the second key refuses", true}, Case{"the first", false}}) {
    SCOPED_TRACE(test.what);
    Write(ShellFolders(true), "Favorites", "C:\\Избранное");
    Write(UserShellFolders(true), "Favorites", "%USERPROFILE%\\Избранное");
    Show();
    User().ClickItem(*frame_->lstFolders, RowOf("Favorites"));
    ASSERT_EQ(frame_->edFolder->Text(), "C:\\Избранное");
    const auto before = Snapshot();
    const std::size_t told = User().MessageBoxesSeen().size();
    {
      const Place refusing =
          test.userShellFoldersRefuses ? UserShellFolders(true) : ShellFolders(true);
      testsupport::ReadOnlyKey readOnly(HKEY_USERS, text::Widen(refusing.key));
      ASSERT_TRUE(readOnly.Applied());

      // Every keystroke is refused alike, and the field keeps showing what is stored.
      for (const char* typed : {"1", "2"}) {
        User().AnswerNextMessageBox(ui::idOk);
        User().Type(*frame_->edFolder, typed);
        EXPECT_EQ(Differences(before, Snapshot()), "") << typed;
        EXPECT_EQ(frame_->edFolder->Text(), "C:\\Избранное") << typed;
      }
      const auto seen = User().MessageBoxesSeen();
      ASSERT_EQ(seen.size(), told + 2);
      EXPECT_NE(seen[told].text.find("Не удалось записать в реестр: HKEY_USERS\\" + refusing.key),
                std::string::npos)
          << seen[told].text;
    }
    EXPECT_EQ(Differences(before, Snapshot()), "");

    // Allowed again, one keystroke writes both.
    User().Type(*frame_->edFolder, "3");
    EXPECT_EQ(Read(ShellFolders(true), "Favorites"), "C:\\Избранное3");
    EXPECT_EQ(Read(UserShellFolders(true), "Favorites"), "C:\\Избранное3");
    form_->Free();
  }
}

}  // namespace
}  // namespace uitest
