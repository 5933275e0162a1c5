#include "core/JournalLine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace core {
namespace {

using platform::Change;
using platform::ChangeKind;
using platform::RegistryTree;
using platform::RegistryValue;

// The first field of a record line. A "J1" line, of the files before the
// registry view was kept, has one field less: its change was made in the
// native view, and its shown states stand for value and contents changes only.
constexpr std::string_view kRecordTag = "J2";
constexpr std::string_view kFirstRecordTag = "J1";
constexpr std::size_t kRecordFields = 21;
constexpr std::string_view kUndoneTag = "U";

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2) return std::nullopt;
  std::string out(hex.size() / 2, '\0');
  const char* digits = hex.data();
  for (char& byte : out) {
    const int high = HexDigit(*digits++);
    const int low = HexDigit(*digits++);
    if (high < 0 || low < 0) return std::nullopt;
    byte = static_cast<char>(high * 16 + low);
  }
  return out;
}

std::string_view AsText(const std::vector<std::uint8_t>& data) {
  return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// Separators and control characters as %XX, so that a field holds no tab or
// line break and a list item no '|' or ':'.
bool NeedsEscape(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || c == '%' || c == '|' || c == ':';
}

// Runs of plain characters are copied whole: a removed key's values make
// fields of megabytes.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (auto plain = text.begin(); plain != text.end();) {
    const auto special = std::find_if(plain, text.end(), NeedsEscape);
    out.append(plain, special);
    if (special == text.end()) break;
    const auto byte = static_cast<unsigned char>(*special);
    out.push_back('%');
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 0xF]);
    plain = special + 1;
  }
  return out;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (;;) {
    const size_t escape = text.find('%');
    out.append(text.substr(0, escape));
    if (escape == std::string_view::npos) return out;
    if (escape + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[escape + 1]);
    const int low = HexDigit(text[escape + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    text.remove_prefix(escape + 3);
  }
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

std::optional<std::uint64_t> Number(std::string_view text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::vector<std::uint8_t> TextData(std::string_view utf8) {
  std::vector<std::uint8_t> data;
  for (const wchar_t unit : text::Widen(utf8)) {
    data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    data.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
  }
  data.push_back(0);
  data.push_back(0);
  return data;
}

// "-" absent; "s" and "e" a clean string or expandable string as UTF-8;
// "d" an integer; otherwise "h", the type, ":" and the bytes in hex.
std::string ValueCode(const std::optional<RegistryValue>& value) {
  if (!value) return "-";
  if (value->type == platform::registry_type::String ||
      value->type == platform::registry_type::ExpandString) {
    if (auto text = CleanText(*value)) {
      return (value->type == platform::registry_type::String ? "s" : "e") + *text;
    }
  }
  if (value->type == platform::registry_type::Integer && value->data.size() == 4) {
    const std::uint32_t bits = value->data[0] | (value->data[1] << 8) | (value->data[2] << 16) |
                               (static_cast<std::uint32_t>(value->data[3]) << 24);
    return "d" + std::to_string(bits);
  }
  return "h" + std::to_string(value->type) + ":" + UpperHex(AsText(value->data));
}

std::optional<std::optional<RegistryValue>> ParseValueCode(std::string_view code) {
  if (code == "-") return std::optional<RegistryValue>();
  if (code.empty()) return std::nullopt;
  const char tag = code.front();
  code.remove_prefix(1);
  RegistryValue value;
  if (tag == 's' || tag == 'e') {
    value.type =
        tag == 's' ? platform::registry_type::String : platform::registry_type::ExpandString;
    value.data = TextData(code);
    return std::optional<RegistryValue>(value);
  }
  if (tag == 'd') {
    const auto number = Number(code);
    if (!number || *number > 0xFFFFFFFFu) return std::nullopt;
    value.type = platform::registry_type::Integer;
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<std::uint8_t>(*number >> (8 * i)));
    return std::optional<RegistryValue>(value);
  }
  if (tag != 'h') return std::nullopt;
  const size_t colon = code.find(':');
  const auto type = Number(code.substr(0, colon));
  if (colon == std::string_view::npos || !type) return std::nullopt;
  const auto bytes = FromHex(code.substr(colon + 1));
  if (!bytes) return std::nullopt;
  value.type = static_cast<std::uint32_t>(*type);
  value.data.assign(bytes->begin(), bytes->end());
  return std::optional<RegistryValue>(value);
}

// The keys and values of a tree, parents first: "K" and the key's path below
// the tree's, or "V", that path, ":", the name, ":" and the value's code.
void TreeItems(const RegistryTree& tree, const std::string& path, std::vector<std::string>& items) {
  for (const auto& [name, value] : tree.values) {
    items.push_back("V" + Escape(path) + ":" + Escape(name) + ":" + Escape(ValueCode(value)));
  }
  for (const auto& [name, key] : tree.keys) {
    const std::string childPath = path.empty() ? name : path + "\\" + name;
    items.push_back("K" + Escape(childPath));
    TreeItems(key, childPath, items);
  }
}

std::string TreeCode(const std::optional<RegistryTree>& tree) {
  if (!tree) return "-";
  std::vector<std::string> items;
  TreeItems(*tree, "", items);
  std::string code = "t";
  for (size_t i = 0; i < items.size(); ++i) code += (i ? "|" : "") + items[i];
  return code;
}

RegistryTree* KeyAt(RegistryTree& tree, std::string_view path) {
  RegistryTree* key = &tree;
  if (path.empty()) return key;
  for (const std::string_view part : Split(path, '\\')) {
    RegistryTree* found = nullptr;
    for (auto& [name, child] : key->keys) {
      if (name == part) found = &child;
    }
    if (!found) {
      key->keys.emplace_back(std::string(part), RegistryTree());
      found = &key->keys.back().second;
    }
    key = found;
  }
  return key;
}

std::optional<std::optional<RegistryTree>> ParseTreeCode(std::string_view code) {
  if (code == "-") return std::optional<RegistryTree>();
  if (code.empty() || code.front() != 't') return std::nullopt;
  code.remove_prefix(1);
  RegistryTree tree;
  if (code.empty()) return std::optional<RegistryTree>(tree);
  for (const std::string_view item : Split(code, '|')) {
    if (item.empty()) return std::nullopt;
    const auto parts = Split(item.substr(1), ':');
    if (item.front() == 'K' && parts.size() == 1) {
      const auto path = Unescape(parts[0]);
      if (!path) return std::nullopt;
      KeyAt(tree, *path);
    } else if (item.front() == 'V' && parts.size() == 3) {
      const auto path = Unescape(parts[0]);
      const auto name = Unescape(parts[1]);
      const auto valueCode = Unescape(parts[2]);
      if (!path || !name || !valueCode) return std::nullopt;
      const auto value = ParseValueCode(*valueCode);
      if (!value || !*value) return std::nullopt;
      KeyAt(tree, *path)->values.emplace_back(*name, std::move(**value));
    } else {
      return std::nullopt;
    }
  }
  return std::optional<RegistryTree>(tree);
}

// "-" no file; "?" not kept; "b" and the bytes in hex.
std::string ContentsCode(const Change& change) {
  if (!change.oldContentsKept) return "?";
  if (!change.oldContents) return "-";
  return "b" + UpperHex(*change.oldContents);
}

bool ParseContentsCode(std::string_view code, Change& change) {
  if (code == "?") {
    change.oldContentsKept = false;
    change.oldContents.emplace();
    return true;
  }
  if (code == "-") return true;
  if (code.empty() || code.front() != 'b') return false;
  auto bytes = FromHex(code.substr(1));
  if (!bytes) return false;
  change.oldContents = std::move(*bytes);
  return true;
}

constexpr std::string_view kKindLetters = "vcrwampd";

char KindLetter(ChangeKind kind) { return kKindLetters[static_cast<size_t>(kind)]; }

std::optional<ChangeKind> KindOf(std::string_view letter) {
  const size_t found = letter.size() == 1 ? kKindLetters.find(letter.front()) : std::string::npos;
  if (found == std::string_view::npos) return std::nullopt;
  return static_cast<ChangeKind>(found);
}

std::string OldCode(const Change& change) {
  switch (change.kind) {
    case ChangeKind::RegistryValue:
      return ValueCode(change.oldValue);
    case ChangeKind::RegistryKeyRemoved:
      return TreeCode(change.oldTree);
    case ChangeKind::FileContents:
    case ChangeKind::FileRemoved:
      return ContentsCode(change);
    default:
      return "-";
  }
}

std::string NewCode(const Change& change) {
  switch (change.kind) {
    case ChangeKind::RegistryValue:
      return ValueCode(change.newValue);
    case ChangeKind::FileContents:
      return std::to_string(change.newSize) + ":" + std::to_string(change.newDigest);
    default:
      return "-";
  }
}

bool ParseCodes(std::string_view old, std::string_view now, Change& change) {
  switch (change.kind) {
    case ChangeKind::RegistryValue: {
      auto before = ParseValueCode(old);
      auto after = ParseValueCode(now);
      if (!before || !after) return false;
      change.oldValue = std::move(*before);
      change.newValue = std::move(*after);
      return true;
    }
    case ChangeKind::RegistryKeyRemoved: {
      auto tree = ParseTreeCode(old);
      if (!tree) return false;
      change.oldTree = std::move(*tree);
      return true;
    }
    case ChangeKind::FileContents: {
      const auto parts = Split(now, ':');
      if (parts.size() != 2) return false;
      const auto size = Number(parts[0]);
      const auto digest = Number(parts[1]);
      if (!size || !digest) return false;
      change.newSize = *size;
      change.newDigest = *digest;
      return ParseContentsCode(old, change);
    }
    case ChangeKind::FileRemoved:
      return ParseContentsCode(old, change);
    default:
      return true;
  }
}

// The CRC-32 of a line's fields, each followed by a tab, as the line ends with it.
std::string CrcText(std::string_view fields) {
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(Crc32(fields)));
  return crc;
}

std::string WithCrc(const std::string& fields) { return fields + CrcText(fields); }

// The fields of a line whose CRC is right, without the tab before the CRC.
std::optional<std::string_view> Checked(std::string_view line) {
  const size_t lastTab = line.rfind('\t');
  if (lastTab == std::string_view::npos) return std::nullopt;
  if (line.substr(lastTab + 1) != CrcText(line.substr(0, lastTab + 1))) return std::nullopt;
  return line.substr(0, lastTab);
}

}  // namespace

