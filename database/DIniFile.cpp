#include "database/DIniFile.h"

#include <exception>
#include <optional>

#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace database {
namespace {

// Below these sizes a scan is cheaper than building an index.
constexpr size_t kIndexedSections = 8;
constexpr size_t kIndexedLines = 16;

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasHighBytes(std::string_view s) {
  for (const char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

bool IsHeader(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The key of a key line, or nothing for any other line.
std::optional<std::string_view> KeyOf(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return line.substr(0, equals);
}

int DigitValue(char c, int base) {
  int value = 99;
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  return value < base ? value : -1;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16, i += 1;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16, i += 2;
  }
  if (i == text.size()) return std::nullopt;
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    if (value > limit) return std::nullopt;
  }
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

namespace {

void AppendEncoded(std::string& out, std::string_view line) {
  if (HasHighBytes(line)) {
    out += text::ToCp1251(line);
  } else {
    out += line;
  }
}

}  // namespace

size_t FoldedHash::operator()(std::string_view s) const noexcept {
  size_t hash = 14695981039346656037ull & static_cast<size_t>(-1);
  for (const char c : s)
    hash = (hash ^ static_cast<unsigned char>(UpperAscii(c))) * 1099511628211ull;
  return hash;
}

bool FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return text::SameTextAscii(a, b);
}

TDSection& TDSectionList::Add(std::string name) {
  sections_.push_back(std::make_unique<TDSection>(std::move(name)));
  return *sections_.back();
}

void TDSectionList::Delete(size_t index) {
  sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(index));
}

TDIniFile::TDIniFile(std::string fileName)
    : fileName_(std::move(fileName)), uncaughtAtConstruction_(std::uncaught_exceptions()) {
  if (platform::FileExists(fileName_)) Load(platform::ReadWholeFile(fileName_));
}

TDIniFile::~TDIniFile() noexcept(false) {
  if (!modified_) return;
  if (std::uncaught_exceptions() > uncaughtAtConstruction_) {
    // Unwinding already: a second exception would end the program, so a
    // failed write-back goes unreported here.
    try {
      UpdateFile();
    } catch (const platform::Exception&) {
    }
    return;
  }
  UpdateFile();
}

void TDIniFile::Load(std::string_view bytes) {
  // The text ends at a zero byte, as it always did; the rest is remembered
  // so that a write-back cannot drop it unseen.
  const size_t zero = bytes.find('\0');
  if (zero != std::string_view::npos) {
    zeroByteAt_ = zero;
    damagedBytes_ = std::string(bytes);
    bytes = bytes.substr(0, zero);
  }
  TDSection* section = nullptr;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    std::string_view line = bytes.substr(start, end - start);
    start = end;
    if (start < bytes.size()) {
      start +=
          (bytes[start] == '\r' && start + 1 < bytes.size() && bytes[start + 1] == '\n') ? 2 : 1;
    }
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    std::string decoded = HasHighBytes(line) ? text::FromCp1251(line) : std::string(line);
    if (IsHeader(decoded)) {
      section = &sections_.Add(decoded.substr(1, decoded.size() - 2));
    } else if (section) {
      section->Lines.push_back(std::move(decoded));
    } else {
      leadingLines_.push_back(std::move(decoded));
    }
  }
}

TDSection* TDIniFile::FindSection(std::string_view name) const {
  if (sections_.Count() <= kIndexedSections) {
    for (size_t i = 0; i < sections_.Count(); ++i) {
      if (text::SameTextAscii(sections_[i].Name, name))
        return const_cast<TDSection*>(&sections_[i]);
    }
    return nullptr;
  }
  if (!sectionIndexValid_) {
    sectionIndex_.clear();
    sectionIndex_.reserve(sections_.Count());
    for (size_t i = 0; i < sections_.Count(); ++i) {
      // emplace keeps the first of duplicate names.
      sectionIndex_.emplace(sections_[i].Name, const_cast<TDSection*>(&sections_[i]));
    }
    sectionIndexValid_ = true;
  }
  const auto found = sectionIndex_.find(name);
  return found == sectionIndex_.end() ? nullptr : found->second;
}

std::ptrdiff_t TDIniFile::FindKey(TDSection& section, std::string_view key) const {
  const std::vector<std::string>& lines = section.Lines;
  if (lines.size() <= kIndexedLines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto lineKey = KeyOf(lines[i]);
      if (lineKey && text::SameTextAscii(*lineKey, key)) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  }
  if (!section.keyIndexValid_) {
    section.keyIndex_.clear();
    section.keyIndex_.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      // emplace keeps the first of duplicate keys.
      if (const auto lineKey = KeyOf(lines[i])) {
        section.keyIndex_.emplace(std::string(*lineKey), lines.size() - 1 - i);
      }
    }
    section.keyIndexValid_ = true;
  }
  const auto found = section.keyIndex_.find(key);
  if (found == section.keyIndex_.end()) return -1;
  return static_cast<std::ptrdiff_t>(lines.size() - 1 - found->second);
}

