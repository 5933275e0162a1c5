#include "platform/Clock.h"

#include <cstdio>
#include <ctime>

// Linux has no user's Windows formats; the native build shows fixed ones.
namespace platform {
namespace {

bool IsDate(const LocalDateTime& m) {
  static constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m.year < 1601 || m.year > 30827 || m.month < 1 || m.month > 12) return false;
  const bool leap = (m.year % 4 == 0 && m.year % 100 != 0) || m.year % 400 == 0;
  const int days = m.month == 2 && !leap ? 28 : kDaysInMonth[m.month - 1];
  return m.day >= 1 && m.day <= days;
}

bool IsTime(const LocalDateTime& m) {
  return m.hour >= 0 && m.hour < 24 && m.minute >= 0 && m.minute < 60 && m.second >= 0 &&
         m.second < 60;
}

}  // namespace

LocalDateTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string TimeText(const LocalDateTime& m) {
  if (!IsTime(m)) return {};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", m.hour, m.minute, m.second);
  return buffer;
}

std::string DateText(const LocalDateTime& m) {
  if (!IsDate(m)) return {};
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", m.day, m.month, m.year);
  return buffer;
}

}  // namespace platform