std::string UpperHex(std::string_view bytes) {
  // Filled in place: a removed key's values make lines of megabytes.
  std::string out(bytes.size() * 2, '\0');
  char* digit = out.data();
  for (const char byte : bytes) {
    *digit++ = kHexDigits[(static_cast<unsigned char>(byte) >> 4) & 0xF];
    *digit++ = kHexDigits[static_cast<unsigned char>(byte) & 0xF];
  }
  return out;
}

bool ShowsOwnStates(ChangeKind kind) {
  return kind == ChangeKind::RegistryValue || kind == ChangeKind::FileContents;
}

// A string value whose bytes are its text and one closing NUL, exactly.
std::optional<std::string> CleanText(const RegistryValue& value) {
  const auto& data = value.data;
  if (data.size() < 2 || data.size() % 2 || data[data.size() - 1] || data[data.size() - 2]) {
    return std::nullopt;
  }
  std::wstring wide;
  for (size_t i = 0; i + 2 < data.size(); i += 2) {
    const auto unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) return std::nullopt;
    wide.push_back(unit);
  }
  std::string narrow = text::Narrow(wide);
  if (text::Widen(narrow) != wide) return std::nullopt;
  return narrow;
}

bool JournalRecord::ChangesNothing() const {
  switch (change.kind) {
    case ChangeKind::RegistryValue:
      return change.oldValue == change.newValue;
    case ChangeKind::FileAttributes:
      return change.oldAttributes == change.newAttributes;
    case ChangeKind::FileContents:
      return change.oldContentsKept && change.oldContents &&
             change.oldContents->size() == change.newSize &&
             platform::ContentsDigest(*change.oldContents) == change.newDigest;
    default:
      return false;
  }
}

