#include "frames/MsdosSysPath.h"

#include <utility>

namespace frames {
namespace {

std::optional<std::string>& Replaced() {
  static std::optional<std::string> path;
  return path;
}

}  // namespace

std::string MsdosSysPath() { return Replaced().value_or(kMsdosSysPath); }

ScopedMsdosSysPath::ScopedMsdosSysPath(std::string path)
    : previous_(std::exchange(Replaced(), std::move(path))) {}

ScopedMsdosSysPath::~ScopedMsdosSysPath() { Replaced() = std::move(previous_); }

}  // namespace frames
