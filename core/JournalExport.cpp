#include "core/JournalExport.h"

#include <map>
#include <optional>

#include "core/AnsibleExport.h"
#include "core/ExportText.h"
#include "core/JournalPlaces.h"
#include "core/JournalTexts.h"
#include "core/PolicyExport.h"
#include "core/WinGetExport.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace core {
namespace {

using platform::RegistryValue;

// Key names that differ only in case mean one registry key, so lookups and prefix tests use this
// form, while the section prints the spelling that came first.
std::string Folded(const std::string& key) { return text::UpperAscii(key); }

// A string that a quoted .reg string gives back byte for byte.
std::optional<std::string> QuotableText(const RegistryValue& value) {
  // A quoted .reg string holds no line break.
  std::optional<std::string> narrow = CleanText(value);
  if (!narrow || narrow->find_first_of("\r\n") != std::string::npos) return std::nullopt;
  // A backslash or a quote inside gets a backslash before it: C:\Dir is written as "C:\\Dir".
  std::string quoted = "\"";
  for (const char c : *narrow) {
    if (c == '\\' || c == '"') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

std::string HexBytes(const std::vector<std::uint8_t>& data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  // The comma goes before each byte but the first, so the bytes 10 and 255 give 0a,ff and empty
  // data gives an empty string.
  for (size_t i = 0; i < data.size(); ++i) {
    if (i) out.push_back(',');
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 0xF]);
  }
  return out;
}

std::string ValueText(const std::optional<RegistryValue>& value) {
  if (!value) return "-";
  if (value->type == platform::registry_type::String) {
    if (auto quoted = QuotableText(*value)) return *quoted;
  }
  if (value->type == platform::registry_type::Integer && value->data.size() == 4) {
    char text[16];
    const std::uint32_t bits = value->data[0] | (value->data[1] << 8) | (value->data[2] << 16) |
                               (static_cast<std::uint32_t>(value->data[3]) << 24);
    std::snprintf(text, sizeof text, "dword:%08x", static_cast<unsigned>(bits));
    return text;
  }
  if (value->type == platform::registry_type::Binary) return "hex:" + HexBytes(value->data);
  // The type is hexadecimal too: REG_QWORD is hex(b).
  char type[16];
  std::snprintf(type, sizeof type, "hex(%x):", static_cast<unsigned>(value->type));
  return type + HexBytes(value->data);
}

std::string NameText(const std::string& name) {
  // An empty name is the key's default value, which a .reg file writes as a bare @ without quotes.
  if (name.empty()) return "@";
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '\\' || c == '"') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

// One [key] or [-key] section of the file.
struct Section {
  std::string key;
  bool remove = false;
  // In the order of first change; an empty optional prints as a deletion of that value.
  std::vector<std::pair<std::string, std::optional<RegistryValue>>> values;
};

// The live changes by key, in the order of each key's first change: a key
// that is removed has nothing set below it, so one section per key holds.
std::vector<Section> Sections(const std::vector<PlaceChange>& changes) {
  std::vector<Section> sections;
  std::map<std::string, std::size_t> byKey;
  for (const PlaceChange& change : changes) {
    const std::string key = platform::RootKeyName(change.root) + "\\" + change.key;
    const auto [found, added] = byKey.try_emplace(Folded(key), sections.size());
    if (added) sections.push_back(Section{key, false, {}});
    Section& section = sections[found->second];
    switch (change.action) {
      case PlaceAction::RemoveKey:
        section.remove = true;
        break;
      case PlaceAction::SetValue:
        section.values.emplace_back(change.name, change.value);
        break;
      case PlaceAction::DeleteValue:
        section.values.emplace_back(change.name, std::nullopt);
        break;
      case PlaceAction::CreateKey:
        break;
    }
  }
  return sections;
}

std::string RegText(const JournalChanges& changes, bool oldStates) {
  std::string out = "Windows Registry Editor Version 5.00\r\n\r\n";
  for (const JournalRecord* record : changes.files) {
    out += "; " + ShownPlace(record->change) + ": " + ShownState(*record, oldStates) +
           " (изменение файла в .reg не выражается)\r\n";
  }
  if (!changes.files.empty()) out += "\r\n";
  for (const Section& section : Sections(changes.places)) {
    if (section.remove) {
      out += "[-" + section.key + "]\r\n\r\n";
      continue;
    }
    out += "[" + section.key + "]\r\n";
    for (const auto& [name, value] : section.values) {
      out += NameText(name) + "=" + ValueText(value) + "\r\n";
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace

std::string RegFileText(const std::vector<const JournalRecord*>& records, bool oldStates) {
  return RegText(LiveChanges(records, oldStates), oldStates);
}

std::string RegFileBytes(const std::string& text) {
  // The byte order mark, then each UTF-16 unit with its low byte first: the letter A becomes 41
  // 00.
  std::string bytes = "\xFF\xFE";
  for (const wchar_t unit : text::Widen(text)) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
  }
  return bytes;
}

ExportResult ExportRecords(ExportFormat format, const std::vector<const JournalRecord*>& records,
                           bool revert) {
  const JournalChanges changes = LiveChanges(records, revert);
  ExportResult result;
  switch (format) {
    case ExportFormat::Reg:
      result.files.push_back({"", RegFileBytes(RegText(changes, revert))});
      break;
    case ExportFormat::Pol:
      result = PolicyFolder(changes.places);
      break;
    case ExportFormat::Ansible:
      result = AnsiblePlaybook(changes.places, revert);
      break;
    case ExportFormat::WinGet:
      result = WinGetConfiguration(changes.places);
      break;
  }
  std::vector<std::string> lines;
  for (const JournalRecord* record : changes.files)
    lines.push_back(NotCarriedFile(*record, revert));
  result.notCarried.insert(result.notCarried.begin(), lines.begin(), lines.end());
  return result;
}

}  // namespace core
