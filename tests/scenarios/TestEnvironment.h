#pragma once
// What a test needs to run the program in a folder of its own: a fresh
// program folder (TempFolder) and the factory database the program carries.
#include <string>

#include "SavedKeyTree.h"
#include "TempFolder.h"

namespace uitest {

// The factory settings database as the program carries it (Windows-1251, CR LF).
std::string FactoryDatabaseBytes();

// The folder, with its delimiter, of the test plug-ins built for the
// backend's platform (LumbrelItemPlugin.dll, LumbrelCheckBoxPlugin.dll).
std::string TestPluginFolder();

// The program's key below HKEY_CURRENT_USER (window state, interface
// options) taken away for the test's lifetime: the test starts without it,
// and whatever was there before comes back afterwards.
class SavedProgramKey {
 public:
  SavedProgramKey();

 private:
  testsupport::SavedKeyTree saved_;
};

}  // namespace uitest