std::string JournalLine(const JournalRecord& record) {
  const Change& change = record.change;
  const std::string fields[kRecordFields - 1] = {std::string(kRecordTag),
                                                 std::to_string(record.id),
                                                 std::to_string(record.session),
                                                 std::to_string(record.action),
                                                 record.time,
                                                 std::string(1, KindLetter(change.kind)),
                                                 record.context.frame,
                                                 record.context.setting,
                                                 record.context.shownOld,
                                                 record.context.shownNew,
                                                 std::to_string(record.undoes),
                                                 std::to_string(static_cast<int>(change.root)),
                                                 change.path,
                                                 change.name,
                                                 change.target,
                                                 OldCode(change),
                                                 NewCode(change),
                                                 std::to_string(change.oldAttributes.Bits()),
                                                 std::to_string(change.newAttributes.Bits()),
                                                 std::to_string(static_cast<int>(change.view))};
  std::string line;
  for (const std::string& field : fields) line += Escape(field) + "\t";
  return WithCrc(line);
}

std::optional<JournalRecord> ParseJournalLine(std::string_view line) {
  const auto checked = Checked(line);
  if (!checked) return std::nullopt;
  const auto raw = Split(*checked, '\t');
  const bool first = !raw.empty() && raw[0] == kFirstRecordTag;
  if (raw.size() != kRecordFields - (first ? 2 : 1)) return std::nullopt;
  std::vector<std::string> fields;
  for (const std::string_view field : raw) {
    auto text = Unescape(field);
    if (!text) return std::nullopt;
    fields.push_back(std::move(*text));
  }
  if (!first && fields[0] != kRecordTag) return std::nullopt;
  const auto view = first ? std::optional<std::uint64_t>(0) : Number(fields[19]);
  if (!view || *view > 1) return std::nullopt;
  JournalRecord record;
  const auto id = Number(fields[1]);
  const auto session = Number(fields[2]);
  const auto action = Number(fields[3]);
  const auto kind = KindOf(fields[5]);
  const auto undoes = Number(fields[10]);
  const auto root = Number(fields[11]);
  const auto oldBits = Number(fields[17]);
  const auto newBits = Number(fields[18]);
  if (!id || !session || !action || !kind || !undoes || !root || *root > 5 || !oldBits ||
      !newBits) {
    return std::nullopt;
  }
  record.id = *id;
  record.session = *session;
  record.action = *action;
  record.time = fields[4];
  record.context = {fields[6], fields[7], fields[8], fields[9]};
  record.undoes = *undoes;
  Change& change = record.change;
  change.kind = *kind;
  change.root = static_cast<platform::RegistryRoot>(*root);
  change.path = fields[12];
  change.name = fields[13];
  change.target = fields[14];
  change.oldAttributes = platform::FileAttributes(static_cast<unsigned>(*oldBits));
  change.newAttributes = platform::FileAttributes(static_cast<unsigned>(*newBits));
  change.view = static_cast<platform::RegistryView>(*view);
  if (!ParseCodes(fields[15], fields[16], change)) return std::nullopt;
  if (first && !ShowsOwnStates(change.kind)) record.context.shownOld = record.context.shownNew = "";
  return record;
}
std::string UndoneLine(std::uint64_t id) {
  return WithCrc(std::string(kUndoneTag) + "\t" + std::to_string(id) + "\t");
}

std::optional<std::uint64_t> ParseUndoneLine(std::string_view line) {
  if (line.substr(0, kUndoneTag.size() + 1) != std::string(kUndoneTag) + "\t") {
    return std::nullopt;
  }
  const auto checked = Checked(line);
  if (!checked) return std::nullopt;
  return Number(checked->substr(kUndoneTag.size() + 1));
}

}  // namespace core
