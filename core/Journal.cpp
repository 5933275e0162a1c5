#include "core/Journal.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <future>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace app {
namespace {

using platform::Change;
using platform::ChangeKind;
using platform::RegistryTree;
using platform::RegistryValue;

// The first field of a record line, and the whole of the line that says the
// write before it was not made. A "J1" line, of the files before the registry
// view was kept, has one field less: its change was made in the native view,
// and its shown states stand for value and contents changes only.
constexpr std::string_view kRecordTag = "J2";
constexpr std::string_view kFirstRecordTag = "J1";
constexpr std::string_view kWithdrawnTag = "X";
constexpr std::size_t kRecordFields = 21;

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

std::string Hex(std::string_view bytes) {
  // Filled in place: a removed key's values make lines of megabytes.
  std::string out(bytes.size() * 2, '\0');
  char* digit = out.data();
  for (const char byte : bytes) {
    *digit++ = kHexDigits[(static_cast<unsigned char>(byte) >> 4) & 0xF];
    *digit++ = kHexDigits[static_cast<unsigned char>(byte) & 0xF];
  }
  return out;
}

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
  return "h" + std::to_string(value->type) + ":" + Hex(AsText(value->data));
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
  return "b" + Hex(*change.oldContents);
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

// What a control showed stands for the value or contents it wrote; for a
// key or a file's attributes only a frame that names its change knows it.
bool ShowsOwnStates(ChangeKind kind) {
  return kind == ChangeKind::RegistryValue || kind == ChangeKind::FileContents;
}

// Set while a frame names the changes it makes.
std::optional<JournalContext> namedChange;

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

std::string NowText() {
  const platform::LocalDateTime now = platform::LocalNow();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return text;
}

// The same place: the writes of one event there merge into one record.
bool SamePlace(const Change& a, const Change& b) {
  if (a.kind != b.kind || a.root != b.root || a.view != b.view ||
      !text::SameTextAscii(a.path, b.path)) {
    return false;
  }
  switch (a.kind) {
    case ChangeKind::RegistryValue:
      return text::SameTextAscii(a.name, b.name);
    case ChangeKind::FileContents:
    case ChangeKind::FileAttributes:
      return true;
    default:
      return false;
  }
}

// The same for any two changes that SamePlace joins.
std::string PlaceKey(const Change& change) {
  std::string key(1, KindLetter(change.kind));
  key += std::to_string(static_cast<int>(change.root)) + "\t" + text::UpperAscii(change.path);
  if (change.kind == ChangeKind::RegistryValue) key += "\t" + text::UpperAscii(change.name);
  return key;
}

// The run and first id of a session, from the last whole record line of the
// file's end: ids and runs only grow down the file.
struct SessionStart {
  std::uint64_t session = 1;
  std::uint64_t nextId = 1;
  bool needsLineBreak = false;
  bool found = false;
};

SessionStart StartAfter(std::string_view bytes, bool fromWithin) {
  SessionStart start;
  start.needsLineBreak = !bytes.empty() && bytes.back() != '\n';
  // A last line without its line break was cut short.
  const size_t lastBreak = bytes.rfind('\n');
  if (lastBreak == std::string_view::npos) return start;
  std::string_view rest = bytes.substr(0, lastBreak);
  for (;;) {
    const size_t before = rest.rfind('\n');
    // Read from within the file, the first line is only the end of one.
    if (before == std::string_view::npos && fromWithin) return start;
    std::string_view line = before == std::string_view::npos ? rest : rest.substr(before + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto record = ParseJournalLine(line)) {
      start.session = record->session + 1;
      start.nextId = record->id + 1;
      start.found = true;
      return start;
    }
    if (before == std::string_view::npos) return start;
    rest = rest.substr(0, before);
  }
}

void TakeNewState(Change& merged, const Change& later) {
  merged.newValue = later.newValue;
  merged.newSize = later.newSize;
  merged.newDigest = later.newDigest;
  merged.newAttributes = later.newAttributes;
}

std::string TypeName(std::uint32_t type) {
  switch (type) {
    case platform::registry_type::String:
      return "REG_SZ";
    case platform::registry_type::ExpandString:
      return "REG_EXPAND_SZ";
    case platform::registry_type::Binary:
      return "REG_BINARY";
    case platform::registry_type::Integer:
      return "REG_DWORD";
    case platform::registry_type::MultiString:
      return "REG_MULTI_SZ";
    default:
      return "тип " + std::to_string(type);
  }
}

std::string ShownAttributes(platform::FileAttributes attributes) {
  using platform::FileAttributes;
  std::string shown;
  if (attributes.Has(FileAttributes::ReadOnly)) shown += "R";
  if (attributes.Has(FileAttributes::Hidden)) shown += "H";
  if (attributes.Has(FileAttributes::System)) shown += "S";
  if (attributes.Has(FileAttributes::Archive)) shown += "A";
  return shown.empty() ? "нет атрибутов" : shown;
}

}  // namespace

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
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(Crc32(line)));
  return line + crc;
}

