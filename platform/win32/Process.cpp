#include <windows.h>

#include "platform/Process.h"

#include "platform/Text.h"
#include "platform/win32/Handles.h"

namespace platform {

SingleInstance::SingleInstance(std::string_view name) {
  const std::wstring wide = text::Widen(name);
  if (const KernelHandle existing{OpenSemaphoreW(SEMAPHORE_ALL_ACCESS, FALSE, wide.c_str())}) {
    first_ = false;
    return;
  }
  handle_ = CreateSemaphoreW(nullptr, 0, 1, wide.c_str());
}

SingleInstance::~SingleInstance() {
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}

void Beep(unsigned frequency, unsigned milliseconds) { ::Beep(frequency, milliseconds); }

bool RunsNtFamily() {
  // The high bit of the version is set only on Windows 95/98/Me.
  return (GetVersion() & 0x80000000u) == 0;
}

bool RunsElevated() {
  KernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive())) return false;
  // The elevated half of a split token: with the system's question on, the
  // same user also runs without the rights. A token that is never split (the
  // question off, the built-in administrator) is no news to its user.
  TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
  DWORD size = 0;
  return GetTokenInformation(token.Get(), TokenElevationType, &type, sizeof type, &size) &&
         type == TokenElevationTypeFull;
}

}  // namespace platform

namespace platform {

std::string ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length;
  // The path may be longer than MAX_PATH; a cut-off path fills the buffer.
  while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) >=
         path.size()) {
    path.resize(path.size() * 2);
  }
  path.resize(length);
  return text::Narrow(path.substr(0, path.find_last_of(L'\\') + 1));
}

// The process's age once from the system clock, which counts its loading
// too, then by the performance counter, which is finer than that clock.
double MillisecondsSinceProcessStart() {
  static const auto counterFrequency = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart);
  }();
  const auto counterNow = [] {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart);
  };
  static const double originCounter = [&] {
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
      return static_cast<double>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) |
                                 time.dwLowDateTime);
    };
    const double ageSeconds = (ticks(now) - ticks(created)) / 1e7;
    return counterNow() - ageSeconds * counterFrequency;
  }();
  return (counterNow() - originCounter) * 1000.0 / counterFrequency;
}

std::string ExpandEnvironmentText(std::string_view text) {
  const std::wstring source = text::Widen(text);
  std::wstring expanded(source.size() + 1, L'\0');
  // The size asked for includes the NUL; the environment may grow between
  // two calls, so ask until the text fits.
  for (;;) {
    const DWORD needed = ExpandEnvironmentStringsW(source.c_str(), expanded.data(),
                                                   static_cast<DWORD>(expanded.size()));
    if (needed == 0) return std::string(text);
    if (needed <= expanded.size()) {
      expanded.resize(needed - 1);
      return text::Narrow(expanded);
    }
    expanded.assign(needed, L'\0');
  }
}

}  // namespace platform
