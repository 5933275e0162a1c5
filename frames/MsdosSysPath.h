#pragma once
// The boot options file that the MS-DOS options frame edits. The program's
// environment decides it (app::ProgramEnvironment::MsdosSysPath) and sets it
// here while it is in force, since the frames sit below the program.
#include <optional>
#include <string>

namespace frames {

// This fixed path, not the boot drive's.
inline constexpr const char* kMsdosSysPath = "c:\\msdos.sys";

// kMsdosSysPath unless a ScopedMsdosSysPath is in force.
std::string MsdosSysPath();

class ScopedMsdosSysPath {
 public:
  explicit ScopedMsdosSysPath(std::string path);
  ~ScopedMsdosSysPath();
  ScopedMsdosSysPath(const ScopedMsdosSysPath&) = delete;
  ScopedMsdosSysPath& operator=(const ScopedMsdosSysPath&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace frames
