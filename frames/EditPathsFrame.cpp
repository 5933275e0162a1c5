#include "frames/EditPathsFrame.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Journal.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/SystemPlaces.h"
#include "ui/Dialogs.h"

namespace frames {
namespace {

// Display name and value name of each row, split at the first bar.
constexpr std::string_view kFolderTable =
    "Мои документы|Personal\n"
    "Моя музыка|My Music\n"
    "Мои картинки|My Pictures\n"
    "Мое видео|My Video\n"
    "Избранное|Favorites\n"
    "Данные приложений|AppData\n"
    "Кеш интернета|Cache\n"
    "Cookies|Cookies\n"
    "Рабочий стол|Desktop\n"
    "Шрифты|Fonts\n"
    "История|History\n"
    "Сеть|NetHood\n"
    "Принтер|PrintHood\n"
    "\"Программы\" в главном меню|Programs\n"
    "Сохраненные документы|Recent\n"
    "Отправить|SendTo\n"
    "Главное меню|Start Menu\n"
    "Папка автозагрузки|Startup\n"
    "Шаблоны Windows|Templates\n";

using platform::kSetupKey;
constexpr const char* kSourcePath = TEditPathsFrame::kSourcePath;
constexpr const char* kDefaultProfile = ".Default\\";

// The folders the shell also takes from User Shell Folders.
constexpr std::string_view kUserShellValues[] = {"Cache", "Cookies", "Favorites", "History",
                                                 "Personal"};

// Reads open the key for reading only: showing a path needs no right to change it.
std::string ReadPath(platform::RegistryRoot root, const std::string& key, const std::string& name) {
  platform::TRegistry registry = platform::RegistryAt(root);
  if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(name)) return {};
  return registry.ReadString(name);
}

bool KeyExists(platform::RegistryRoot root, const std::string& key) {
  return platform::RegistryAt(root).OpenKeyReadOnly(key);
}

// What a put-back could not do is not the user's error: the write's is.
void PutBack(platform::TRegistry& registry, const std::string& name,
             const std::optional<platform::RegistryValue>& old) noexcept {
  try {
    if (old) {
      registry.WriteValue(name, *old);
    } else {
      (void)registry.DeleteValue(name);
    }
  } catch (...) {
  }
}

// A key a path goes to, and whether it holds it as the system keeps its
// own there: an expandable string.
struct PathKey {
  std::string key;
  bool expandable = false;
};

// The same path into every key, or into none: each key is opened for
// writing before any is changed, so that a refusal leaves all as they were,
// and should a later write fail after all, the keys written before get back
// exactly what they held.
void WritePath(platform::RegistryRoot root, const std::vector<PathKey>& keys,
               const std::string& name, const std::string& path) {
  std::vector<platform::TRegistry> registries(keys.size());
  std::vector<std::string> made;
  // A key this write made goes again with it.
  const auto removeMade = [&registries, &made, root] {
    for (platform::TRegistry& registry : registries) registry.CloseKey();
    for (const std::string& key : made) {
      (void)platform::RegistryAt(root).DeleteKey(key);
    }
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    registries[i].SetRootKey(root);
    const bool existed = KeyExists(root, keys[i].key);
    try {
      registries[i].OpenKeyForWriting(keys[i].key);
    } catch (...) {
      removeMade();
      throw;
    }
    if (!existed) made.push_back(keys[i].key);
  }
  std::vector<std::optional<platform::RegistryValue>> old;
  for (platform::TRegistry& registry : registries) old.push_back(registry.ReadValue(name));
  std::size_t written = 0;
  try {
    for (; written < registries.size(); ++written) {
      if (keys[written].expandable) {
        registries[written].WriteExpandString(name, path);
      } else {
        registries[written].WriteString(name, path);
      }
    }
  } catch (...) {
    for (std::size_t i = 0; i < written; ++i) PutBack(registries[i], name, old[i]);
    removeMade();
    throw;
  }
}

}  // namespace

TEditPathsFrame::TEditPathsFrame(ui::TComponent* owner) : TBuiltInFrame(owner, kSettings) {
  SetName("EditPathsFrame");
  SetAutoScroll(false);
  SetBounds(0, 0, 320, 351);
  for (std::string_view rest = kFolderTable; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::size_t bar = line.find('|');
    folderDisplayNames_.emplace_back(line.substr(0, bar));
    folderValueNames_.emplace_back(line.substr(bar + 1));
  }
  Build(LoadTime::AfterShow);
}