std::optional<JournalRecord> ParseJournalLine(std::string_view line) {
  const size_t lastTab = line.rfind('\t');
  if (lastTab == std::string_view::npos) return std::nullopt;
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(Crc32(line.substr(0, lastTab + 1))));
  if (line.substr(lastTab + 1) != crc) return std::nullopt;
  const auto raw = Split(line.substr(0, lastTab), '\t');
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

struct TJournal::Reading {
  std::atomic<bool> cancel{false};
  std::promise<SessionStart> start;
  std::future<SessionStart> started = start.get_future();
  struct Result {
    // Null when the file could not be read.
    std::unique_ptr<TJournal> journal;
    // It holds older lines than those read, which go.
    bool shortened = false;
  };
  std::promise<Result> done;
  std::future<Result> result = done.get_future();
  std::thread thread;

  ~Reading() {
    // Closed while it reads: it stops at the next line.
    cancel = true;
    if (thread.joinable()) thread.join();
  }
};

TJournal::TJournal(std::string fileName) : fileName_(std::move(fileName)) {}

TJournal::~TJournal() = default;

void TJournal::Flush() {
  if (file_) file_->Flush();
}

void TJournal::StartReading() {
  if (reading_ || loaded_) return;
  // Opened first, so that the reading ends where this session's lines begin.
  file_ = std::make_unique<platform::AppendFile>(fileName_);
  const std::uint64_t end = file_->Open() ? file_->End() : UINT64_MAX;
  reading_ = std::make_unique<Reading>();
  try {
    reading_->thread =
        std::thread(&TJournal::ReadFile, fileName_, end, Ignores, std::ref(*reading_));
  } catch (const std::system_error&) {
    // No thread to be had: the file is read here.
    ReadFile(fileName_, end, Ignores, *reading_);
  }
}

void TJournal::ReadInBackground() {
  StartReading();
  TakeInIfRead();
}

void TJournal::LoadOnce() const {
  if (loaded_) return;
  // A journal is never made const: loading on first use is its own business.
  auto& self = const_cast<TJournal&>(*this);
  self.StartReading();
  if (self.loaded_) return;
  Reading::Result result = self.reading_->result.get();
  self.TakeIn(std::move(result.journal), result.shortened);
}

void TJournal::TakeInIfRead() {
  if (loaded_ || !reading_ ||
      reading_->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return;
  }
  Reading::Result result = reading_->result.get();
  TakeIn(std::move(result.journal), result.shortened);
}

void TJournal::KnowSession() {
  if (sessionKnown_) return;
  StartReading();
  const SessionStart start = reading_->started.get();
  session_ = start.session;
  nextId_ = std::max(nextId_, start.nextId);
  needsLineBreak_ = start.needsLineBreak;
  sessionKnown_ = true;
}

