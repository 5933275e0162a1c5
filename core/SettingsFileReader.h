#pragma once
// Settings files as changes to this machine's registry: a .reg file in
// either of its forms and the registry part of a Group Policy object, read
// whole before anything is applied. A file that cannot be read throws, so
// that nothing of it is applied.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/JournalPlaces.h"
#include "platform/RegistryStore.h"
#include "ui/Exception.h"

namespace core {

// One change a settings file asks for, in the file's order.
struct FileChange {
  // SetValue, DeleteValue, CreateKey or RemoveKey; change.setting is the
  // file's line or record as the user reads it, and may be empty.
  PlaceChange change;
  // A policy's soft write: only where the value is absent.
  bool onlyWhereAbsent = false;
  // Every value of change.key is deleted (action DeleteValue, name empty).
  bool allValues = false;
};

struct SettingsFileContents {
  std::vector<FileChange> changes;
  // One line each for what the file holds that is not applied, in Russian.
  std::vector<std::string> notApplied;
};

// A file that cannot be read: the text names the line (.reg) or the byte
// offset (.pol) and the reason.
class SettingsFileError : public ui::Exception {
 public:
  using ui::Exception::Exception;
};

inline constexpr std::uint64_t kSettingsFileLimit = 64ull * 1024 * 1024;

// The bytes begin as a Registry.pol of version 1.
bool IsPolicyFile(std::string_view bytes);
// "Windows Registry Editor Version 5.00" (UTF-16 LE, with or without its
// byte order mark, or UTF-8 as a text editor saves it) or "REGEDIT4"
// (Windows-1251). Each [key] line is a CreateKey, as the system's import
// creates it, also where values follow; values under a [-key] are listed in
// notApplied. Strings are stored as the registry keeps them, UTF-16 LE with
// their NUL, in both forms: the ANSI form's hex(1), hex(2) and hex(7) bytes
// are converted so.
SettingsFileContents ReadRegFile(std::string_view bytes);
// A Registry.pol names no root: the caller says which side it is for. A
// machine's Software\Classes stays there (HKEY_LOCAL_MACHINE), where the
// classes of every user are kept.
SettingsFileContents ReadPolFile(std::string_view bytes, platform::RegistryRoot root);
// The file at `path`, by its content; one over kSettingsFileLimit is refused.
// A policy file needs `polRoot`.
SettingsFileContents ReadSettingsFile(const std::string& path,
                                      std::optional<platform::RegistryRoot> polRoot);
// Machine or User from the folder the file lies in ("...\Machine\Registry.pol"),
// whatever its case; nothing otherwise.
std::optional<platform::RegistryRoot> PolicyRootOf(const std::string& path);

}  // namespace core