void TEditPathsFrame::BuildControls() {
  OnResize = [this](ui::TObject* sender) { FrameResize(sender); };

  // Hidden until the first loading: no path shows before it is read.
  MainPanel = ui::Place<ui::TPanel>(this, this, "MainPanel", 0, 0, 320, 351);
  MainPanel->SetAlign(ui::alClient);
  MainPanel->SetVisible(false);
  MainPanel->OnResize = [this](ui::TObject* sender) { FrameResize(sender); };

  gbInstallPath = ui::Place<ui::TGroupBox>(this, MainPanel, "gbInstallPath", 0, 0, 320, 74);
  gbInstallPath->SetAlign(ui::alTop);
  gbInstallPath->SetCaption(" Инсталляшки форточек находятся в: ");
  edInstallPath = ui::Place<ui::TEdit>(this, gbInstallPath, "edInstallPath", 4, 16, 312,
                                       ui::metrics::kEditHeight);
  edInstallPath->SetHint(kInstallPathHint);
  edInstallPath->OnChange = [this](ui::TObject* sender) { edInstallPathChange(sender); };
  bbInstallPath = ui::Place<ui::TBitBtn>(this, gbInstallPath, "bbInstallPath", 4, 41, 312,
                                         ui::metrics::kButtonHeight);
  bbInstallPath->SetCaption("Обзор");
  bbInstallPath->SetHint("Выбрать папку установочных файлов");
  bbInstallPath->OnClick = [this](ui::TObject* sender) { bbInstallPathClick(sender); };
  bbInstallPath->SetTop(ui::Bottom(*edInstallPath) + 4);
  gbInstallPath->SetHeight(ui::Bottom(*bbInstallPath) + 8);

  GroupBox2 = ui::Place<ui::TGroupBox>(this, MainPanel, "GroupBox2", 0, 74, 320, 277);
  GroupBox2->SetAlign(ui::alClient);
  GroupBox2->SetCaption(" Пути к системным каталогам ");
  pAllUsers = ui::Place<ui::TPanel>(this, GroupBox2, "pAllUsers", 2, 15, 316, 25);
  pAllUsers->SetAlign(ui::alTop);
  cbAllUsers = ui::Place<ui::TCheckBox>(this, pAllUsers, "cbAllUsers", 4, 4, 308,
                                        ui::metrics::kCheckBoxHeight);
  cbAllUsers->SetCaption("Для всех пользователей");
  cbAllUsers->SetHint("Пути профиля по умолчанию, иначе пути текущего пользователя");
  cbAllUsers->SetChecked(true);
  cbAllUsers->OnClick = [this](ui::TObject* sender) { lstFoldersClick(sender); };
  pAllUsers->SetHeight(ui::Bottom(*cbAllUsers) + 4);

  GroupBox3 = ui::Place<ui::TGroupBox>(this, GroupBox2, "GroupBox3", 2, 40, 316, 235);
  GroupBox3->SetAlign(ui::alClient);
  GroupBox3->SetCaption("Имена папок");
  gbFolder = ui::Place<ui::TGroupBox>(this, GroupBox3, "gbFolder", 2, 159, 312, 74);
  gbFolder->SetAlign(ui::alBottom);
  gbFolder->SetCaption(" Текущее положение ");
  edFolder = ui::Place<ui::TEdit>(this, gbFolder, "edFolder", 4, 16, 304, ui::metrics::kEditHeight);
  edFolder->OnChange = [this](ui::TObject* sender) { edFolderChange(sender); };
  bbFolder =
      ui::Place<ui::TBitBtn>(this, gbFolder, "bbFolder", 4, 41, 304, ui::metrics::kButtonHeight);
  bbFolder->SetCaption("Обзор");
  bbFolder->SetHint("Выбрать папку");
  bbFolder->OnClick = [this](ui::TObject* sender) { bbFolderClick(sender); };
  bbFolder->SetTop(ui::Bottom(*edFolder) + 4);
  gbFolder->SetHeight(ui::Bottom(*bbFolder) + 8);
  lstFolders = ui::Place<ui::TListBox>(this, GroupBox3, "lstFolders", 2, 15, 312, 144);
  lstFolders->SetAlign(ui::alClient);
  lstFolders->OnClick = [this](ui::TObject* sender) { lstFoldersClick(sender); };
  FrameResize(this);
}

