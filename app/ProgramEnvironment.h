#pragma once
// Where the program lives and what it carries: the executable's folder (the
// "ini" and "dll" folders sit beside it), the factory settings database, and
// the boot options file. Tests replace them to run the main window in a folder
// of their own.
#include <functional>
#include <string>

#include "frames/MsdosSysPath.h"

namespace app {

struct ProgramEnvironment {
  // With its trailing delimiter.
  std::string ExeDir;
  // The bytes of the factory database (Windows-1251).
  std::function<std::string()> FactoryDatabase;
  // Stands in for the start-up password prompt: false is a wrong password.
  // Null: the program's own prompt.
  std::function<bool()> StartupPassword = nullptr;
  // The boot options file: this fixed path, not the boot drive's.
  std::string MsdosSysPath = frames::kMsdosSysPath;
  // The frame to show once the window is up (the command line's /frame), by its title.
  std::string StartFrame = {};
  // The process runs with an administrator's rights in full.
  bool Elevated = false;
};

// The running program's folder and resources unless a ScopedEnvironment is active.
const ProgramEnvironment& Environment();

class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(ProgramEnvironment environment);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const ProgramEnvironment* previous_;
  ProgramEnvironment environment_;
  // The built-in frames read it from there.
  frames::ScopedMsdosSysPath msdosSysPath_;
};

}  // namespace app
