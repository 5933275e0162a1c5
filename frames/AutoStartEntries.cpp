#include "frames/AutoStartEntries.h"

#include <utility>

#include "database/DIniFile.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace frames {
namespace {

using platform::RegistryRoot;
using platform::RegistryView;

constexpr char kWindowsSection[] = "windows";
using platform::kRunKey;
using platform::kStartupApprovedKey;
using platform::RegistryAt;

platform::TRegistry RegistryFor(const TASHeader& entry) {
  return RegistryAt(RootOf(entry.Location), entry.View);
}

std::string KeyNameOf(const TASHeader& entry) {
  return platform::RootKeyName(RootOf(entry.Location)) + "\\" + entry.Source;
}

// Where an entry stands, as a message names it.
std::string PlaceOf(const TASHeader& entry) {
  if (IsRegistryEntry(entry)) return KeyNameOf(entry);
  if (entry.Location == kIni) return entry.Source + ", ключ " + IniKeyOf(entry.Enabled);
  return entry.Source;
}

// The first byte of a mark that switches on, as the system writes it.
constexpr std::uint8_t kMarkOn = 0x02;

// The marks of one place, read from their key in one opening; none when the
// key is missing.
class PlaceMarks {
 public:
  explicit PlaceMarks(const std::optional<MarkPlace>& place) {
    if (place) {
      key_ = platform::RegistryViewStore(RegistryView::Native)
                 .OpenKey(place->root, place->key, false, true);
    }
  }
  bool SwitchesOff(std::string_view name) const {
    if (!key_) return false;
    const auto value = key_->QueryValue(name);
    return value && MarkSwitchesOff(*value);
  }

