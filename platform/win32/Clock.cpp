#include <windows.h>

#include "platform/Clock.h"

#include "platform/Text.h"

namespace platform {
namespace {

SYSTEMTIME ToSystemTime(const LocalDateTime& moment) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(moment.year);
  time.wMonth = static_cast<WORD>(moment.month);
  time.wDay = static_cast<WORD>(moment.day);
  time.wHour = static_cast<WORD>(moment.hour);
  time.wMinute = static_cast<WORD>(moment.minute);
  time.wSecond = static_cast<WORD>(moment.second);
  return time;
}

// Both format functions take the buffer size and answer the length with the
// closing NUL, or 0 on failure.
template <typename Format>
std::string Formatted(Format format) {
  const int length = format(nullptr, 0);
  if (length <= 0) return {};
  std::wstring buffer(static_cast<size_t>(length), L'\0');
  const int written = format(buffer.data(), length);
  if (written <= 0) return {};
  return text::Narrow(std::wstring_view(buffer.data(), static_cast<size_t>(written - 1)));
}

}  // namespace

LocalDateTime LocalNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

std::string TimeText(const LocalDateTime& moment) {
  const SYSTEMTIME time = ToSystemTime(moment);
  // Flags 0: the user's long time format.
  return Formatted([&](wchar_t* buffer, int size) {
    return GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, buffer, size);
  });
}

std::string DateText(const LocalDateTime& moment) {
  const SYSTEMTIME time = ToSystemTime(moment);
  return Formatted([&](wchar_t* buffer, int size) {
    return GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, buffer, size,
                           nullptr);
  });
}

}  // namespace platform
