#pragma once
// What a test needs to run the program in a folder of its own: a fresh
// program folder and the factory database the program carries.
#include <string>

namespace uitest {

// The factory settings database as the program carries it (Windows-1251, CR LF).
std::string FactoryDatabaseBytes();

// A new empty folder, removed with everything in it; its path ends in the
// platform's delimiter.
class ProgramFolder {
 public:
  ProgramFolder();
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace uitest
