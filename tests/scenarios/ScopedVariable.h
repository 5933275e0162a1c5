#pragma once
// A variable of the process's environment, set for the holder's lifetime and
// removed afterwards.
#include <cstdlib>
#include <string>

#include "platform/Text.h"

namespace testsupport {

class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) { Set(value); }
  ~ScopedVariable() { Set(nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const char* value) {
#ifdef _WIN32
    // An empty value removes the variable, from the system's block as well;
    // the texts are UTF-8, which the narrow call would take for the code page.
    _wputenv_s(text::Widen(name_).c_str(), text::Widen(value ? value : "").c_str());
#else
    if (value) {
      setenv(name_.c_str(), value, 1);
    } else {
      unsetenv(name_.c_str());
    }
#endif
  }
  std::string name_;
};

}  // namespace testsupport