 private:
  std::unique_ptr<platform::RegistryKey> key_;
};

// The marks' place of the entries of one place.
std::optional<MarkPlace> MarksOf(const char* location, const std::string& source = "",
                                 RegistryView view = RegistryView::Native) {
  TASHeader entry;
  entry.Location = location;
  entry.Source = source;
  entry.View = view;
  return MarkPlaceOf(entry);
}

std::optional<platform::RegistryValue> ReadMark(const MarkPlace& place) {
  auto key =
      platform::RegistryViewStore(RegistryView::Native).OpenKey(place.root, place.key, false, true);
  return key ? key->QueryValue(place.name) : std::nullopt;
}

void AddRegistryPass(TASList& entries, RegistryView view, RegistryRoot root,
                     const std::string& path, bool enabled, const char* location) {
  platform::TRegistry registry = RegistryAt(root, view);
  if (!registry.OpenKeyReadOnly(path)) return;
  std::vector<std::string> names;
  registry.GetValueNames(names);
  const PlaceMarks marks(MarksOf(location, path, view));
  for (std::string& name : names) {
    auto value = registry.ReadStringValue(name);
    if (!value) continue;
    const bool markedOff = enabled && marks.SwitchesOff(name);
    entries.Add({std::move(name), location, std::move(value->text), path, enabled && !markedOff,
                 view, value->expand, markedOff});
  }
}

void AddWinIni(TASList& entries) {
  const std::string path = platform::WindowsFile(platform::kWinIni);
  std::string run;
  std::string disabled;
  try {
    const database::TDIniFile ini(path);
    run = ini.ReadString(kWindowsSection, IniKeyOf(true), "");
    disabled = ini.ReadString(kWindowsSection, IniKeyOf(false), "");
  } catch (const platform::FileOpenError&) {
    // Unreadable counts as empty, as an unreadable Startup path does.
    return;
  }
  // The text is one entry whatever separators it holds: splitting it would
  // have to guess where a path with blanks ends.
  if (!run.empty()) entries.Add({run, kIni, run, path, true});
  if (!disabled.empty()) entries.Add({disabled, kIni, disabled, path, false});
}

// The folder a Shell Folders value names, ending in a delimiter; empty when
// it cannot be read.
std::string StartupFolder(RegistryRoot root, const char* valueName) {
  platform::TRegistry registry = RegistryAt(root);
  if (!registry.OpenKeyReadOnly(platform::kShellFoldersKey)) return "";
  const auto value = registry.ReadStringValue(valueName);
  if (!value) return "";
  std::string folder = value->text;
  if (!folder.empty() && folder.back() != platform::kPathDelimiter) {
    folder += platform::kPathDelimiter;
  }
  return folder;
}

void AddFolder(TASList& entries, const std::string& folder, const char* location) {
  const PlaceMarks marks(MarksOf(location));
  for (platform::FolderEntry& file : platform::ListFolder(folder + "*.*")) {
    if (text::LowerAscii(file.Name) == "desktop.ini") continue;
    const std::string path = folder + file.Name;
    const bool shown = !file.Attributes.Has(platform::FileAttributes::Hidden);
    const bool markedOff = shown && marks.SwitchesOff(file.Name);
    entries.Add({std::move(file.Name), location, path, path, shown && !markedOff,
                 RegistryView::Native, false, markedOff});
  }
}

// Sets the mark of `to` to on when it says off: the first byte 02, the rest
// and the type as they were. `before` gets the value replaced.
Failure ClearOffMark(const TASHeader& to, std::optional<platform::RegistryValue>& before) {
  const std::optional<MarkPlace> place = MarkPlaceOf(to);
  if (!place) return std::nullopt;
  std::optional<platform::RegistryValue> mark = ReadMark(*place);
  if (!mark || !MarkSwitchesOff(*mark)) return std::nullopt;
  platform::RegistryValue on = *mark;
  on.data[0] = kMarkOn;
  try {
    platform::TRegistry registry = RegistryAt(place->root);
    if (!registry.OpenKey(place->key, false)) {
      return platform::WriteRefused(place->root, place->key).Message();
    }
    registry.WriteValue(place->name, on);
  } catch (const platform::RegistryError& error) {
    return error.Message();
  }
  before = std::move(mark);
  return std::nullopt;
}

// Puts back a mark that ClearOffMark replaced, when the change it was
// cleared for failed.
void RestoreMark(const TASHeader& to, const platform::RegistryValue& before) {
  const std::optional<MarkPlace> place = MarkPlaceOf(to);
  if (!place) return;
  try {
    platform::TRegistry registry = RegistryAt(place->root);
    if (registry.OpenKey(place->key, false)) registry.WriteValue(place->name, before);
  } catch (const platform::RegistryError&) {
    // The failure of the change is what the user is told.
  }
}

void WriteData(platform::TRegistry& registry, const TASHeader& entry) {
  if (entry.ExpandString) {
    registry.WriteExpandString(entry.Name, entry.Command);
  } else {
    registry.WriteString(entry.Name, entry.Command);
  }
}

// Loads win.ini, lets `change` change it and writes it back; `change` may
// refuse, and then nothing is written.
template <class Change>
Failure ChangeWinIni(const std::string& path, Change change) {
  try {
    database::TDIniFile ini(path);
    if (Failure refused = change(ini)) {
      ini.SetModified(false);
      return refused;
    }
    try {
      ini.UpdateFile();
    } catch (const platform::FileCreateError&) {
      ini.SetModified(false);
      return "Не удалось записать файл: " + path;
    }
  } catch (const platform::FileOpenError&) {
    return "Не удалось прочитать файл: " + path;
  }
  return std::nullopt;
}

Failure RemoveIniText(const TASHeader& entry) {
  return ChangeWinIni(entry.Source, [&](database::TDIniFile& ini) -> Failure {
    ini.DeleteKey(kWindowsSection, IniKeyOf(entry.Enabled));
    return std::nullopt;
  });
}

bool ValueStands(const TASHeader& entry) {
  platform::TRegistry registry = RegistryFor(entry);
  return registry.OpenKeyReadOnly(entry.Source) && registry.ValueExists(entry.Name);
}

// A value already gone counts as removed.
Failure RemoveValue(const TASHeader& entry) {
  {
    platform::TRegistry registry = RegistryFor(entry);
    if (registry.OpenKey(entry.Source, false) && registry.DeleteValue(entry.Name)) {
      return std::nullopt;
    }
  }
  if (!ValueStands(entry)) return std::nullopt;
  return platform::WriteRefused(RootOf(entry.Location), entry.Source).Message();
}

// Writes a value where none of its name stands; `from` is the entry being
// carried there, null for a new one.
Failure WriteNewValue(const TASHeader& to, const TASHeader* from) {
  try {
    platform::TRegistry registry = RegistryFor(to);
    registry.OpenKeyForWriting(to.Source);
    if (registry.ValueExists(to.Name)) {
      return "В " + KeyNameOf(to) + " уже есть значение «" + to.Name + "»: " +
             (from ? "запись из " + PlaceOf(*from) + " не перенесена"
                   : "новая запись не добавлена") +
             ", чтобы не заменить его.";
    }
    WriteData(registry, to);
  } catch (const platform::RegistryError& error) {
    return error.Message();
  }
  return std::nullopt;
}

Failure SwitchIniText(const TASHeader& from, const TASHeader& to) {
  return ChangeWinIni(from.Source, [&](database::TDIniFile& ini) -> Failure {
    const char* target = IniKeyOf(to.Enabled);
    const std::string standing = ini.ReadString(kWindowsSection, target, "");
    if (!standing.empty()) {
      return "В " + from.Source + " ключ " + target + " уже занят текстом «" + standing +
             "»: текст «" + from.Name + "» не перенесён, чтобы не заменить его.";
    }
    ini.DeleteKey(kWindowsSection, IniKeyOf(from.Enabled));
    ini.WriteString(kWindowsSection, target, to.Name);
    return std::nullopt;
  });
}

Failure SetFileState(const TASHeader& to) {
  const platform::FileAttributes state =
      to.Enabled ? platform::FileAttributes()
                 : platform::FileAttributes().With(platform::FileAttributes::Hidden);
  if (platform::SetAttributes(to.Source, state)) return std::nullopt;
  return "Не удалось изменить атрибуты файла: " + to.Source;
}

Failure RemoveStartupFile(const TASHeader& entry) {
  const auto before = platform::AttributesOf(entry.Source);
  if (!before) return std::nullopt;
  // A read-only file is not deleted with its attribute on.
  (void)platform::SetAttributes(entry.Source, platform::FileAttributes());
  if (platform::RemoveFile(entry.Source) || !platform::AttributesOf(entry.Source)) {
    return std::nullopt;
  }
  (void)platform::SetAttributes(entry.Source, *before);
  return "Не удалось удалить файл: " + entry.Source;
}

}  // namespace

