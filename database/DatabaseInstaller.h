#pragma once
// Installation and upgrade of the main settings database from the factory
// copy that the program carries. Runs once per start, before the frame tree
// is loaded; additional database files are never touched here.
#include <string>
#include <string_view>

namespace database {

// The two things the installer asks of the user; the main window answers them
// with message boxes.
class TDatabaseDialogs {
 public:
  virtual ~TDatabaseDialogs() = default;
  // A Yes/No question without an icon; true for Yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
  // A plain message.
  virtual void ShowMessage(const std::string& text) = 0;
};

struct TDatabaseSetup {
  // The executable's folder with its trailing delimiter.
  std::string ExeDir;
  // The main settings database, FIniFileName: ExeDir + "ini" + delimiter + "Lumbrel.ini".
  // The factory copy is written to this very path, so that the check and the
  // installation agree on one file where names are case-sensitive too.
  std::string IniFileName;
  // The version stamp a current database carries.
  std::string ApplicationTitle;
  // The factory database as stored in the program's resources: Windows-1251 bytes.
  std::string_view FactoryBytes;
};

// Installs the factory copy when the main database is missing; when its
// version stamp differs from the application title, offers to move it to
// "Lumbrel.bak" beside it and install the factory copy in its place. An
// upgrade that cannot write the factory copy puts the old database and the
// previous backup back and tells the user; the old database stays in use.
// Other file errors (platform::FileOpenError, platform::FileCreateError)
// propagate, among them a failed first installation.
void CheckDatabase(const TDatabaseSetup& setup, TDatabaseDialogs& dialogs);

// Creates the "ini" and "dll" folders, writes the factory copy over the main
// database and stamps it with the application title.
void InstallDatabase(const TDatabaseSetup& setup);

}  // namespace database
