#include "platform/PhaseMarks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Process.h"

namespace platform::phases {
namespace {

// Opened at the first mark and kept for the process: an open per mark would
// itself show in the figures.
std::FILE* MarkFile() {
  static std::FILE* file = [] {
    const char* path = std::getenv(kVariable);
    return path && *path ? std::fopen(path, "a") : nullptr;
  }();
  return file;
}

double previousMark = 0;

void WriteLine(const std::string& line) {
  std::FILE* file = MarkFile();
  if (!file) return;
  std::fputs(line.c_str(), file);
  std::fputc('\n', file);
  // The program may end without closing it.
  std::fflush(file);
}

std::string Milliseconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

bool Enabled() { return MarkFile() != nullptr; }

void Mark(std::string_view name) {
  if (!Enabled()) return;
  const double now = MillisecondsSinceProcessStart();
  WriteLine(Milliseconds(now) + "\t+" + Milliseconds(now - previousMark) + "\t" +
            std::string(name));
  previousMark = now;
}

Tally::Stretch::Stretch(Tally& tally)
    : tally_(tally), start_(Enabled() ? MillisecondsSinceProcessStart() : 0) {}

Tally::Stretch::~Stretch() {
  if (!Enabled()) return;
  tally_.sum_ += MillisecondsSinceProcessStart() - start_;
  ++tally_.count_;
}

void Tally::Report(std::string_view name) {
  if (Enabled()) {
    WriteLine("\t" + Milliseconds(sum_) + " in " + std::to_string(count_) + "\t" +
              std::string(name));
  }
  sum_ = 0;
  count_ = 0;
}

}  // namespace platform::phases
