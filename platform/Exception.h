#pragma once
// The program's error class: a message for the user. Errors of the platform
// services (registry, files) derive from it; the user-interface library reports
// any that escapes an event handler.
#include <exception>
#include <string>
#include <utility>

namespace platform {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace platform

namespace ui {
// The user-interface library's error class is the platform's, so that layers
// below the library can raise it.
using Exception = platform::Exception;
}  // namespace ui
