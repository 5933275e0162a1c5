#include "platform/Process.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

// Linux runs only the native tests, one process at a time: there is no other
// instance to meet and no speaker to sound.
namespace platform {

SingleInstance::SingleInstance(std::string_view) {}
SingleInstance::~SingleInstance() = default;
void Beep(unsigned, unsigned) {}

bool RunsElevated() { return false; }
// The native tests stand in for the program under Wine.
bool RunsNtFamily() { return true; }

std::string ExecutableFolder() {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
  const std::string full(path.data(), static_cast<size_t>(length));
  return full.substr(0, full.rfind('/') + 1);
}

double MillisecondsSinceProcessStart() {
  static const auto origin = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin)
      .count();
}

std::string ExpandEnvironmentText(std::string_view text) {
  std::string expanded;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('%', at);
    const size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
    if (close == std::string_view::npos) break;
    expanded.append(text.substr(at, open - at));
    const std::string name(text.substr(open + 1, close - open - 1));
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    // A name not set stays with both its %, as the system leaves it.
    expanded += value ? std::string(value) : '%' + name + '%';
    at = close + 1;
  }
  expanded.append(text.substr(at));
  return expanded;
}

}  // namespace platform