void TJournal::ReadFile(const std::string& fileName, std::uint64_t end,
                        const std::function<bool(const platform::Change&)>& ignores,
                        Reading& reading) noexcept {
  bool started = false;
  try {
    platform::FilePart part;
    bool readable = true;
    const auto read = [&](std::uint64_t length) {
      try {
        part = platform::FileExists(fileName) ? platform::ReadFileTail(fileName, end, length)
                                              : platform::FilePart{};
      } catch (const platform::FileOpenError&) {
        // An unreadable journal costs its old records, not the changes to come.
        readable = false;
        part = {};
      }
    };
    // A change made meanwhile waits for the run and id of the file's last
    // record: those come first, from its end, most often a few lines.
    read(64 * 1024);
    SessionStart start = StartAfter(part.bytes, part.offset > 0);
    if (start.found || part.offset == 0) {
      reading.start.set_value(start);
      started = true;
    }
    // Only the newest kKeptBytes are ever kept: the rest is not read.
    if (part.offset > 0) read(kKeptBytes);
    if (!started) {
      start = StartAfter(part.bytes, part.offset > 0);
      if (!start.found && part.offset > 0) {
        read(UINT64_MAX);
        start = StartAfter(part.bytes, false);
      }
      reading.start.set_value(start);
      started = true;
    }
    const auto parse = [&] {
      auto journal = std::make_unique<TJournal>(fileName);
      journal->Ignores = ignores;
      std::string_view bytes = part.bytes;
      // Read from within the file, the first line is only the end of one.
      if (part.offset > 0) {
        const size_t lineBreak = bytes.find('\n');
        bytes.remove_prefix(lineBreak == std::string_view::npos ? bytes.size() : lineBreak + 1);
      }
      journal->Load(bytes, reading.cancel);
      journal->rewritable_ = readable;
      return journal;
    };
    auto journal = parse();
    bool shortened = part.offset > 0;
    // One event larger than what was read: it is kept whole.
    if (shortened && !journal->DropFirstEvent() && !reading.cancel) {
      read(UINT64_MAX);
      journal = parse();
      shortened = false;
    }
    if (journal->lines_.size() > kKeptLines || journal->lineBytes_ > kKeptBytes) {
      const std::size_t first = journal->FirstKept();
      journal->DropLinesBefore(first);
      shortened = shortened || first > 0;
    }
    reading.done.set_value(Reading::Result{std::move(journal), shortened});
  } catch (...) {
    // Out of memory, most likely: the old records are not to be had.
    try {
      if (!started) reading.start.set_value(SessionStart{});
      reading.done.set_value(Reading::Result{});
    } catch (...) {
      // Both were told already.
    }
  }
}

void TJournal::Load(std::string_view contents, const std::atomic<bool>& cancel) {
  needsLineBreak_ = !contents.empty() && contents.back() != '\n';
  std::uint64_t lastSession = 0;
  std::string_view rest = contents;
  while (!rest.empty() && !cancel) {
    const size_t end = rest.find('\n');
    // A last line without its line break was cut short.
    if (end == std::string_view::npos) break;
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == kWithdrawnTag) {
      if (pending_) {
        Withdraw();
        AddLine(lines_.back().session, lines_.back().action, 0, std::string(line));
      }
      continue;
    }
    auto record = ParseJournalLine(line);
    if (!record) continue;
    Commit();
    lastSession = std::max(lastSession, record->session);
    nextId_ = std::max(nextId_, record->id + 1);
    // What is left out now stays out of an older file too, with the line
    // that withdraws it.
    if (Ignores && Ignores(record->change)) continue;
    AddLine(record->session, record->action, record->id, std::string(line));
    Apply(std::move(*record));
  }
  Commit();
  session_ = lastSession + 1;
}

std::deque<JournalRecord> TJournal::ReadRecords(
    const std::string& fileName, const std::function<bool(const platform::Change&)>& ignores) {
  TJournal journal(fileName);
  journal.loaded_ = true;
  journal.Ignores = ignores;
  const std::atomic<bool> never{false};
  if (platform::FileExists(fileName)) journal.Load(platform::ReadWholeFile(fileName), never);
  return std::move(journal.records_);
}

