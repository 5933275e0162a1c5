#pragma once
// The binding of external-frame items to registry values. A CheckBox item
// stands for one value in one of two states, an EditText item for a value
// shown as text. Nothing is cached: every call reads the item's keys from the
// database again, and every read or write of the registry opens the key and
// releases it before returning.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "database/DIniFile.h"
#include "platform/Registry.h"

namespace external {

// Shows a plain modal message to the user; the main window binds it to its
// message box.
using ShowMessageProc = std::function<void(const std::string& message)>;

// The item kinds, from the item section's Type compared in any ASCII letter
// case; a Type that is none of them (or only the beginning of one) is None.
enum class ItemKind { None, Text, EditText, Separator, CheckBox, CheckBoxDll };
ItemKind ReadItemKind(const database::TDIniFile& database, std::string_view section);

// Where an item's KeyName points: an unknown hive, or no backslash at all,
// means the whole path after the first backslash (or the whole text) below
// HKEY_CURRENT_USER.
struct ItemKeyPlace {
  platform::RegistryRoot root;
  std::string_view path;
};
ItemKeyPlace ParseKeyName(std::string_view keyName);

// The key that `keyName` names: a hive name, a backslash and the path below
// it; an unknown hive, or no backslash at all, means the whole path after the
// first backslash (or the whole text) below HKEY_CURRENT_USER. Without
// `canCreate` the key opens for reading only and a missing key gives null;
// with it, for writing, and a key the user may only read gives null.
std::unique_ptr<platform::TRegistry> OpenItemKey(std::string_view keyName, bool canCreate);

// The value's bytes as upper-case hexadecimal digit pairs, in storage order.
// Throws platform::RegistryError "Error registry record" when the value is
// absent or empty, and the registry's own error for strings and integers.
std::string ReadBinaryValue(const platform::TRegistry& key, std::string_view name);
// Writes `text` (hexadecimal digit pairs, either letter case) as REG_BINARY;
// the empty text writes an empty value. Text that is not such pairs throws
// platform::Exception and writes nothing.
void WriteBinaryValue(platform::TRegistry& key, std::string_view name, std::string_view text);

// A CheckBox item's state as stored; the IfNoValue state when the key or the
// value is missing, unreadable or of another type, or ValueType is unknown.
bool ReadCheckBoxState(const database::TDIniFile& database, std::string_view section);
// Stores the state that the user has just given the box. False when nothing
// was written, after telling the user why: the item's binary data is
// malformed (the value then keeps what it had). A key the user may not change
// throws platform::WriteRefused, as do other registry errors while writing;
// the key is released all the same.
bool WriteCheckBox(bool checked, const database::TDIniFile& database, std::string_view section,
                   const ShowMessageProc& showMessage);

// An EditText item's initial text: the value as a string, or as a signed
// decimal number for DWORD items; empty when it cannot be read.
std::string ReadEditText(const database::TDIniFile& database, std::string_view section);
// Stores the text of an EditText item after a change. A DWORD item whose text
// is not a 32-bit integer keeps its value and the user is told; an empty text
// deletes the value when the item says DeleteValue. False when the number was
// refused; a key the user may not change throws platform::WriteRefused.
bool WriteEditText(std::string_view text, const database::TDIniFile& database,
                   std::string_view section, const ShowMessageProc& showMessage);

// The change handler's work for the item in `section`, after the caller has
// found the section through the control's record: an EditText item stores
// `text` (the edit's text, or the path editor's Path for a PathName item), a
// CheckBox item stores `checked`. Returns the kind read from the database;
// CheckBoxDll items, whose plug-in decides, are left to the caller.
ItemKind ItemChanged(const database::TDIniFile& database, std::string_view section, bool checked,
                     std::string_view text, const ShowMessageProc& showMessage);

}  // namespace external
