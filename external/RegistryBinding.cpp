#include "external/RegistryBinding.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Exception.h"
#include "platform/Text.h"

namespace external {
namespace {

using database::TDIniFile;
using platform::RegistryRoot;
using platform::TRegistry;

const char kNumbersOnly[] = "Ошибочный символ: можно вводить только числа";

std::string ReadLowerString(const TDIniFile& database, std::string_view section,
                            std::string_view key) {
  return text::LowerAscii(database.ReadString(section, key, ""));
}

RegistryRoot HiveRoot(std::string_view hive) {
  static constexpr std::pair<std::string_view, RegistryRoot> kHives[] = {
      {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
      {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
      {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine},
      {"HKEY_USERS", RegistryRoot::Users},
      {"HKEY_CURRENT_CONFIG", RegistryRoot::CurrentConfig},
      {"HKEY_DYN_DATA", RegistryRoot::DynData},
  };
  const std::string upper = text::UpperAscii(hive);
  for (const auto& [name, root] : kHives) {
    if (upper == name) return root;
  }
  return RegistryRoot::CurrentUser;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Nothing unless every character is a hexadecimal digit and they pair up.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

std::string MalformedBinaryMessage(std::string_view title, std::string_view data) {
  return "Настройка «" + std::string(title) + "» не изменена: её двоичное значение «" +
         std::string(data) +
         "» в базе настроек записано неверно. Нужны шестнадцатеричные цифры (0–9, A–F), "
         "по две на каждый байт.";
}

void Show(const ShowMessageProc& showMessage, const std::string& message) {
  if (showMessage) showMessage(message);
}

bool StoredState(const TRegistry& key, const TDIniFile& database, std::string_view section,
                 const std::string& type, bool fallback) {
  const std::string name = database.ReadString(section, "KeyValue", "");
  const std::string on = database.ReadString(section, "ValueOn", "");
  const std::string off = database.ReadString(section, "ValueOff", "");
  const bool byOn = database.ReadInteger(section, "DefineStatus", 0) != 0;
  // Checked when the data equals ValueOn, or else when it differs from ValueOff.
  const auto decide = [byOn](const auto& data, const auto& onData, const auto& offData) {
    return byOn ? data == onData : data != offData;
  };
  const auto number = [](const std::string& text) {
    const auto value = database::ParseInteger(text);
    if (!value) throw platform::Exception("Invalid integer \"" + text + "\"");
    return *value;
  };
  if (type == "string") {
    return decide(text::UpperAscii(key.ReadString(name)), text::UpperAscii(on),
                  text::UpperAscii(off));
  }
  if (type == "casestring") return decide(key.ReadString(name), on, off);
  if (type == "dword") {
    const std::int32_t data = key.ReadInteger(name);
    return byOn ? data == number(on) : data != number(off);
  }
  if (type == "bindata") {
    return decide(ReadBinaryValue(key, name), text::UpperAscii(on), text::UpperAscii(off));
  }
  return fallback;
}

// The key of an item about to be changed; a key that the user may not change
// throws the registry's refusal.
std::unique_ptr<TRegistry> OpenItemKeyForWriting(std::string_view keyName) {
  const ItemKeyPlace place = ParseKeyName(keyName);
  auto key = std::make_unique<TRegistry>();
  key->SetRootKey(place.root);
  key->OpenKeyForWriting(place.path);
  return key;
}

}  // namespace

ItemKeyPlace ParseKeyName(std::string_view keyName) {
  const size_t backslash = keyName.find('\\');
  const std::string_view hive =
      backslash == std::string_view::npos ? std::string_view() : keyName.substr(0, backslash);
  const std::string_view path =
      backslash == std::string_view::npos ? keyName : keyName.substr(backslash + 1);
  return {HiveRoot(hive), path};
}

ItemKind ReadItemKind(const TDIniFile& database, std::string_view section) {
  const std::string type = ReadLowerString(database, section, "Type");
  if (type == "text") return ItemKind::Text;
  if (type == "edittext") return ItemKind::EditText;
  if (type == "separator") return ItemKind::Separator;
  if (type == "checkbox") return ItemKind::CheckBox;
  if (type == "checkboxdll") return ItemKind::CheckBoxDll;
  return ItemKind::None;
}

std::unique_ptr<TRegistry> OpenItemKey(std::string_view keyName, bool canCreate) {
  const ItemKeyPlace place = ParseKeyName(keyName);
  auto registry = std::make_unique<TRegistry>();
  registry->SetRootKey(place.root);
  const bool opened =
      canCreate ? registry->OpenKey(place.path, true) : registry->OpenKeyReadOnly(place.path);
  if (!opened) return nullptr;
  return registry;
}

std::string ReadBinaryValue(const TRegistry& key, std::string_view name) {
  const int size = key.GetDataSize(name);
  if (size <= 0) throw platform::RegistryError("Error registry record");
  std::vector<std::uint8_t> data(static_cast<size_t>(size));
  const int read = key.ReadBinaryData(name, data);
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(static_cast<size_t>(read) * 2);
  for (int i = 0; i < read; ++i) {
    hex.push_back(kDigits[data[static_cast<size_t>(i)] >> 4]);
    hex.push_back(kDigits[data[static_cast<size_t>(i)] & 0x0F]);
  }
  return hex;
}

void WriteBinaryValue(TRegistry& key, std::string_view name, std::string_view text) {
  const auto bytes = ParseHexBytes(text);
  if (!bytes) {
    throw platform::Exception("Invalid binary data \"" + std::string(text) + "\" for \"" +
                              std::string(name) + "\"");
  }
  key.WriteBinaryData(name, *bytes);
}

bool ReadCheckBoxState(const TDIniFile& database, std::string_view section) {
  const bool ifNoValue = database.ReadInteger(section, "IfNoValue", 0) != 0;
  const auto key = OpenItemKey(database.ReadString(section, "KeyName", ""), false);
  if (!key || !key->ValueExists(database.ReadString(section, "KeyValue", ""))) return ifNoValue;
  // A value of another type, a ValueOn/ValueOff that does not convert or an
  // empty binary value say nothing about the state: the box shows IfNoValue.
  try {
    return StoredState(*key, database, section, ReadLowerString(database, section, "ValueType"),
                       ifNoValue);
  } catch (const platform::Exception&) {
    return ifNoValue;
  }
}

bool WriteCheckBox(bool checked, const TDIniFile& database, std::string_view section,
                   const ShowMessageProc& showMessage) {
  const std::string type = ReadLowerString(database, section, "ValueType");
  const std::string chosen = database.ReadString(section, checked ? "ValueOn" : "ValueOff", "");
  // Refused before the key is touched, so the old value stays as it was.
  if (type == "bindata" && !ParseHexBytes(chosen)) {
    Show(showMessage, MalformedBinaryMessage(database.ReadString(section, "Title", ""), chosen));
    return false;
  }
  const std::string name = database.ReadString(section, "KeyValue", "");
  const auto key = OpenItemKeyForWriting(database.ReadString(section, "KeyName", ""));
  (void)key->DeleteValue(name);  // a missing value is no error
  if (type == "dword") {
    key->WriteInteger(name, database.ReadInteger(section, checked ? "ValueOn" : "ValueOff", 0));
  } else if (type == "string" || type == "casestring") {
    key->WriteString(name, chosen);
  } else if (type == "bindata") {
    WriteBinaryValue(*key, name, chosen);
  }
  // The state that an absent value stands for is stored as an absent value.
  const bool ifNoValue = database.ReadInteger(section, "IfNoValue", 0) != 0;
  if (database.ReadBool(section, "DeleteValue", false) && checked == ifNoValue) {
    (void)key->DeleteValue(name);
  }
  return true;
}

std::string ReadEditText(const TDIniFile& database, std::string_view section) {
  const auto key = OpenItemKey(database.ReadString(section, "KeyName", ""), false);
  if (!key) return {};
  const std::string name = database.ReadString(section, "KeyValue", "");
  // A value that cannot be shown leaves the control empty.
  try {
    if (database.ReadBool(section, "PathName", false)) return key->ReadString(name);
    if (database.ReadBool(section, "DWORD", false)) return std::to_string(key->ReadInteger(name));
    return key->ReadString(name);
  } catch (const platform::Exception&) {
    return {};
  }
}

bool WriteEditText(std::string_view text, const TDIniFile& database, std::string_view section,
                   const ShowMessageProc& showMessage) {
  // A path is always a string, as it is read.
  const bool dword =
      database.ReadBool(section, "DWORD", false) && !database.ReadBool(section, "PathName", false);
  const std::string name = database.ReadString(section, "KeyValue", "");
  const auto key = OpenItemKeyForWriting(database.ReadString(section, "KeyName", ""));
  bool written = true;
  if (dword) {
    const auto number = database::ParseInteger(text);
    if (number) {
      key->WriteInteger(name, *number);
    } else {
      Show(showMessage, kNumbersOnly);
      written = false;
    }
  } else {
    key->WriteString(name, text);
  }
  if (text.empty() && database.ReadBool(section, "DeleteValue", false)) {
    (void)key->DeleteValue(name);
  }
  return written;
}

ItemKind ItemChanged(const TDIniFile& database, std::string_view section, bool checked,
                     std::string_view text, const ShowMessageProc& showMessage) {
  const ItemKind kind = ReadItemKind(database, section);
  if (kind == ItemKind::EditText) {
    (void)WriteEditText(text, database, section, showMessage);
  } else if (kind == ItemKind::CheckBox) {
    (void)WriteCheckBox(checked, database, section, showMessage);
  }
  return kind;
}

}  // namespace external