void TASList::Add(TASHeader header) {
  items_.push_back(std::make_unique<const TASHeader>(std::move(header)));
}

void TASList::Replace(int index, TASHeader header) {
  items_[index] = std::make_unique<const TASHeader>(std::move(header));
}

void TASList::Delete(int index) { items_.erase(items_.begin() + index); }

bool IsRegistryEntry(const TASHeader& entry) {
  return entry.Location == kRegUser || entry.Location == kRegUsers;
}

bool IsFolderEntry(const TASHeader& entry) {
  return entry.Location == kMenu || entry.Location == kCommonMenu;
}

RegistryRoot RootOf(const std::string& location) {
  return location == kRegUsers ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
}

std::string PlaceCaption(const std::string& location) {
  if (location == kRegUser) return "личный реестр";
  if (location == kRegUsers) return "общий реестр";
  if (location == kIni) return "win.ini";
  if (location == kMenu) return "меню Автозапуск";
  if (location == kCommonMenu) return "меню Автозапуск (общ)";
  return "";
}

const char* IniKeyOf(bool enabled) { return enabled ? "run" : "run-"; }

std::optional<MarkPlace> MarkPlaceOf(const TASHeader& entry) {
  const RegistryRoot root = RootOf(entry.Location);
  const std::string approved = std::string(kStartupApprovedKey) + "\\";
  if (IsFolderEntry(entry)) {
    const RegistryRoot folderRoot =
        entry.Location == kCommonMenu ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
    return MarkPlace{folderRoot, approved + "StartupFolder", entry.Name};
  }
  if (!IsRegistryEntry(entry) || entry.Source != kRunKey) return std::nullopt;
  const bool run32 = root == RegistryRoot::LocalMachine && entry.View == RegistryView::Redirected32;
  return MarkPlace{root, approved + (run32 ? "Run32" : "Run"), entry.Name};
}

// The system writes binary data of 12 bytes: the first 02 (also seen: 06)
// for on, 03 (also seen: 07) for off, then the time of the switch. Only 03
// and 07 count as off: a mark that is empty, of another first byte or not
// binary data is none that the system is known to read as off, and an entry
// is rather shown as its place says than switched off on a guess. A short
// mark is read by its first byte all the same.
bool MarkSwitchesOff(const platform::RegistryValue& mark) {
  return mark.type == platform::registry_type::Binary && !mark.data.empty() &&
         (mark.data[0] == 0x03 || mark.data[0] == 0x07);
}

