#include "platform/Paths.h"

#include "platform/Text.h"

namespace platform {
namespace {

bool IsDelimiter(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/' || c == ':';
#else
  return c == '/';
#endif
}

// Lower case of the letters whose case Windows folds in the file names that
// settings databases hold (Windows-1251: Latin and Cyrillic).
wchar_t FoldCase(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c + 0x20);
  if (c >= 0x0410 && c <= 0x042F) return static_cast<wchar_t>(c + 0x20);
  if (c >= 0x0400 && c <= 0x040F) return static_cast<wchar_t>(c + 0x50);
  if (c == 0x0490) return 0x0491;
  return c;
}

}  // namespace

std::string ExtractFilePath(std::string_view path) {
  size_t end = path.size();
  while (end > 0 && !IsDelimiter(path[end - 1])) --end;
  return std::string(path.substr(0, end));
}

bool SameFileName(std::string_view a, std::string_view b) {
  const std::wstring wideA = text::Widen(a);
  const std::wstring wideB = text::Widen(b);
  if (wideA.size() != wideB.size()) return false;
  for (size_t i = 0; i < wideA.size(); ++i) {
    if (FoldCase(wideA[i]) != FoldCase(wideB[i])) return false;
  }
  return true;
}

}  // namespace platform
