#pragma once
// Process-wide services: the single-instance marker, the beep, the program's
// own folder and the environment's variables.
#include <string>
#include <string_view>

namespace platform {

// A named semaphore that marks a running instance. It is never waited on; the
// system removes it with the last process that holds it.
class SingleInstance {
 public:
  explicit SingleInstance(std::string_view name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another process already holds the marker.
  [[nodiscard]] bool IsFirst() const { return first_; }

 private:
  void* handle_ = nullptr;
  bool first_ = true;
};

void Beep(unsigned frequency, unsigned milliseconds);

// Windows of the NT family (every one in use, and Wine), not 95/98/Me.
bool RunsNtFamily();

// The process runs with the rights its user's token holds back unless
// asked for: the elevated half of a split administrator's token.
bool RunsElevated();

// The folder of the running executable with its closing separator (a
// backslash on Windows), to which the program adds "ini\" and "dll\".
std::string ExecutableFolder();

// Milliseconds since the process began, its loading included (on Linux:
// since the first call).
double MillisecondsSinceProcessStart();

// `text` with each %NAME% replaced by the variable's value in the process's
// environment, as the system expands REG_EXPAND_SZ data: a name that is not
// set, and a lone %, stay as written.
std::string ExpandEnvironmentText(std::string_view text);

}  // namespace platform
