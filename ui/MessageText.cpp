#include "ui/MessageText.h"

#include <vector>

namespace ui {
namespace {

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The pieces of `run` that each end after a path delimiter, the last one
// ending where the run does.
std::vector<std::string_view> PathPieces(std::string_view run) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (run[i] == '\\' || run[i] == '/') {
      pieces.push_back(run.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < run.size()) pieces.push_back(run.substr(start));
  return pieces;
}

// Breaks `run`, one line at a time, into `out`.
void BreakRun(std::string_view run, int maxWidth,
              const std::function<int(std::string_view)>& widthOf, std::string& out) {
  std::string line;
  const auto flush = [&] {
    if (line.empty()) return;
    out += line;
    out += '\n';
    line.clear();
  };
  for (std::string_view piece : PathPieces(run)) {
    if (widthOf(line + std::string(piece)) <= maxWidth) {
      line += piece;
      continue;
    }
    flush();
    // A piece too wide alone goes between characters, at least one a line.
    while (widthOf(piece) > maxWidth) {
      std::size_t cut = 0;
      for (std::size_t next = 1; next <= piece.size(); ++next) {
        if (next < piece.size() && !StartsCharacter(piece[next])) continue;
        if (cut > 0 && widthOf(piece.substr(0, next)) > maxWidth) break;
        cut = next;
      }
      out += piece.substr(0, cut);
      out += '\n';
      piece.remove_prefix(cut);
    }
    line = std::string(piece);
  }
  out += line;
}

}  // namespace

std::string BreakLongRuns(std::string_view text, int maxWidth,
                          const std::function<int(std::string_view)>& widthOf) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(" \t\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view run = text.substr(start, end - start);
    if (run.empty() || widthOf(run) <= maxWidth) {
      out += run;
    } else {
      BreakRun(run, maxWidth, widthOf, out);
    }
    if (end < text.size()) out += text[end];
    start = end + 1;
  }
  return out;
}

}  // namespace ui
