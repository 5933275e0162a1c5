#pragma once
// The local date and time as the user has chosen to see them.
#include <string>

namespace platform {

// A moment of local time, as the system's clock gives it.
struct LocalDateTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

LocalDateTime LocalNow();

// In the system's long time format and short date format (on Linux fixed
// forms, "HH:MM:SS" and "DD.MM.YYYY"), for a moment that exists.
std::string TimeText(const LocalDateTime& moment);
std::string DateText(const LocalDateTime& moment);

inline std::string CurrentTimeText() { return TimeText(LocalNow()); }
inline std::string CurrentDateText() { return DateText(LocalNow()); }

}  // namespace platform
