// The system folder paths frame: what it shows from which profile, which
// keys a typed path goes to, and the folder dialog.
#include <string>
#include <vector>

#include "EditPathsFrameTest.h"
#include "TempFolder.h"
#include "core/Journal.h"
#include "core/JournalUndo.h"
#include "platform/ChangeSink.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "ui/Dispatch.h"

namespace uitest {
namespace {

using namespace editpaths;

std::optional<std::uint32_t> TypeOf(const Place& place, const std::string& name) {
  auto key = platform::CurrentRegistryStore().OpenKey(place.root, place.key, false, true);
  const auto value = key ? key->QueryValue(name) : std::nullopt;
  return value ? std::optional<std::uint32_t>(value->type) : std::nullopt;
}

// An undo over places nobody else changed asks nothing and says nothing.
class NoQuestions : public core::UndoDialogs {
 public:
  bool AskOverwrite(const std::string& text) override {
    ADD_FAILURE() << text;
    return false;
  }
  void ShowMessage(const std::string& text) override { ADD_FAILURE() << text; }
};

TEST_F(EditPathsFrameTest, TheFirstShowListsNineteenFoldersAndShowsTheDefaultProfilesDocuments) {
  Write(ShellFolders(true), "Personal", "C:\\Профиль\\Документы");
  Write(ShellFolders(false), "Personal", "C:\\Пользователь\\Документы");
  Write(kSetupPlace, "SourcePath", "D:\\Дистрибутив\\");
  Remove(ShellFolders(false), "Templates");
  const auto before = Snapshot();
  Show();
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"Мои документы", "Personal"},
      {"Моя музыка", "My Music"},
      {"Мои картинки", "My Pictures"},
      {"Мое видео", "My Video"},
      {"Избранное", "Favorites"},
      {"Данные приложений", "AppData"},
      {"Кеш интернета", "Cache"},
      {"Cookies", "Cookies"},
      {"Рабочий стол", "Desktop"},
      {"Шрифты", "Fonts"},
      {"История", "History"},
      {"Сеть", "NetHood"},
      {"Принтер", "PrintHood"},
      {"\"Программы\" в главном меню", "Programs"},
      {"Сохраненные документы", "Recent"},
      {"Отправить", "SendTo"},
      {"Главное меню", "Start Menu"},
      {"Папка автозагрузки", "Startup"},
      {"Шаблоны Windows", "Templates"},
  };
  ASSERT_EQ(frame_->lstFolders->Items().Count(), 19);
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(frame_->lstFolders->Items()[i], rows[static_cast<std::size_t>(i)].first);
    EXPECT_EQ(frame_->FolderValueNames()[static_cast<std::size_t>(i)],
              rows[static_cast<std::size_t>(i)].second);
  }
  EXPECT_EQ(frame_->lstFolders->ItemIndex(), 0);
  EXPECT_TRUE(frame_->cbAllUsers->Checked());
  EXPECT_EQ(frame_->edFolder->Text(), "C:\\Профиль\\Документы");
  EXPECT_EQ(frame_->edInstallPath->Text(), "D:\\Дистрибутив\\");
  EXPECT_EQ(Differences(before, Snapshot()), "") << "showing writes nothing";

  // Switching the profile shows the current user's path, still writing nothing.
  User().Click(*frame_->cbAllUsers);
  EXPECT_EQ(frame_->edFolder->Text(), "C:\\Пользователь\\Документы");
  // A row without a value shows an empty field.
  User().ClickItem(*frame_->lstFolders, RowOf("Templates"));
  EXPECT_EQ(frame_->edFolder->Text(), "");
  EXPECT_EQ(Differences(before, Snapshot()), "");
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

