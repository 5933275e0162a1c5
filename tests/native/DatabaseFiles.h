#pragma once
// Settings database files for the tests: the factory copy as the program
// carries it, and small fixtures written as the program's files are.
#include <fstream>
#include <iterator>
#include <string>

#include "TempFolder.h"
#include "platform/Text.h"

namespace testsupport {

// The factory database in Windows-1251 with the LF line ends of its source,
// so that an installation has the line ends to put right.
inline std::string FactoryBytesWithLf() {
  std::ifstream in(LUMBREL_FACTORY_DB_SOURCE, std::ios::binary);
  const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return text::ToCp1251(source);
}

inline std::string WithCrLf(const std::string& lfText) {
  std::string out;
  for (const char c : lfText) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A database file from UTF-8 text with LF line ends: Windows-1251 with CR LF.
inline void WriteDatabase(const std::string& path, const std::string& utf8Text) {
  WriteBytes(path, WithCrLf(text::ToCp1251(utf8Text)));
}

}  // namespace testsupport