bool TJournal::DropFirstEvent() {
  std::size_t first = 0;
  while (first < lines_.size() && lines_[first].session == lines_.front().session &&
         lines_[first].action == lines_.front().action) {
    ++first;
  }
  if (first == lines_.size()) return false;
  DropLinesBefore(first);
  return true;
}

void TJournal::TakeIn(std::unique_ptr<TJournal> loaded, bool shortened) {
  KnowSession();
  loaded_ = true;
  reading_.reset();
  if (!loaded) {
    rewritable_ = false;
    return;
  }
  rewritable_ = loaded->rewritable_;
  nextId_ = std::max(nextId_, loaded->nextId_);
  const std::size_t count = loaded->records_.size();
  records_.insert(records_.begin(), std::make_move_iterator(loaded->records_.begin()),
                  std::make_move_iterator(loaded->records_.end()));
  if (pending_) pending_->index += count;
  lines_.insert(lines_.begin(), std::make_move_iterator(loaded->lines_.begin()),
                std::make_move_iterator(loaded->lines_.end()));
  lineBytes_ += loaded->lineBytes_;
  // This session's undos of records read only now.
  for (std::size_t i = count; i < records_.size(); ++i) {
    if (!records_[i].undoes) continue;
    for (std::size_t j = 0; j < count; ++j) {
      if (records_[j].id == records_[i].undoes) records_[j].undone = true;
    }
  }
  if (shortened) {
    (void)Rewrite();
  } else if (lines_.size() > kKeptLines + kKeptLines / 10 || lineBytes_ > kKeptBytes) {
    Trim();
  }
}

void TJournal::AddLine(std::uint64_t session, std::uint64_t action, std::uint64_t id,
                       std::string text) {
  lineBytes_ += text.size() + 1;
  lines_.push_back(Line{session, action, id, std::move(text)});
}

void TJournal::DropLinesBefore(std::size_t first) {
  if (first == 0) return;
  for (std::size_t i = 0; i < first; ++i) lineBytes_ -= lines_[i].text.size() + 1;
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(first));
  // The records of the lines dropped go with them.
  std::uint64_t firstId = nextId_;
  for (const Line& line : lines_) {
    if (line.id) {
      firstId = line.id;
      break;
    }
  }
  while (!records_.empty() && records_.front().id < firstId && (!pending_ || pending_->index)) {
    records_.pop_front();
    if (pending_) --pending_->index;
  }
}

std::size_t TJournal::FirstKept() const {
  const auto eventStart = [this](std::size_t i) {
    while (i > 0 && lines_[i - 1].session == lines_[i].session &&
           lines_[i - 1].action == lines_[i].action) {
      --i;
    }
    return i;
  };
  const std::size_t count = lines_.size();
  // At least the newest kKeptLines lines: the whole event of the oldest of them.
  const std::size_t byLines = count > kKeptLines ? eventStart(count - kKeptLines) : 0;
  // At most kKeptBytes less a tenth, so that the next trim is some way off;
  // the newest event stays whatever its size.
  constexpr std::size_t kBudget = kKeptBytes - kKeptBytes / 10;
  std::size_t bySize = count;
  std::size_t bytes = 0;
  while (bySize > 0) {
    const std::size_t start = eventStart(bySize - 1);
    std::size_t eventBytes = 0;
    for (std::size_t i = start; i < bySize; ++i) eventBytes += lines_[i].text.size() + 1;
    if (bySize < count && bytes + eventBytes > kBudget) break;
    bytes += eventBytes;
    bySize = start;
  }
  return std::max(byLines, bySize);
}

bool TJournal::Rewrite() {
  if (!recording_) return false;
  std::string contents;
  contents.reserve(lineBytes_);
  for (const Line& line : lines_) {
    contents += line.text;
    contents += '\n';
  }
  file_.reset();
  bool written = true;
  try {
    PauseScope pause(*this);
    platform::WriteFileAtomically(fileName_, contents);
    needsLineBreak_ = false;
  } catch (const platform::FileCreateError&) {
    written = false;
  }
  file_ = std::make_unique<platform::AppendFile>(fileName_);
  return written && file_->Open();
}

