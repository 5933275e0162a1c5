#include "platform/Process.h"

#include <unistd.h>

#include <chrono>
#include <vector>

// Linux runs only the native tests, one process at a time: there is no other
// instance to meet and no speaker to sound.
namespace platform {

SingleInstance::SingleInstance(std::string_view) {}
SingleInstance::~SingleInstance() = default;
void Beep(unsigned, unsigned) {}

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

}  // namespace platform
