#include "core/ExportText.h"

#include <algorithm>
#include <cstdio>

#include "core/JournalTexts.h"
#include "platform/Text.h"

namespace core {
namespace regtype = platform::registry_type;
using platform::RegistryValue;

std::optional<std::vector<std::string>> CleanTexts(const RegistryValue& value) {
  const auto& data = value.data;
  if (data.size() < 2 || data.size() % 2) return std::nullopt;
  std::vector<std::string> texts;
  std::wstring wide;
  // Every unit up to the last closes a text at each NUL; the last is the list's own NUL.
  for (std::size_t i = 0; i + 2 < data.size(); i += 2) {
    const auto unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    if (unit != 0) {
      wide.push_back(unit);
      continue;
    }
    std::string narrow = text::Narrow(wide);
    if (text::Widen(narrow) != wide) return std::nullopt;
    texts.push_back(std::move(narrow));
    wide.clear();
  }
  if (!wide.empty() || data[data.size() - 1] || data[data.size() - 2]) return std::nullopt;
  return texts;
}

std::optional<std::uint32_t> DwordOf(const RegistryValue& value) {
  if (value.data.size() != 4) return std::nullopt;
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | value.data[static_cast<std::size_t>(i)];
  return bits;
}

std::optional<std::uint64_t> QwordOf(const RegistryValue& value) {
  if (value.data.size() != 8) return std::nullopt;
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | value.data[static_cast<std::size_t>(i)];
  return bits;
}

std::optional<std::string> TextFormatRefusal(const RegistryValue& value,
                                             const std::vector<std::uint32_t>& types) {
  if (std::find(types.begin(), types.end(), value.type) == types.end()) {
    if (value.type == regtype::None) return "тип REG_NONE этот формат не хранит";
    return "тип " + std::to_string(value.type) + " этот формат не хранит";
  }
  switch (value.type) {
    case regtype::String:
    case regtype::ExpandString:
      if (!CleanText(value)) return "байты строки не оканчиваются одним нулевым символом";
      break;
    case regtype::MultiString:
      if (!CleanTexts(value)) return "байты списка строк не оканчиваются двумя нулевыми символами";
      break;
    case regtype::Integer:
      if (!DwordOf(value)) return "DWORD не из 4 байт";
      break;
    case regtype::Qword:
      if (!QwordOf(value)) return "QWORD не из 8 байт";
      break;
    default:
      break;
  }
  return std::nullopt;
}

std::string NotCarriedLine(const std::string& place, const std::string& reason) {
  return "Не перенесено: " + place + " — " + reason;
}

std::string NotCarriedFile(const JournalRecord& record, bool revert) {
  return NotCarriedLine(
      ShownPlace(record.change),
      "изменение файла (" + ShownState(record, revert) + "), а формат переносит только реестр");
}

namespace {

// What YAML lets stand unescaped in a scalar; a byte order mark and the
// line separators would be read as something else.
bool Printable(char32_t c) {
  if (c == 0xFEFF || c == 0x2028 || c == 0x2029) return false;
  return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string YamlScalar(std::string_view utf8) {
  const std::u32string points = text::CodePoints(utf8);
  if (std::all_of(points.begin(), points.end(), Printable)) {
    std::string out = "'";
    for (const char c : utf8) {
      if (c == '\'') out.push_back('\'');
      out.push_back(c);
    }
    return out + "'";
  }
  std::string out = "\"";
  for (const char32_t c : points) {
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      default:
        break;
    }
    if (Printable(c)) {
      AppendUtf8(out, c);
      continue;
    }
    char escape[16];
    if (c < 0x100) {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
    } else if (c < 0x10000) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
    } else {
      std::snprintf(escape, sizeof escape, "\\U%08X", static_cast<unsigned>(c));
    }
    out += escape;
  }
  return out + "\"";
}

}  // namespace core