// The five folders go to both keys as plain strings; on the NT family (the
// tests run there) the other rows go to User Shell Folders too, as the
// expandable strings the system keeps there, since only that key acts.
TEST_F(EditPathsFrameTest, ATypedPathGoesToShellFoldersAndToUserShellFolders) {
  struct Case {
    const char* valueName;
    bool allUsers;
    const char* typed;
    std::uint32_t userShellFoldersType;
  };
  const Case cases[] = {
      {"Favorites", true, "C:\\Избранное Lumbrel", platform::registry_type::String},
      {"Fonts", true, "%SystemRoot%\\Шрифты Lumbrel", platform::registry_type::ExpandString},
      {"Cache", false, "C:\\Кеш Lumbrel", platform::registry_type::String},
      {"Desktop", false, "C:\\Стол Lumbrel", platform::registry_type::ExpandString},
      {"Personal", true, "", platform::registry_type::String},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.valueName);
    Write(ShellFolders(row.allUsers), row.valueName, "C:\\Было");
    Remove(UserShellFolders(row.allUsers), row.valueName);
    Remove(ShellFolders(!row.allUsers), row.valueName);
    Show();
    if (!row.allUsers) User().Click(*frame_->cbAllUsers);
    User().ClickItem(*frame_->lstFolders, RowOf(row.valueName));
    EXPECT_EQ(frame_->edFolder->Text(), "C:\\Было");
    User().Replace(*frame_->edFolder, row.typed);
    EXPECT_EQ(Read(ShellFolders(row.allUsers), row.valueName), row.typed);
    EXPECT_EQ(Read(UserShellFolders(row.allUsers), row.valueName), row.typed);
    EXPECT_EQ(TypeOf(UserShellFolders(row.allUsers), row.valueName), row.userShellFoldersType);
    EXPECT_EQ(Read(ShellFolders(!row.allUsers), row.valueName), std::nullopt);
    form_->Free();
  }
  Show();
  User().Replace(*frame_->edInstallPath, "E:\\Установка");
  EXPECT_EQ(Read(kSetupPlace, "SourcePath"), "E:\\Установка");
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

TEST_F(EditPathsFrameTest, APathWrittenToBothKeysIsOneChangeThatOneUndoTakesBack) {
  Write(ShellFolders(true), "Desktop", "C:\\Было");
  Remove(UserShellFolders(true), "Desktop");
  testsupport::TempFolder files;
  core::TJournal journal(files.File("journal.log"));
  journal.ActionOf = [] { return static_cast<std::uint64_t>(ui::EventNumber()); };
  {
    const platform::ScopedChangeSink recording(journal);
    Show();
    User().ClickItem(*frame_->lstFolders, RowOf("Desktop"));
    User().Replace(*frame_->edFolder, "D:\\Стол");
  }
  EXPECT_EQ(Read(ShellFolders(true), "Desktop"), "D:\\Стол");
  EXPECT_EQ(Read(UserShellFolders(true), "Desktop"), "D:\\Стол");
  NoQuestions dialogs;
  {
    const platform::ScopedChangeSink recording(journal);
    EXPECT_GT(core::UndoRecords(journal, core::LastSessionChange(journal), dialogs), 0);
  }
  EXPECT_EQ(Read(ShellFolders(true), "Desktop"), "C:\\Было");
  EXPECT_EQ(Read(UserShellFolders(true), "Desktop"), std::nullopt);
  EXPECT_TRUE(core::LastSessionChange(journal).empty()) << "one change, undone whole";
}

TEST_F(EditPathsFrameTest, AMissingFolderChosenInTheDialogIsCreatedAfterYes) {
  testsupport::TempFolder folder;
  const std::string missing = folder.Path() + "Новые" + platform::kPathDelimiter + "Документы";
  Show();
  User().ClickItem(*frame_->lstFolders, RowOf("Personal"));
  User().AnswerNextFolderDialog(missing);
  User().AnswerNextMessageBox(ui::idYes);
  User().Click(*frame_->bbFolder);
  EXPECT_TRUE(platform::DirectoryExists(missing));
  EXPECT_EQ(frame_->edFolder->Text(), missing);
  EXPECT_EQ(Read(ShellFolders(true), "Personal"), missing);
  EXPECT_EQ(Read(UserShellFolders(true), "Personal"), missing);

  // Cancelled, the dialog changes nothing.
  const auto before = Snapshot();
  User().AnswerNextFolderDialog(std::nullopt);
  User().Click(*frame_->bbInstallPath);
  EXPECT_EQ(Differences(before, Snapshot()), "");
}

}  // namespace
}  // namespace uitest