void TEditPathsFrame::FrameResize(ui::TObject*) {
  // Stretches each child across its container with a margin of 4 on both sides: a container 320
  // wide gives children 312 wide. Top and height are kept, so this suits only containers with one
  // control per line; two side by side would end up on top of each other.
  for (ui::TWinControl* container :
       {static_cast<ui::TWinControl*>(gbInstallPath), static_cast<ui::TWinControl*>(pAllUsers),
        static_cast<ui::TWinControl*>(gbFolder)}) {
    for (int i = 0; i < container->ControlCount(); ++i) {
      ui::TControl* control = container->Controls(i);
      control->SetBounds(4, control->Top(), container->Width() - 8, control->Height());
    }
  }
}

void TEditPathsFrame::Load() {
  if (!MainPanel->Visible()) {
    FrameResize(this);
    MainPanel->SetVisible(true);
  }
  edInstallPath->SetText(ReadPath(platform::RegistryRoot::LocalMachine, kSetupKey, kSourcePath));
  if (lstFolders->Items().Count() == 0) {
    lstFolders->Items().Assign(folderDisplayNames_);
    lstFolders->SetItemIndex(0);
  }
  ShowFolder();
}

namespace {

// The root and the key prefix of the profile that the check box chooses.
struct ProfileRoot {
  platform::RegistryRoot root;
  std::string prefix;
};

// Reading and writing both take the root and prefix from here, so a path goes back to the profile
// it is shown for. With the box ticked the key is ".Default\Software\..." under Users; without it,
// the same "Software\..." path under CurrentUser with no prefix.
ProfileRoot ChosenProfile(bool allUsers) {
  if (allUsers) return {platform::RegistryRoot::Users, kDefaultProfile};
  return {platform::RegistryRoot::CurrentUser, ""};
}

}  // namespace

std::string TEditPathsFrame::SelectedValueName() const {
  const int row = lstFolders->ItemIndex();
  if (row < 0 || row >= static_cast<int>(folderValueNames_.size())) return {};
  return folderValueNames_[static_cast<std::size_t>(row)];
}

void TEditPathsFrame::lstFoldersClick(ui::TObject*) {
  const auto filling = FillingScope();
  ShowFolder();
}

void TEditPathsFrame::ShowFolder() {
  const std::string name = SelectedValueName();
  // A read that fails leaves no other row's path in the field to be edited.
  edFolder->SetText("");
  if (name.empty()) return;
  const ProfileRoot profile = ChosenProfile(cbAllUsers->Checked());
  edFolder->SetText(ReadPath(profile.root, profile.prefix + platform::kShellFoldersKey, name));
}

void TEditPathsFrame::edFolderChange(ui::TObject*) {
  if (Filling()) return;
  const std::string name = SelectedValueName();
  if (name.empty()) return;
  const ProfileRoot profile = ChosenProfile(cbAllUsers->Checked());
  std::vector<PathKey> keys = {{profile.prefix + platform::kShellFoldersKey}};
  const std::string userShellFolders = profile.prefix + platform::kUserShellFoldersKey;
  bool inUserShellFolders = false;
  for (std::string_view userShellValue : kUserShellValues) {
    inUserShellFolders = inUserShellFolders || name == userShellValue;
  }
  if (inUserShellFolders) {
    keys.push_back({userShellFolders});
  } else if (platform::RunsNtFamily()) {
    // The NT family's shell reads User Shell Folders and writes Shell
    // Folders anew from it: a path only in the latter would never act.
    keys.push_back({userShellFolders, true});
  }
  const std::string shown = folderDisplayNames_[static_cast<std::size_t>(lstFolders->ItemIndex())];
  WriteChange([&] {
    // The journal names the folder, not the field.
    const core::JournalNameScope named({{}, "Путь к папке «" + shown + "»", {}, {}});
    WritePath(profile.root, keys, name, edFolder->Text());
  });
}

void TEditPathsFrame::edInstallPathChange(ui::TObject*) {
  if (Filling()) return;
  WriteChange([this] {
    WritePath(platform::RegistryRoot::LocalMachine, {{kSetupKey}}, kSourcePath,
              edInstallPath->Text());
  });
}

void TEditPathsFrame::bbFolderClick(ui::TObject*) { Browse(*edFolder); }

void TEditPathsFrame::bbInstallPathClick(ui::TObject*) { Browse(*edInstallPath); }

void TEditPathsFrame::Browse(ui::TEdit& edit) {
  if (Filling()) return;
  // The dialog is modal and pumps: a second click meanwhile opens no second one.
  std::string folder = edit.Text();
  bool chosen = false;
  if (!RunModal([&] { chosen = ui::SelectDirectory(folder); })) return;
  if (chosen) edit.SetText(folder);
}

}  // namespace frames
