#include "TempFolder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Paths.h"

namespace testsupport {
namespace {

std::filesystem::path FromUtf8(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

TempFolder::TempFolder() {
  // Another test binary may run at the same time: the clock tells them apart.
  static std::atomic<int> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  const auto started = std::chrono::steady_clock::now().time_since_epoch().count();
  for (;;) {
    const auto candidate =
        base / ("lumbrel-test-" + std::to_string(started) + "-" + std::to_string(++counter));
    if (std::filesystem::create_directory(candidate)) {
      path_ = Utf8(candidate) + platform::kPathDelimiter;
      return;
    }
  }
}

TempFolder::~TempFolder() {
  const std::filesystem::path root = FromUtf8(path_);
  std::error_code ignored;
  // What a test made read-only goes too.
  std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(root, ignored);
}

std::string TempFolder::File(const std::string& relative) const {
  return Utf8(FromUtf8(path_ + relative).make_preferred());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(FromUtf8(path), std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(FromUtf8(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
