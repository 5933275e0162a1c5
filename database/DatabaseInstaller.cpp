#include "database/DatabaseInstaller.h"

#include <utility>

#include "database/DIniFile.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace database {
namespace {

constexpr const char* kBackupName = "Lumbrel.bak";

std::string ReadVersion(const std::string& fileName) {
  const TDIniFile ini(fileName);
  return ini.ReadString("Main", "Version", "");
}

// The lines of `bytes`, each ended by CR LF; a line ends at CR, LF or CR LF.
std::string WithCrLfLineEnds(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    out.append(bytes.substr(start, end - start)).append("\r\n");
    start = end;
    if (start < bytes.size()) {
      start +=
          (bytes[start] == '\r' && start + 1 < bytes.size() && bytes[start + 1] == '\n') ? 2 : 1;
    }
  }
  return out;
}

// The backup of an earlier upgrade, moved to an unused name beside it while
// the next upgrade runs.
class TPreviousBackup {
 public:
  explicit TPreviousBackup(std::string backup) : backup_(std::move(backup)) {
    if (!platform::FileExists(backup_)) return;
    for (int n = 1; aside_.empty(); ++n) {
      const std::string candidate = backup_ + "." + std::to_string(n);
      if (!platform::FileExists(candidate) && !platform::DirectoryExists(candidate)) {
        aside_ = candidate;
      }
    }
    if (!platform::RenameFile(backup_, aside_)) aside_.clear();
  }

  // Back under the backup's name; what the user must be told when it stays aside.
  std::string PutBack() {
    if (aside_.empty() || platform::RenameFile(aside_, backup_)) return {};
    return Where();
  }
  std::string Where() const {
    return aside_.empty() ? std::string() : "\nПредыдущая копия записана в\n" + aside_;
  }
  // The upgrade is done: the new backup replaces it. One that cannot be
  // deleted stays where it is, which loses nothing.
  void Drop() {
    if (!aside_.empty()) (void)platform::RemoveFile(aside_);
  }

 private:
  std::string backup_;
  std::string aside_;
};

}  // namespace

void InstallDatabase(const TDatabaseSetup& setup) {
  // An existing folder is fine; one that cannot be made fails the write below.
  (void)platform::MakeDirectory(setup.ExeDir + "ini");
  (void)platform::MakeDirectory(setup.ExeDir + "dll");

  // The bytes go to the file as they are: they are Windows-1251 already.
  platform::WriteFileAtomically(setup.IniFileName, WithCrLfLineEnds(setup.FactoryBytes));

  TDIniFile ini(setup.IniFileName);
  if (ini.ReadString("Main", "Version", "") != setup.ApplicationTitle) {
    ini.WriteString("Main", "Version", setup.ApplicationTitle);
  }
  // Leaving the scope writes the document back; a failure propagates.
}

void CheckDatabase(const TDatabaseSetup& setup, TDatabaseDialogs& dialogs) {
  if (!platform::FileExists(setup.IniFileName)) {
    InstallDatabase(setup);
    return;
  }
  if (ReadVersion(setup.IniFileName) == setup.ApplicationTitle) return;
  if (!dialogs.AskYesNo("Базы даных настроек устарели, выполнить обновление ?",
                        setup.ApplicationTitle)) {
    return;
  }
  const std::string backup = platform::ExtractFilePath(setup.IniFileName) + kBackupName;
  // One backup generation only; the previous one is set aside rather than
  // deleted, so that a failed upgrade can put everything back. A backup that
  // cannot be moved makes the rename below fail, which is reported there.
  TPreviousBackup previous(backup);
  if (!platform::RenameFile(setup.IniFileName, backup)) {
    // Without a backup the old database would be lost: keep using it.
    dialogs.ShowMessage("Не удалось сохранить старые базы данных в\n" + backup +
                        previous.PutBack());
    return;
  }
  try {
    InstallDatabase(setup);
  } catch (const platform::Exception& error) {
    // The factory copy may stand in part: the user's database takes its place again.
    if (platform::FileExists(setup.IniFileName)) (void)platform::RemoveFile(setup.IniFileName);
    const bool restored = platform::RenameFile(backup, setup.IniFileName);
    dialogs.ShowMessage("Не удалось обновить базы данных настроек:\n" + error.Message() +
                        (restored
                             ? "\nСтарые базы данных остались на месте." + previous.PutBack()
                             : "\nСтарые базы данных записаны в\n" + backup + previous.Where()));
    return;
  }
  previous.Drop();
  dialogs.ShowMessage("Старые базы данных записаны в\n" + backup);
}

}  // namespace database