bool TJournal::WroteInEvent(const JournalRecord& record, const std::string& place) {
  if (placesEvent_ != std::make_pair(record.session, record.action)) {
    eventPlaces_.clear();
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
      if (it->session != record.session || it->action != record.action) break;
      eventPlaces_.insert(PlaceKey(it->change));
    }
    placesEvent_ = {record.session, record.action};
  }
  return eventPlaces_.count(place) > 0;
}

void TJournal::Apply(JournalRecord record) {
  // Only the latest write of an event to a place merges: what the event did
  // there in between was its own. Most writes go where their event has not
  // written yet, and need no look back.
  const std::string place = PlaceKey(record.change);
  for (size_t i = WroteInEvent(record, place) ? records_.size() : 0; i-- > 0;) {
    JournalRecord& earlier = records_[i];
    if (earlier.session != record.session || earlier.action != record.action) break;
    if (!SamePlace(earlier.change, record.change)) continue;
    if (earlier.undoes != record.undoes) break;
    pending_ = Pending{i, earlier};
    TakeNewState(earlier.change, record.change);
    earlier.context.shownNew = record.context.shownNew;
    return;
  }
  records_.push_back(std::move(record));
  eventPlaces_.insert(place);
  pending_ = Pending{records_.size() - 1, std::nullopt};
}

void TJournal::Commit() {
  if (!pending_) return;
  const JournalRecord& record = records_[pending_->index];
  pending_.reset();
  if (record.undoes) {
    for (JournalRecord& undone : records_) {
      if (undone.id == record.undoes) undone.undone = true;
    }
  }
  if (OnMade) OnMade(record);
}

void TJournal::Withdraw() {
  if (!pending_) return;
  if (pending_->beforeMerge) {
    records_[pending_->index] = std::move(*pending_->beforeMerge);
  } else {
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(pending_->index));
  }
  pending_.reset();
}

const JournalRecord* TJournal::Find(std::uint64_t id) const {
  LoadOnce();
  for (const JournalRecord& record : records_) {
    if (record.id == id) return &record;
  }
  return nullptr;
}

void TJournal::MarkUndone(std::uint64_t id) {
  LoadOnce();
  for (JournalRecord& record : records_) {
    if (record.id == id) record.undone = true;
  }
}

void TJournal::MarkCannotUndo(std::uint64_t id) {
  LoadOnce();
  for (JournalRecord& record : records_) {
    if (record.id == id) record.cannotUndo = true;
  }
}

const std::optional<RegistryValue>* TJournal::KnownValue(platform::RegistryView view,
                                                         platform::RegistryRoot root,
                                                         std::string_view path,
                                                         std::string_view name) const {
  // Only this event's records count, which need no older ones read.
  if (pending_ || records_.empty() || !ActionOf) return nullptr;
  const std::uint64_t action = ActionOf();
  // A value this event has not written to is not known: an event of
  // thousands of writes, a settings file applied, needs no look back for each.
  if (placesEvent_ == std::make_pair(session_, action) &&
      !eventPlaces_.count(PlaceKey(platform::RegistryValueChange(
          root, std::string(path), std::string(name), std::nullopt, std::nullopt)))) {
    return nullptr;
  }
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
    if (it->session != session_ || it->action != action) break;
    const Change& change = it->change;
    if (change.root != root || change.view != view) continue;
    if (change.kind == ChangeKind::RegistryValue && text::SameTextAscii(change.path, path) &&
        text::SameTextAscii(change.name, name)) {
      return &change.newValue;
    }
    // A key created or removed on the way: what was written below it is gone.
    if (change.kind != ChangeKind::RegistryValue &&
        text::SameTextAscii(path.substr(0, std::min(path.size(), change.path.size())),
                            change.path)) {
      return nullptr;
    }
  }
  return nullptr;
}

