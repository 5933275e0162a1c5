// Build tool: turns a UTF-8 text file of the tree into the Windows-1251 text
// with CR LF line ends that the program reads, with the program's own codec.
//
//   EncodeCp1251 <input.utf8> <output>
//
// Fails, and leaves no output file behind, on a NUL, on malformed UTF-8 or on
// any character that Windows-1251 cannot hold, so that a bad character stops
// the build instead of reaching the program as '?'. Runs on the build host,
// also in the cross build.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace {

// Splits at CR LF, lone CR and lone LF; a final line break adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The byte offset of the first character that does not survive the trip to
// Windows-1251 and back, or nothing when the whole line does. 0x98 is kept by
// the codec only so that every byte decodes; the code page itself has no
// character there.
std::optional<size_t> FirstBadCharacter(std::string_view line) {
  const std::string back = text::FromCp1251(text::ToCp1251(line));
  size_t i = 0;
  while (i < line.size() && i < back.size() && line[i] == back[i]) ++i;
  if (i < line.size() || i < back.size()) {
    // Step back to the lead byte of the character that differs.
    while (i > 0 && i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) --i;
    return i;
  }
  const size_t unassigned = line.find("\xC2\x98");
  if (unassigned != std::string_view::npos) return unassigned;
  return std::nullopt;
}

std::string HexBytes(std::string_view bytes) {
  std::string out;
  char buffer[4];
  for (size_t i = 0; i < bytes.size() && i < 4; ++i) {
    std::snprintf(buffer, sizeof buffer, "%s%02X", i ? " " : "",
                  static_cast<unsigned>(static_cast<unsigned char>(bytes[i])));
    out += buffer;
  }
  return out;
}

// Builds the encoded text, or returns false with a compiler-style message.
bool Encode(const std::string& path, std::string_view utf8, std::string& out, std::string& error) {
  const std::vector<std::string_view> lines = SplitLines(utf8);
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    std::ostringstream where;
    if (const size_t nul = line.find('\0'); nul != std::string_view::npos) {
      where << path << ':' << n + 1 << ':' << nul + 1 << ": error: NUL character";
      error = where.str();
      return false;
    }
    if (const std::optional<size_t> bad = FirstBadCharacter(line)) {
      where << path << ':' << n + 1 << ':' << *bad + 1
            << ": error: not a Windows-1251 character (bytes " << HexBytes(line.substr(*bad))
            << ")";
      error = where.str();
      return false;
    }
    out += text::ToCp1251(line);
    out += "\r\n";
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: EncodeCp1251 <input.utf8> <output>\n";
    return 2;
  }
  const std::string input = argv[1];
  const std::string output = argv[2];
  // A stale output must not outlive a failed run, or the build would take it
  // as up to date.
  std::remove(output.c_str());

  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << input << ": error: cannot open\n";
    return 1;
  }
  const std::string utf8{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  std::string encoded;
  std::string error;
  if (!Encode(input, utf8, encoded, error)) {
    std::cerr << error << '\n';
    return 1;
  }

  // Written beside the target and renamed, so the output is whole or absent.
  const std::string partial = output + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(encoded.data(), static_cast<std::streamsize>(encoded.size()));
    out.close();
    if (!out) {
      std::remove(partial.c_str());
      std::cerr << output << ": error: cannot write\n";
      return 1;
    }
  }
  if (std::rename(partial.c_str(), output.c_str()) != 0) {
    std::remove(partial.c_str());
    std::cerr << output << ": error: cannot write\n";
    return 1;
  }
  return 0;
}
