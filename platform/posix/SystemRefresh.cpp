#include "platform/SystemRefresh.h"

// Linux runs only the native tests: no program there listens for Windows'
// settings, and there is no shell of ours to start again.
namespace platform {
namespace {

class NoSystemRefresh : public SystemRefresh {
 public:
  void BroadcastSettingChange(std::string_view) override {}
  bool RestartExplorer() override { return false; }
};

}  // namespace

SystemRefresh& SystemsOwnRefresh() {
  static NoSystemRefresh refresh;
  return refresh;
}

}  // namespace platform
