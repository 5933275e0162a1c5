#include "platform/Console.h"

#include <unistd.h>

#include <string>

namespace platform {

bool WriteStandardLine(StandardStream stream, std::string_view line) {
  const std::string bytes = std::string(line) + "\n";
  const int descriptor = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  return write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

}  // namespace platform
