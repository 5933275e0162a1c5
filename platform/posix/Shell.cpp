#include "platform/Shell.h"

// Linux runs only the native tests: there is no Windows shell to ask and no
// session of ours to end, so every request is refused.
namespace platform {
namespace {

class RefusingShell : public Shell {
 public:
  bool Open(std::string_view, ShowMode, OwnerWindow) override { return false; }
  bool StartCommandLine(std::string_view, ShowMode) override { return false; }
  bool LogOff() override { return false; }
  bool Restart() override { return false; }
  Elevation StartElevated(std::string_view) override { return Elevation::Failed; }
};

}  // namespace

Shell& SystemShell() {
  static RefusingShell shell;
  return shell;
}

}  // namespace platform