std::string TDIniFile::ReadString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
  TDSection* found = FindSection(section);
  if (!found) return std::string(defaultValue);
  const std::ptrdiff_t line = FindKey(*found, key);
  if (line < 0) return std::string(defaultValue);
  const std::string& text = found->Lines[static_cast<size_t>(line)];
  return text.substr(text.find('=') + 1);
}

void TDIniFile::WriteString(std::string_view section, std::string_view key,
                            std::string_view value) {
  modified_ = true;
  std::string newLine;
  newLine.reserve(key.size() + 1 + value.size());
  newLine.append(key).append("=").append(value);

  TDSection* found = FindSection(section);
  if (!found) {
    TDSection& added = sections_.Add(std::string(section));
    added.Lines.push_back(std::move(newLine));
    added.Lines.emplace_back();
    if (sectionIndexValid_) sectionIndex_.emplace(added.Name, &added);
    return;
  }
  const std::ptrdiff_t line = FindKey(*found, key);
  if (line < 0) {
    found->Lines.insert(found->Lines.begin(), std::move(newLine));
    if (found->keyIndexValid_) found->keyIndex_.emplace(std::string(key), found->Lines.size() - 1);
    return;
  }
  // The same key in the same place: the index stays as it is.
  found->Lines[static_cast<size_t>(line)] = std::move(newLine);
}

std::int32_t TDIniFile::ReadInteger(std::string_view section, std::string_view key,
                                    std::int32_t defaultValue) const {
  TDSection* found = FindSection(section);
  if (!found) return defaultValue;
  const std::ptrdiff_t line = FindKey(*found, key);
  if (line < 0) return defaultValue;
  const std::string_view text = found->Lines[static_cast<size_t>(line)];
  return ParseInteger(text.substr(text.find('=') + 1)).value_or(defaultValue);
}

void TDIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

bool TDIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TDIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteInteger(section, key, value ? 1 : 0);
}

void TDIniFile::ReadSections(std::vector<std::string>& list) const {
  list.clear();
  list.reserve(sections_.Count());
  for (size_t i = 0; i < sections_.Count(); ++i) list.push_back(sections_[i].Name);
}

void TDIniFile::EraseSection(std::string_view section) {
  const TDSection* found = FindSection(section);
  if (!found) return;
  for (size_t i = 0; i < sections_.Count(); ++i) {
    if (&sections_[i] == found) {
      sections_.Delete(i);
      break;
    }
  }
  sectionIndexValid_ = false;
  modified_ = true;
}

void TDIniFile::DeleteKey(std::string_view section, std::string_view key) {
  TDSection* found = FindSection(section);
  if (!found) return;
  modified_ = true;
  const std::ptrdiff_t line = FindKey(*found, key);
  if (line < 0) return;
  found->Lines.erase(found->Lines.begin() + line);
  found->keyIndexValid_ = false;
}

void TDIniFile::UpdateFile() {
  size_t size = 0;
  for (const std::string& line : leadingLines_) size += line.size() + 2;
  for (size_t i = 0; i < sections_.Count(); ++i) {
    size += sections_[i].Name.size() + 4;
    for (const std::string& line : sections_[i].Lines) size += line.size() + 2;
  }
  std::string out;
  out.reserve(size);
  for (const std::string& line : leadingLines_) {
    AppendEncoded(out, line);
    out += "\r\n";
  }
  for (size_t i = 0; i < sections_.Count(); ++i) {
    out += '[';
    AppendEncoded(out, sections_[i].Name);
    out += "]\r\n";
    for (const std::string& line : sections_[i].Lines) {
      AppendEncoded(out, line);
      out += "\r\n";
    }
  }
  if (!damagedBytes_.empty()) KeepDamagedCopy();
  platform::WriteFileAtomically(fileName_, out);
  modified_ = false;
}

std::string TDIniFile::DamagedCopyName(std::string_view fileName, int attempt) {
  const std::string name(fileName);
  return attempt <= 1 ? name + ".damaged" : name + "." + std::to_string(attempt) + ".damaged";
}

// The first name free or already holding these very bytes: an older copy of
// another damage is not written over. A copy that cannot be written throws,
// and the file itself is then left as it is.
void TDIniFile::KeepDamagedCopy() {
  constexpr int kAttempts = 100;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    const std::string copy = DamagedCopyName(fileName_, attempt);
    if (platform::FileExists(copy)) {
      if (platform::ReadWholeFile(copy) != damagedBytes_) continue;
    } else {
      platform::WriteFileAtomically(copy, damagedBytes_);
    }
    damagedBytes_.clear();
    return;
  }
  throw platform::FileCreateError(DamagedCopyName(fileName_));
}

void Release(std::unique_ptr<TDIniFile>& document) {
  std::unique_ptr<TDIniFile> released = std::move(document);
  if (!released || !released->Modified()) return;
  try {
    released->UpdateFile();
  } catch (...) {
    released->SetModified(false);  // the changes go with the document, as on any release
    throw;
  }
}

}  // namespace database