void TJournal::Changing(const Change& change) {
  ignoringChange_ = paused_ > 0 || (Ignores && Ignores(change));
  if (ignoringChange_) return;
  TakeInIfRead();
  KnowSession();
  JournalRecord record;
  record.id = nextId_++;
  record.session = session_;
  record.action = ActionOf ? ActionOf() : 0;
  record.time = NowText();
  if (undoing_) {
    record.context = undoing_->context;
    record.undoes = undoing_->id;
  } else {
    if (ContextOf) record.context = ContextOf();
    if (namedChange) {
      record.context.setting = namedChange->setting;
      // A key made on the way holds the entry; it is not the entry's state.
      const bool states = change.kind != ChangeKind::RegistryKeyCreated;
      record.context.shownOld = states ? namedChange->shownOld : "";
      record.context.shownNew = states ? namedChange->shownNew : "";
    } else if (!ShowsOwnStates(change.kind)) {
      record.context.shownOld.clear();
      record.context.shownNew.clear();
    }
  }
  record.change = change;
  const std::string line = JournalLine(record);
  AddLine(record.session, record.action, record.id, line);
  AppendLine(line);
  Apply(std::move(record));
}

void TJournal::Changed(bool made) {
  if (std::exchange(ignoringChange_, false)) return;
  if (made) {
    Commit();
  } else {
    Withdraw();
    AddLine(lines_.back().session, lines_.back().action, 0, std::string(kWithdrawnTag));
    AppendLine(std::string(kWithdrawnTag));
  }
  if (loaded_ && (lines_.size() > kKeptLines + kKeptLines / 10 || lineBytes_ > kKeptBytes)) {
    Trim();
  }
}

void TJournal::AppendLine(const std::string& line) {
  if (!recording_) return;
  if (file_ && file_->Lost()) {
    // Removed from outside while held: written anew whole, with this line.
    LoadOnce();
    if (file_->Lost() && !Rewrite()) NotRecording();
    return;
  }
  std::string bytes = std::exchange(needsLineBreak_, false) ? "\n" : "";
  bytes += line;
  bytes += '\n';
  if (!file_ || !file_->Append(bytes)) NotRecording();
}

void TJournal::NotRecording() {
  recording_ = false;
  if (OnNotRecording) {
    OnNotRecording("Изменения не записываются в журнал: файл " + fileName_ +
                   " недоступен для записи.");
  }
}

void TJournal::Trim() {
  if (!rewritable_) return;
  const std::size_t first = FirstKept();
  // Only the newest event is left, which stays whatever its size.
  if (first == 0) return;
  DropLinesBefore(first);
  // Refused: the file keeps its older lines until the next trim.
  (void)Rewrite();
}

TJournal::UndoScope::UndoScope(TJournal& journal, const JournalRecord& record) : journal_(journal) {
  journal_.undoing_ = Undoing{record.id, record.context};
  std::swap(journal_.undoing_->context.shownOld, journal_.undoing_->context.shownNew);
}

TJournal::UndoScope::~UndoScope() { journal_.undoing_.reset(); }

JournalNameScope::JournalNameScope(JournalContext context) : previous_(std::move(namedChange)) {
  namedChange = std::move(context);
}

JournalNameScope::~JournalNameScope() { namedChange = std::move(previous_); }

std::string ShownValue(const std::optional<RegistryValue>& value) {
  if (!value) return "нет значения";
  if (value->type == platform::registry_type::String ||
      value->type == platform::registry_type::ExpandString) {
    if (auto text = CleanText(*value)) return "«" + *text + "»";
  }
  if (value->type == platform::registry_type::Integer && value->data.size() == 4) {
    const std::uint32_t bits = value->data[0] | (value->data[1] << 8) | (value->data[2] << 16) |
                               (static_cast<std::uint32_t>(value->data[3]) << 24);
    return std::to_string(static_cast<std::int32_t>(bits));
  }
  std::string hex = Hex(AsText(value->data));
  if (hex.size() > 64) hex = hex.substr(0, 64) + "…";
  return hex.empty() ? TypeName(value->type) + ", пусто" : hex + " (" + TypeName(value->type) + ")";
}

