#pragma once
// The program's error class. The component layer reports it (ui/Exception.h
// names it there), but it lives here so that platform services can raise it
// while knowing nothing of the layers above.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// An error that the user must be told about; the message is UTF-8.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}

  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A file that exists could not be read.
class FileOpenError : public Exception {
 public:
  explicit FileOpenError(std::string_view path)
      : Exception("Cannot open file " + std::string(path)) {}
};

// A file could not be created or replaced.
class FileCreateError : public Exception {
 public:
  explicit FileCreateError(std::string_view path)
      : Exception("Cannot create file " + std::string(path)) {}
};

// A file's attributes could not be changed.
class FileAttributesError : public Exception {
 public:
  explicit FileAttributesError(std::string_view path)
      : Exception("Не удалось изменить атрибуты файла: " + std::string(path)) {}
};

// A registry value could not be read or written as asked.
class RegistryError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace platform
