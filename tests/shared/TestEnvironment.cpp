#include "TestEnvironment.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "platform/Paths.h"

namespace uitest {
namespace {

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

ProgramFolder::ProgramFolder() {
  static std::atomic<int> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    const auto candidate = base / ("lumbrel-program-" + std::to_string(std::rand()) + "-" +
                                   std::to_string(++counter));
    if (std::filesystem::create_directory(candidate)) {
      path_ = Utf8(candidate) + platform::kPathDelimiter;
      return;
    }
  }
}

ProgramFolder::~ProgramFolder() {
  std::error_code ignored;
  const std::u8string text(path_.begin(), path_.end());
  std::filesystem::remove_all(std::filesystem::path(text), ignored);
}

}  // namespace uitest