namespace {

void CountTree(const RegistryTree& tree, std::size_t& values, std::size_t& keys) {
  values += tree.values.size();
  keys += tree.keys.size();
  for (const auto& [name, key] : tree.keys) CountTree(key, values, keys);
}

// "1 параметром", "2 параметрами", "21 параметром", "11 параметрами".
std::string Counted(std::size_t count, const char* one, const char* many) {
  const bool singular = count % 10 == 1 && count % 100 != 11;
  return std::to_string(count) + " " + (singular ? one : many);
}

}  // namespace

std::string ShownKey(const RegistryTree& tree) {
  std::size_t values = 0;
  std::size_t keys = 0;
  CountTree(tree, values, keys);
  // A count of none is left out: "раздел с 0 подразделами" reads as a fault.
  if (!values && !keys) return "пустой раздел";
  if (!keys) return "раздел с " + Counted(values, "параметром", "параметрами");
  if (!values) return "раздел с " + Counted(keys, "подразделом", "подразделами");
  return "раздел с " + Counted(values, "параметром", "параметрами") + " и " +
         Counted(keys, "подразделом", "подразделами");
}

std::string ShownTime(const std::string& time) {
  if (time.size() != 19) return time;
  return time.substr(8, 2) + "." + time.substr(5, 2) + "." + time.substr(0, 4) + time.substr(10);
}

std::string ShownState(const JournalRecord& record, bool old) {
  const std::string& shown = old ? record.context.shownOld : record.context.shownNew;
  const Change& change = record.change;
  if (!shown.empty()) return shown;
  switch (change.kind) {
    case ChangeKind::RegistryValue:
      return ShownValue(old ? change.oldValue : change.newValue);
    case ChangeKind::RegistryKeyCreated:
      return old ? "нет раздела" : "раздел создан";
    case ChangeKind::RegistryKeyRemoved:
      if (!old) return "раздел удалён";
      return change.oldTree ? ShownKey(*change.oldTree) : "раздел";
    case ChangeKind::FileContents:
      if (old) {
        if (!change.oldContentsKept) return "прежнее содержимое не сохранено";
        return change.oldContents ? std::to_string(change.oldContents->size()) + " байт"
                                  : "нет файла";
      }
      return std::to_string(change.newSize) + " байт";
    case ChangeKind::FileAttributes:
      return ShownAttributes(old ? change.oldAttributes : change.newAttributes);
    case ChangeKind::FileMoved:
      return old ? change.path : change.target;
    case ChangeKind::FileCopied:
      return old ? "нет копии" : change.target;
    case ChangeKind::FileRemoved:
      if (!old) return "файл удалён";
      return change.oldContentsKept ? "файл" : "файл (больше 1 МБ, не сохранён)";
  }
  return {};
}

std::string ViewKeyPath(const Change& change) {
  constexpr std::string_view kSoftware = "Software\\";
  constexpr std::string_view kRedirected = "WOW6432Node";
  const std::string_view path = change.path;
  if (change.view != platform::RegistryView::Redirected32 ||
      change.root != platform::RegistryRoot::LocalMachine || path.size() <= kSoftware.size() ||
      !text::SameTextAscii(path.substr(0, kSoftware.size()), kSoftware)) {
    return change.path;
  }
  const std::string_view below = path.substr(kSoftware.size());
  const std::string_view top = below.substr(0, below.find('\\'));
  // The classes are shared by both views, and a path may name the redirected key already.
  if (text::SameTextAscii(top, "Classes") || text::SameTextAscii(top, kRedirected)) {
    return change.path;
  }
  return std::string(path.substr(0, kSoftware.size())) + std::string(kRedirected) + "\\" +
         std::string(below);
}

std::string ShownPlace(const Change& change) {
  switch (change.kind) {
    case ChangeKind::RegistryValue:
      return platform::RootKeyName(change.root) + "\\" + ViewKeyPath(change) + " : " +
             (change.name.empty() ? "(по умолчанию)" : change.name);
    case ChangeKind::RegistryKeyCreated:
    case ChangeKind::RegistryKeyRemoved:
      return platform::RootKeyName(change.root) + "\\" + ViewKeyPath(change);
    default:
      return change.path;
  }
}

}  // namespace app
