#pragma once
// What the program asks of the running system so that a change takes
// effect: telling every program that a setting changed, and starting the
// shell's Explorer of this session again. Process-wide and replaceable, as
// the shell is, so that tests record the requests instead of ending anyone's
// desktop.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SystemRefresh {
 public:
  virtual ~SystemRefresh() = default;
  // WM_SETTINGCHANGE to every top-level window with `section` as its text
  // (empty: none). Returns at once: a program that does not answer holds up
  // only the thread that tells it, never the caller's.
  virtual void BroadcastSettingChange(std::string_view section) = 0;
  // Ends the shell's Explorer of this session and has it start again, as
  // the system does when the shell ends by a fault. False when there is no
  // such shell to end or it could not be ended.
  virtual bool RestartExplorer() = 0;
};

// The real one (on Linux one that does nothing and refuses the restart).
SystemRefresh& SystemsOwnRefresh();
// The one the program's code uses: the system's unless a ScopedSystemRefresh
// has installed another.
SystemRefresh& CurrentSystemRefresh();

class ScopedSystemRefresh {
 public:
  explicit ScopedSystemRefresh(SystemRefresh& refresh);
  ~ScopedSystemRefresh();
  ScopedSystemRefresh(const ScopedSystemRefresh&) = delete;
  ScopedSystemRefresh& operator=(const ScopedSystemRefresh&) = delete;

 private:
  SystemRefresh* previous_;
};

// Keeps every request; the restart answers as SetRestartSucceeds says.
class RecordingSystemRefresh : public SystemRefresh {
 public:
  void BroadcastSettingChange(std::string_view section) override {
    broadcasts_.emplace_back(section);
  }
  bool RestartExplorer() override {
    ++explorerRestarts_;
    return restartSucceeds_;
  }
  const std::vector<std::string>& Broadcasts() const { return broadcasts_; }
  int ExplorerRestarts() const { return explorerRestarts_; }
  void SetRestartSucceeds(bool succeeds) { restartSucceeds_ = succeeds; }

 private:
  std::vector<std::string> broadcasts_;
  int explorerRestarts_ = 0;
  bool restartSucceeds_ = true;
};

}  // namespace platform
