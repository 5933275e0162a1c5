#include "core/SettingsFileReader.h"

#include <algorithm>
#include <new>

#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace core {
namespace {

using platform::RegistryRoot;
using platform::RegistryValue;
namespace regtype = platform::registry_type;

constexpr std::string_view kUnicodeHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kAnsiHeader = "REGEDIT4";
// A line shown longer than this is cut: a long hex value is read by its start.
constexpr std::size_t kShownLineLimit = 160;

std::vector<std::uint8_t> Utf16Bytes(std::string_view utf8, bool withNul) {
  std::vector<std::uint8_t> data;
  for (const wchar_t unit : text::Widen(utf8)) {
    data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    data.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
  }
  if (withNul) data.insert(data.end(), {0, 0});
  return data;
}

std::string FromUtf16(std::string_view bytes) {
  std::wstring wide;
  wide.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                        (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return text::Narrow(wide);
}

std::string ShownLine(std::string_view line) {
  if (line.size() <= kShownLineLimit) return std::string(line);
  std::size_t cut = kShownLineLimit;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return std::string(line.substr(0, cut)) + "…";
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimmedLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view Trimmed(std::string_view s) {
  s = TrimmedLeft(s);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && text::SameTextAscii(s.substr(0, prefix.size()), prefix);
}

// ----- .reg -----

struct Line {
  std::string_view text;
  int number = 0;
};

// The lines of a text one by one: a large file is not held twice.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}

  std::optional<Line> Next() {
    if (done_) return std::nullopt;
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    done_ = end == std::string_view::npos;
    if (!done_) rest_.remove_prefix(end + 1);
    return Line{line, ++number_};
  }

 private:
  std::string_view rest_;
  int number_ = 0;
  bool done_ = false;
};

[[noreturn]] void LineError(int line, const std::string& reason) {
  throw SettingsFileError("Строка " + std::to_string(line) + ": " + reason + ".");
}

struct RootName {
  std::string_view name;
  RegistryRoot root;
};

constexpr RootName kRootNames[] = {
    {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine},
    {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
    {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
    {"HKEY_USERS", RegistryRoot::Users},
    {"HKEY_CURRENT_CONFIG", RegistryRoot::CurrentConfig},
    {"HKLM", RegistryRoot::LocalMachine},
    {"HKCU", RegistryRoot::CurrentUser},
    {"HKCR", RegistryRoot::ClassesRoot},
    {"HKU", RegistryRoot::Users},
    {"HKCC", RegistryRoot::CurrentConfig},
};

// The file's text as UTF-8, and whether it is the ANSI form, whose hex data
// of strings holds Windows-1251 bytes.
struct RegText {
  std::string text;
  bool ansi = false;
};

// Some editors end a UTF-16 file with a NUL character: it ends the text.
void DropClosingNuls(std::string& text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
}

RegText DecodeReg(std::string_view bytes) {
  const bool bom = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  const bool wideWithoutBom = bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0';
  if (bom || wideWithoutBom) {
    if (bom) bytes.remove_prefix(2);
    RegText decoded{FromUtf16(bytes), false};
    DropClosingNuls(decoded.text);
    if (bytes.size() % 2) {
      const auto lines = std::count(decoded.text.begin(), decoded.text.end(), '\n') + 1;
      LineError(static_cast<int>(lines), "файл в UTF-16 обрывается на половине символа");
    }
    return decoded;
  }
  // Saved by a text editor as UTF-8, with or without its mark.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const std::string_view first = Trimmed(bytes.substr(0, bytes.find_first_of("\r\n")));
  if (first == kAnsiHeader) return {text::FromCp1251(bytes), true};
  return {std::string(bytes), false};
}

class RegReader {
 public:
  explicit RegReader(const RegText& decoded) : ansi_(decoded.ansi), lines_(decoded.text) {}

  SettingsFileContents Read() {
    const std::string_view header = Trimmed(lines_.Next()->text);
    if (header != (ansi_ ? kAnsiHeader : kUnicodeHeader)) {
      LineError(1, "файл начинается не с «" + std::string(kUnicodeHeader) + "» и не с «" +
                       std::string(kAnsiHeader) + "»");
    }
    while (const std::optional<Line> next = lines_.Next()) {
      const Line line = *next;
      const std::string_view text = TrimmedLeft(line.text);
      if (Trimmed(text).empty() || text.front() == ';') continue;
      if (text.front() == '[') {
        Section(text, line.number);
      } else if (text.front() == '"' || text.front() == '@') {
        Value(text, line.number);
      } else {
        LineError(line.number, "ожидается раздел «[…]», значение «\"имя\"=…» или «@=…», а стоит «" +
                                   ShownLine(Trimmed(text)) + "»");
      }
    }
    return std::move(contents_);
  }

 private:
  void Section(std::string_view text, int number) {
    const std::size_t close = text.rfind(']');
    if (close == std::string_view::npos) LineError(number, "нет закрывающей «]» раздела");
    End(text.substr(close + 1), number);
    text = text.substr(0, close + 1);
    std::string_view path = text.substr(1, text.size() - 2);
    const bool remove = !path.empty() && path.front() == '-';
    if (remove) path.remove_prefix(1);
    const std::size_t cut = path.find('\\');
    const std::string_view rootName = path.substr(0, cut);
    std::string_view key =
        cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    const RootName* found = nullptr;
    for (const RootName& root : kRootNames) {
      if (text::SameTextAscii(root.name, rootName)) found = &root;
    }
    if (!found) LineError(number, "неизвестный корень реестра «" + ShownLine(rootName) + "»");
    if (remove && key.empty()) LineError(number, "корень реестра целиком удалить нельзя");
    section_ = PlaceChange{};
    section_->root = found->root;
    section_->key = std::string(key);
    removed_ = remove;
    FileChange change;
    change.change = *section_;
    change.change.action = remove ? PlaceAction::RemoveKey : PlaceAction::CreateKey;
    change.change.setting = ShownLine(text);
    contents_.changes.push_back(std::move(change));
  }

  void Value(std::string_view text, int number) {
    if (!section_) LineError(number, "значение стоит раньше первого раздела «[…]»");
    // Hex data may go on over the next lines; the change is told by its first.
    const int first = number;
    const std::string_view start = Trimmed(text);
    std::string name;
    if (text.front() == '@') {
      text.remove_prefix(1);
    } else {
      name = Quoted(text, number);
    }
    text = TrimmedLeft(text);
    if (text.empty() || text.front() != '=')
      LineError(number, "после имени значения ожидается «=»");
    text = TrimmedLeft(text.substr(1));
    PlaceChange change;
    std::string shown(start);
    if (!text.empty() && text.front() == '-') {
      change.action = PlaceAction::DeleteValue;
      End(text.substr(1), number);
    } else {
      change.action = PlaceAction::SetValue;
      change.value = Data(text, number, shown);
    }
    if (removed_) {
      contents_.notApplied.push_back("Строка " + std::to_string(first) + ": «" + ShownLine(shown) +
                                     "» стоит в удаляемом разделе и не применяется");
      return;
    }
    change.root = section_->root;
    change.key = section_->key;
    change.name = std::move(name);
    change.setting = ShownLine(shown);
    contents_.changes.push_back(FileChange{std::move(change), false, false});
  }

  // A quoted text with its escapes; `text` is left after the closing quote.
  static std::string Quoted(std::string_view& text, int number) {
    std::string out;
    std::size_t i = 1;
    for (;; ++i) {
      if (i >= text.size()) LineError(number, "нет закрывающей кавычки");
      const char c = text[i];
      if (c == '"') break;
      if (c == '\\') {
        const char escaped = i + 1 < text.size() ? text[i + 1] : '\0';
        if (escaped != '\\' && escaped != '"') {
          LineError(number,
                    std::string("после «\\» в кавычках ожидается «\\» или «\"», а стоит «") +
                        (escaped ? std::string(1, escaped) : "конец строки") + "»");
        }
        out.push_back(escaped);
        ++i;
      } else {
        out.push_back(c);
      }
    }
    text.remove_prefix(i + 1);
    return out;
  }

  // Nothing may follow a value but blanks and a comment.
  static void End(std::string_view rest, int number) {
    rest = TrimmedLeft(rest);
    if (!rest.empty() && rest.front() != ';') {
      LineError(number, "в конце строки лишний текст «" + ShownLine(Trimmed(rest)) + "»");
    }
  }

  RegistryValue Data(std::string_view text, int number, std::string& shown) {
    if (!text.empty() && text.front() == '"') {
      const std::string value = Quoted(text, number);
      End(text, number);
      return {regtype::String, Utf16Bytes(value, true)};
    }
    if (StartsWithNoCase(text, "dword:")) {
      text.remove_prefix(6);
      std::size_t digits = 0;
      std::uint32_t number32 = 0;
      while (digits < text.size() && HexDigit(text[digits]) >= 0) {
        number32 = (number32 << 4) | static_cast<std::uint32_t>(HexDigit(text[digits]));
        ++digits;
      }
      if (digits == 0 || digits > 8) {
        LineError(number, "после «dword:» ожидается от 1 до 8 шестнадцатеричных цифр");
      }
      End(text.substr(digits), number);
      RegistryValue value{regtype::Integer, {}};
      for (int i = 0; i < 4; ++i)
        value.data.push_back(static_cast<std::uint8_t>(number32 >> (8 * i)));
      return value;
    }
    if (!StartsWithNoCase(text, "hex")) {
      LineError(number, "неизвестный вид значения «" + ShownLine(Trimmed(text)) +
                            "»: ожидается \"текст\", dword:, hex: или hex(тип):");
    }
    text.remove_prefix(3);
    RegistryValue value{regtype::Binary, {}};
    if (!text.empty() && text.front() == '(') {
      const std::size_t close = text.find(')');
      const std::string_view type = text.substr(1, close == std::string_view::npos ? 0 : close - 1);
      std::uint32_t code = 0;
      bool valid = close != std::string_view::npos && !type.empty() && type.size() <= 8;
      for (const char c : type) {
        valid = valid && HexDigit(c) >= 0;
        if (valid) code = (code << 4) | static_cast<std::uint32_t>(HexDigit(c));
      }
      if (!valid) LineError(number, "в «hex(…)» тип ожидается шестнадцатеричным числом до 8 цифр");
      value.type = code;
      text.remove_prefix(close + 1);
    }
    if (text.empty() || text.front() != ':') LineError(number, "после «hex» ожидается «:»");
    text.remove_prefix(1);
    value.data = HexBytes(text, number, shown);
    if (ansi_ && (value.type == regtype::String || value.type == regtype::ExpandString ||
                  value.type == regtype::MultiString)) {
      // The ANSI form keeps the code page's bytes; the registry keeps UTF-16.
      const std::string bytes(value.data.begin(), value.data.end());
      value.data = Utf16Bytes(text::FromCp1251(bytes), false);
    }
    return value;
  }

  // Bytes separated by commas, over lines that end in a backslash.
  std::vector<std::uint8_t> HexBytes(std::string_view text, int number, std::string& shown) {
    std::vector<std::uint8_t> data;
    for (;;) {
      text = TrimmedLeft(text);
      if (text.empty() || text.front() == ';') return data;
      if (text.front() == '\\' && Trimmed(text.substr(1)).empty()) {
        const std::optional<Line> line = lines_.Next();
        if (!line) LineError(number, "значение продолжается за концом файла");
        number = line->number;
        text = TrimmedLeft(line->text);
        if (shown.size() <= kShownLineLimit) {
          shown.resize(shown.size() - 1);
          shown += Trimmed(text);
        }
        continue;
      }
      const int high = HexDigit(text.front());
      if (high < 0) {
        LineError(number, "в шестнадцатеричных данных ожидается байт, а стоит «" +
                              ShownLine(Trimmed(text)) + "»");
      }
      int byte = high;
      text.remove_prefix(1);
      if (!text.empty() && HexDigit(text.front()) >= 0) {
        byte = byte * 16 + HexDigit(text.front());
        text.remove_prefix(1);
      }
      data.push_back(static_cast<std::uint8_t>(byte));
      text = TrimmedLeft(text);
      if (!text.empty() && text.front() == ',') {
        text.remove_prefix(1);
      } else if (!text.empty() && text.front() != '\\' && text.front() != ';') {
        LineError(number, "байты шестнадцатеричных данных разделяются «,», а стоит «" +
                              ShownLine(Trimmed(text)) + "»");
      }
    }
  }

  bool ansi_ = false;
  Lines lines_;
  // The open section's root and key; nothing before the first.
  std::optional<PlaceChange> section_;
  bool removed_ = false;
  SettingsFileContents contents_;
};

// ----- Registry.pol -----

constexpr std::uint32_t kPolicySignature = 0x67655250;  // "PReg"

std::uint32_t NumberAt(std::string_view bytes, std::size_t at) {
  std::uint32_t number = 0;
  for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(bytes[at + i]);
  return number;
}

[[noreturn]] void OffsetError(std::size_t offset, const std::string& reason) {
  throw SettingsFileError("Байт " + std::to_string(offset) + ": " + reason + ".");
}

class PolReader {
 public:
  PolReader(std::string_view bytes, RegistryRoot root) : bytes_(bytes), root_(root) {}

  SettingsFileContents Read() {
    if (bytes_.size() < 8 || NumberAt(bytes_, 0) != kPolicySignature) {
      OffsetError(0, "файл не начинается с «PReg»: это не Registry.pol");
    }
    if (NumberAt(bytes_, 4) != 1) {
      OffsetError(4, "версия файла " + std::to_string(NumberAt(bytes_, 4)) +
                         ", а читается только версия 1");
    }
    for (at_ = 8; at_ < bytes_.size();) Record();
    return std::move(contents_);
  }

 private:
  wchar_t Unit(const char* what) {
    if (at_ + 2 > bytes_.size())
      OffsetError(at_, std::string("файл обрывается: ожидается ") + what);
    const auto unit = static_cast<wchar_t>(static_cast<unsigned char>(bytes_[at_]) |
                                           (static_cast<unsigned char>(bytes_[at_ + 1]) << 8));
    at_ += 2;
    return unit;
  }

  void Expect(wchar_t expected) {
    const std::size_t start = at_;
    const char shown[2] = {static_cast<char>(expected), '\0'};
    const std::string what = std::string("«") + shown + "»";
    if (Unit(what.c_str()) != expected) OffsetError(start, "ожидается " + what);
  }

  std::string Text(const char* what) {
    std::wstring wide;
    for (wchar_t unit; (unit = Unit(what)) != 0;) wide.push_back(unit);
    return text::Narrow(wide);
  }

  std::uint32_t Number(const char* what) {
    if (at_ + 4 > bytes_.size())
      OffsetError(at_, std::string("файл обрывается: ожидается ") + what);
    const std::uint32_t number = NumberAt(bytes_, at_);
    at_ += 4;
    return number;
  }

  void Record() {
    const std::size_t start = at_;
    Expect(L'[');
    const std::string key = Text("имя раздела");
    Expect(L';');
    const std::string name = Text("имя значения");
    Expect(L';');
    const std::uint32_t type = Number("тип значения");
    Expect(L';');
    const std::uint32_t size = Number("размер данных");
    Expect(L';');
    if (size > bytes_.size() - at_) {
      OffsetError(at_,
                  "данные записи (размер " + std::to_string(size) + ") выходят за конец файла");
    }
    const std::string_view data = bytes_.substr(at_, size);
    at_ += size;
    Expect(L']');
    Apply(start, key, name, RegistryValue{type, {data.begin(), data.end()}});
  }

  static std::vector<std::string> Names(const RegistryValue& value) {
    std::string list = FromUtf16(
        std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size()));
    list = list.substr(0, list.find('\0'));
    std::vector<std::string> names;
    for (std::size_t from = 0; from <= list.size();) {
      const std::size_t cut = std::min(list.find(';', from), list.size());
      if (cut > from) names.push_back(list.substr(from, cut - from));
      from = cut + 1;
    }
    return names;
  }

  void Add(PlaceAction action, const std::string& key, const std::string& name,
           const std::string& shown, RegistryValue value = {}, bool soft = false,
           bool all = false) {
    PlaceChange change;
    change.action = action;
    change.root = root_;
    change.key = key;
    change.name = name;
    change.value = std::move(value);
    change.setting = shown;
    contents_.changes.push_back(FileChange{std::move(change), soft, all});
  }

  void Apply(std::size_t start, const std::string& key, const std::string& name,
             RegistryValue value) {
    const std::string shown = key + " : " + name;
    if (name.rfind("**", 0) != 0) {
      if (name.empty() && value.type == regtype::None && value.data.empty()) {
        Add(PlaceAction::CreateKey, key, "", key);
      } else {
        Add(PlaceAction::SetValue, key, name, shown, std::move(value));
      }
      return;
    }
    if (StartsWithNoCase(name, "**del.")) {
      Add(PlaceAction::DeleteValue, key, name.substr(6), shown);
    } else if (StartsWithNoCase(name, "**soft.")) {
      Add(PlaceAction::SetValue, key, name.substr(7), shown, std::move(value), true);
    } else if (text::SameTextAscii(name, "**delvals.")) {
      Add(PlaceAction::DeleteValue, key, "", shown, {}, false, true);
    } else if (text::SameTextAscii(name, "**DeleteValues")) {
      for (const std::string& one : Names(value)) Add(PlaceAction::DeleteValue, key, one, shown);
    } else if (text::SameTextAscii(name, "**DeleteKeys")) {
      for (const std::string& sub : Names(value)) {
        Add(PlaceAction::RemoveKey, key.empty() ? sub : key + "\\" + sub, "", shown);
      }
    } else {
      const std::string place = platform::RootKeyName(root_) + (key.empty() ? "" : "\\" + key);
      const std::string reason =
          text::SameTextAscii(name, "**SecureKey")
              ? "права доступа к разделу файл задаёт, а здесь они не применяются"
              : "команда политики неизвестна и не применяется";
      contents_.notApplied.push_back("Байт " + std::to_string(start) + ": " + place + " : «" +
                                     name + "» — " + reason);
    }
  }

  std::string_view bytes_;
  RegistryRoot root_;
  std::size_t at_ = 0;
  SettingsFileContents contents_;
};

// A file within the limit may still hold more changes than the memory of a
// 32-bit process: it is refused whole, as any file that cannot be read.
constexpr const char* kOutOfMemory = "Не хватает памяти, чтобы прочитать все изменения файла.";

}  // namespace

bool IsPolicyFile(std::string_view bytes) {
  return bytes.size() >= 8 && NumberAt(bytes, 0) == kPolicySignature && NumberAt(bytes, 4) == 1;
}

SettingsFileContents ReadRegFile(std::string_view bytes) {
  try {
    const RegText decoded = DecodeReg(bytes);
    return RegReader(decoded).Read();
  } catch (const std::bad_alloc&) {
    throw SettingsFileError(kOutOfMemory);
  }
}

SettingsFileContents ReadPolFile(std::string_view bytes, RegistryRoot root) {
  try {
    return PolReader(bytes, root).Read();
  } catch (const std::bad_alloc&) {
    throw SettingsFileError(kOutOfMemory);
  }
}

SettingsFileContents ReadSettingsFile(const std::string& path,
                                      std::optional<RegistryRoot> polRoot) {
  const std::string named = "Файл «" + path + "» не прочитан.\n";
  const std::optional<std::uint64_t> size = platform::FileSize(path);
  if (!size) throw SettingsFileError(named + "Такого файла нет.");
  const std::string limit = "Файл больше " + std::to_string(kSettingsFileLimit / (1024 * 1024)) +
                            " МБ: файлы настроек такого размера не читаются.";
  if (*size > kSettingsFileLimit) throw SettingsFileError(named + limit);
  std::string bytes;
  try {
    bytes = platform::ReadWholeFile(path);
  } catch (const platform::FileOpenError&) {
    throw SettingsFileError(named + "Файл не открывается для чтения.");
  }
  // It may have grown since its size was asked.
  if (bytes.size() > kSettingsFileLimit) throw SettingsFileError(named + limit);
  try {
    if (bytes.size() >= 4 && bytes.compare(0, 4, "PReg") == 0) {
      if (!polRoot) {
        throw SettingsFileError(
            "Не указано, для компьютера (HKEY_LOCAL_MACHINE) или для пользователя "
            "(HKEY_CURRENT_USER) этот файл политики.");
      }
      return ReadPolFile(bytes, *polRoot);
    }
    return ReadRegFile(bytes);
  } catch (const SettingsFileError& error) {
    throw SettingsFileError(named + error.Message());
  }
}

std::optional<RegistryRoot> PolicyRootOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos) return std::nullopt;
  const std::string folder = path.substr(0, cut);
  const std::size_t before = folder.find_last_of("\\/");
  const std::string last = before == std::string::npos ? folder : folder.substr(before + 1);
  if (text::SameTextAscii(last, "Machine")) return RegistryRoot::LocalMachine;
  if (text::SameTextAscii(last, "User")) return RegistryRoot::CurrentUser;
  return std::nullopt;
}

}  // namespace core
