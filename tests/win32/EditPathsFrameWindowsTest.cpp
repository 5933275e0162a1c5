// The system folder paths frame over the real registry: what it shows from
// which profile, which keys a typed path goes to, and the folder dialog.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ReadOnlyKey.h"
#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "UiDriver.h"
#include "frames/EditPathsFrame.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace uitest {
namespace {

using platform::RegistryRoot;

constexpr const char* kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
constexpr const char* kSetup = "Software\\Microsoft\\Windows\\CurrentVersion\\Setup";

struct Place {
  RegistryRoot root;
  std::string key;
};

Place ShellFolders(bool allUsers) {
  if (allUsers)
    return {RegistryRoot::Users, std::string(".Default\\") + kExplorer + "Shell Folders"};
  return {RegistryRoot::CurrentUser, std::string(kExplorer) + "Shell Folders"};
}

Place UserShellFolders(bool allUsers) {
  if (allUsers) {
    return {RegistryRoot::Users, std::string(".Default\\") + kExplorer + "User Shell Folders"};
  }
  return {RegistryRoot::CurrentUser, std::string(kExplorer) + "User Shell Folders"};
}

const Place kSetupPlace{RegistryRoot::LocalMachine, kSetup};

std::optional<std::string> Read(const Place& place, const std::string& name) {
  platform::TRegistry registry;
  registry.SetRootKey(place.root);
  if (!registry.OpenKeyReadOnly(place.key) || !registry.ValueExists(name)) return std::nullopt;
  return registry.ReadString(name);
}

void Write(const Place& place, const std::string& name, const std::string& value) {
  platform::TRegistry registry;
  registry.SetRootKey(place.root);
  registry.OpenKeyForWriting(place.key);
  registry.WriteString(name, value);
}

void Remove(const Place& place, const std::string& name) {
  platform::TRegistry registry;
  registry.SetRootKey(place.root);
  if (registry.OpenKeyReadOnly(place.key)) {
    registry.CloseKey();
    registry.OpenKeyForWriting(place.key);
    (void)registry.DeleteValue(name);
  }
}

// The values that differ between two snapshots, by key and name, for a
// message a person can read.
std::string Differences(const std::vector<testsupport::KeyTree>& before,
                        const std::vector<testsupport::KeyTree>& after) {
  std::string differences;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    for (const auto& [key, values] : after[i]) {
      const auto old = before[i].find(key);
      for (const auto& [name, value] : values) {
        if (old == before[i].end() || !old->second.count(name) || old->second.at(name) != value) {
          differences += key + " : " + name + "\n";
        }
      }
    }
    for (const auto& [key, values] : before[i]) {
      const auto now = after[i].find(key);
      for (const auto& [name, value] : values) {
        if (now == after[i].end() || !now->second.count(name)) {
          differences += key + " : " + name + " (removed)\n";
        }
      }
    }
  }
  return differences;
}

class EditPathsFrameTest : public UiTest {
 protected:
  EditPathsFrameTest() {
    for (bool allUsers : {true, false}) {
      for (const Place& place : {ShellFolders(allUsers), UserShellFolders(allUsers)}) {
        places_.push_back(place);
      }
    }
    places_.push_back(kSetupPlace);
    for (const Place& place : places_) {
      saved_.push_back(std::make_unique<testsupport::SavedKeyTree>(place.root, place.key));
    }
  }
  std::vector<testsupport::KeyTree> Snapshot() const {
    std::vector<testsupport::KeyTree> trees;
    for (const Place& place : places_) {
      trees.push_back(testsupport::SnapshotKeyTree(place.root, place.key));
    }
    return trees;
  }
  frames::TEditPathsFrame& Show() {
    form_ = NewForm(320, 351);
    frame_ = new frames::TEditPathsFrame(form_);
    // Nothing shows, and nothing is read, before the timer's first tick.
    EXPECT_FALSE(frame_->MainPanel->Visible());
    EXPECT_EQ(frame_->lstFolders->Items().Count(), 0);
    EXPECT_EQ(frame_->edFolder->Text(), "");
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Wait(150);
    EXPECT_TRUE(frame_->MainPanel->Visible());
    return *frame_;
  }
  int RowOf(const std::string& valueName) const {
    for (int i = 0; i < static_cast<int>(frame_->FolderValueNames().size()); ++i) {
      if (frame_->FolderValueNames()[static_cast<std::size_t>(i)] == valueName) return i;
    }
    return -1;
  }

  std::vector<Place> places_;
  std::vector<std::unique_ptr<testsupport::SavedKeyTree>> saved_;
  ui::TForm* form_ = nullptr;
  frames::TEditPathsFrame* frame_ = nullptr;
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

TEST_F(EditPathsFrameTest, ATypedPathGoesToShellFoldersAndForFiveFoldersToUserShellFolders) {
  struct Case {
    const char* valueName;
    bool allUsers;
    const char* typed;
    bool userShellFolders;
  };
  const Case cases[] = {
      {"Favorites", true, "C:\\Избранное Lumbrel", true},
      {"Fonts", true, "C:\\Шрифты Lumbrel", false},
      {"Cache", false, "C:\\Кеш Lumbrel", true},
      {"Desktop", false, "C:\\Стол Lumbrel", false},
      {"Personal", true, "", true},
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
    EXPECT_EQ(Read(UserShellFolders(row.allUsers), row.valueName),
              row.userShellFolders ? std::optional<std::string>(row.typed) : std::nullopt);
    EXPECT_EQ(Read(ShellFolders(!row.allUsers), row.valueName), std::nullopt);
    form_->Free();
  }
  Show();
  User().Replace(*frame_->edInstallPath, "E:\\Установка");
  EXPECT_EQ(Read(kSetupPlace, "SourcePath"), "E:\\Установка");
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

TEST_F(EditPathsFrameTest, AMissingFolderChosenInTheDialogIsCreatedAfterYes) {
  testsupport::TempFolder folder;
  const std::string missing = folder.Path() + "Новые\\Документы";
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