void LoadAutoStartEntries(TASList& entries) {
  const std::string run = kRunKey;
  const std::string disabled = run + "-";
  AddRegistryPass(entries, RegistryView::Native, RegistryRoot::CurrentUser, run, true, kRegUser);
  AddRegistryPass(entries, RegistryView::Native, RegistryRoot::CurrentUser, disabled, false,
                  kRegUser);
  for (const auto& [path, enabled] : {std::pair{run, true}, std::pair{disabled, false}}) {
    for (RegistryView view : platform::RegistryViews()) {
      AddRegistryPass(entries, view, RegistryRoot::LocalMachine, path, enabled, kRegUsers);
    }
  }
  AddWinIni(entries);
  const std::string user = StartupFolder(RegistryRoot::CurrentUser, "Startup");
  if (!user.empty()) AddFolder(entries, user, kMenu);
  const std::string common = StartupFolder(RegistryRoot::LocalMachine, "Common Startup");
  if (!common.empty() && !text::SameTextAscii(common, user)) {
    AddFolder(entries, common, kCommonMenu);
  }
}

namespace {

Failure CarryEntry(const TASHeader& from, const TASHeader& to) {
  if (IsFolderEntry(from)) return SetFileState(to);
  if (from.Location == kIni && to.Location == kIni) return SwitchIniText(from, to);
  if (Failure refused = WriteNewValue(to, &from)) return refused;
  Failure removed = from.Location == kIni ? RemoveIniText(from) : RemoveValue(from);
  if (removed) {
    platform::TRegistry registry = RegistryFor(to);
    if (registry.OpenKey(to.Source, false)) (void)registry.DeleteValue(to.Name);
  }
  return removed;
}

// Runs `change` once a mark that would keep the entry arriving at `to` off
// is cleared; the mark comes back when `change` fails.
template <class Change>
Failure WithOffMarkCleared(const TASHeader& to, Change change) {
  std::optional<platform::RegistryValue> mark;
  if (to.Enabled) {
    if (Failure refused = ClearOffMark(to, mark)) return refused;
  }
  Failure failure = change();
  if (failure && mark) RestoreMark(to, *mark);
  return failure;
}

}  // namespace

Failure MoveEntry(const TASHeader& from, const TASHeader& to) {
  const bool inPlace = from.MarkedOff && to.Enabled && from.Location == to.Location &&
                       from.Source == to.Source && from.View == to.View;
  return WithOffMarkCleared(
      to, [&]() -> Failure { return inPlace ? std::nullopt : CarryEntry(from, to); });
}

Failure RewriteCommand(const TASHeader& entry) {
  if (entry.Location == kIni) {
    // win.ini is Windows-1251 text: another character would reach it as "?".
    if (const std::string outside = text::CharactersOutsideCp1251(entry.Command);
        !outside.empty()) {
      const bool one = text::CodePoints(outside).size() == 1;
      return std::string(one ? "Символ «" : "Символы «") + outside +
             "» нельзя записать в win.ini (кодировка Windows-1251).";
    }
    return ChangeWinIni(entry.Source, [&](database::TDIniFile& ini) -> Failure {
      ini.WriteString(kWindowsSection, IniKeyOf(entry.Enabled), entry.Command);
      return std::nullopt;
    });
  }
  try {
    platform::TRegistry registry = RegistryFor(entry);
    if (!registry.OpenKey(entry.Source, false)) {
      return platform::WriteRefused(RootOf(entry.Location), entry.Source).Message();
    }
    WriteData(registry, entry);
  } catch (const platform::RegistryError& error) {
    return error.Message();
  }
  return std::nullopt;
}

Failure RemoveEntry(const TASHeader& entry) {
  if (entry.Location == kIni) return RemoveIniText(entry);
  if (IsRegistryEntry(entry)) return RemoveValue(entry);
  return RemoveStartupFile(entry);
}

Failure AddEntry(const TASHeader& entry) {
  return WithOffMarkCleared(entry, [&] { return WriteNewValue(entry, nullptr); });
}

std::string CommandLineOf(const std::string& path) {
  if (path.find(' ') == std::string::npos || path.front() == '"') return path;
  return "\"" + path + "\"";
}

}  // namespace frames
