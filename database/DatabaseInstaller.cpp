#include "database/DatabaseInstaller.h"

#include "database/DIniFile.h"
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
  // One backup generation only. A backup that cannot be removed makes the
  // rename below fail, which is reported there.
  if (platform::FileExists(backup)) (void)platform::RemoveFile(backup);
  if (!platform::RenameFile(setup.IniFileName, backup)) {
    // Without a backup the old database would be lost: keep using it.
    dialogs.ShowMessage("Не удалось сохранить старые базы данных в\n" + backup);
    return;
  }
  InstallDatabase(setup);
  dialogs.ShowMessage("Старые базы данных записаны в\n" + backup);
}

}  // namespace database
