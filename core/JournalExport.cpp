#include "core/JournalExport.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/Registry.h"
#include "platform/Text.h"

namespace app {
namespace {

using platform::Change;
using platform::ChangeKind;
using platform::RegistryTree;
using platform::RegistryValue;

// A key of the redirected view by the name the native view gives it, which
// is where an import on 64-bit Windows puts it.
std::string KeyName(const Change& change) {
  return platform::RootKeyName(change.root) + "\\" + ViewKeyPath(change);
}

std::string Folded(const std::string& key) { return text::UpperAscii(key); }

// A string that a quoted .reg string gives back byte for byte.
std::optional<std::string> QuotableText(const RegistryValue& value) {
  // A quoted .reg string holds no line break.
  std::optional<std::string> narrow = CleanText(value);
  if (!narrow || narrow->find_first_of("\r\n") != std::string::npos) return std::nullopt;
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
  return "hex(" + std::to_string(value->type) + "):" + HexBytes(value->data);
}

std::string NameText(const std::string& name) {
  if (name.empty()) return "@";
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '\\' || c == '"') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

// One [key] or [-key] section of the file, in the order they are written.
struct Section {
  std::string key;
  bool remove = false;
  std::vector<std::pair<std::string, std::optional<RegistryValue>>> values;
};

class RegFileBuilder {
 public:
  explicit RegFileBuilder(bool oldStates) : oldStates_(oldStates) {}

  void Add(const JournalRecord& record) {
    const Change& change = record.change;
    const std::string key = KeyName(change);
    switch (change.kind) {
      case ChangeKind::RegistryValue:
        SetValue(key, change.name, oldStates_ ? change.oldValue : change.newValue);
        break;
      case ChangeKind::RegistryKeyCreated:
        if (oldStates_) {
          RemoveKey(key);
        } else {
          SectionOf(key);
        }
        break;
      case ChangeKind::RegistryKeyRemoved:
        if (!oldStates_) {
          RemoveKey(key);
        } else if (change.oldTree) {
          AddTree(key, *change.oldTree);
        }
        break;
      default:
        comments_.push_back("; " + ShownPlace(change) + ": " + ShownState(record, oldStates_) +
                            " (изменение файла в .reg не выражается)");
        break;
    }
  }

  std::string Text() const {
    std::string out = "Windows Registry Editor Version 5.00\r\n\r\n";
    for (const std::string& comment : comments_) out += comment + "\r\n";
    if (!comments_.empty()) out += "\r\n";
    for (const Section& section : sections_) {
      if (section.remove) {
        out += "[-" + section.key + "]\r\n\r\n";
        continue;
      }
      if (Removed(section.key)) continue;
      out += "[" + section.key + "]\r\n";
      for (const auto& [name, value] : section.values) {
        out += NameText(name) + "=" + ValueText(value) + "\r\n";
      }
      out += "\r\n";
    }
    return out;
  }

 private:
  // In a revert, a key that is removed takes every value below it along.
  bool Removed(const std::string& key) const {
    if (!oldStates_) return false;
    const std::string folded = Folded(key);
    for (const std::string& removed : removedKeys_) {
      if (folded == removed || folded.rfind(removed + "\\", 0) == 0) return true;
    }
    return false;
  }

  Section& SectionOf(const std::string& key) {
    const auto found = latest_.find(Folded(key));
    if (found != latest_.end()) return sections_[found->second];
    sections_.push_back(Section{key, false, {}});
    latest_[Folded(key)] = sections_.size() - 1;
    return sections_.back();
  }

  void SetValue(const std::string& key, const std::string& name,
                const std::optional<RegistryValue>& value) {
    Section& section = SectionOf(key);
    for (auto& [stored, storedValue] : section.values) {
      if (!text::SameTextAscii(stored, name)) continue;
      // A revert wants the state before the first change, the rest the last.
      if (!oldStates_) storedValue = value;
      return;
    }
    section.values.emplace_back(name, value);
  }

  void RemoveKey(const std::string& key) {
    sections_.push_back(Section{key, true, {}});
    // A value set after the removal belongs to a new section.
    for (auto it = latest_.begin(); it != latest_.end();) {
      if (it->first == Folded(key) || it->first.rfind(Folded(key) + "\\", 0) == 0) {
        it = latest_.erase(it);
      } else {
        ++it;
      }
    }
    if (oldStates_) removedKeys_.push_back(Folded(key));
  }

  void AddTree(const std::string& key, const RegistryTree& tree) {
    Section& section = SectionOf(key);
    for (const auto& [name, value] : tree.values) section.values.emplace_back(name, value);
    for (const auto& [name, child] : tree.keys) AddTree(key + "\\" + name, child);
  }

  bool oldStates_;
  std::vector<Section> sections_;
  std::map<std::string, size_t> latest_;
  std::vector<std::string> removedKeys_;
  std::vector<std::string> comments_;
};

}  // namespace

std::string RegFileText(const std::vector<const JournalRecord*>& records, bool oldStates) {
  std::vector<const JournalRecord*> ordered = records;
  std::sort(ordered.begin(), ordered.end(),
            [](const JournalRecord* a, const JournalRecord* b) { return a->id < b->id; });
  RegFileBuilder builder(oldStates);
  for (const JournalRecord* record : ordered) builder.Add(*record);
  return builder.Text();
}

std::string RegFileBytes(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  for (const wchar_t unit : text::Widen(text)) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
  }
  return bytes;
}

}  // namespace app
