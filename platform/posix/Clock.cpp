#include "platform/Clock.h"

#include <cstdio>
#include <ctime>

// Linux has no user's Windows formats; the native build shows fixed ones.
namespace platform {

LocalDateTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string TimeText(const LocalDateTime& m) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", m.hour, m.minute, m.second);
  return buffer;
}

std::string DateText(const LocalDateTime& m) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", m.day, m.month, m.year);
  return buffer;
}

}  // namespace platform
