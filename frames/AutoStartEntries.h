#pragma once
// The programs that Windows starts by itself, gathered from the eight places
// it looks at, and the changes that switch them off and on, move, rewrite,
// remove and add them. A switched-off entry is parked beside its place: a
// registry value under the key with "-" appended, a win.ini text under
// "run-", a Startup file with the hidden attribute. One that the system's
// own startup manager switched off stays in its place, with a mark beside it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/SystemPlaces.h"

namespace frames {

// Location codes, as TASHeader::Location holds them (compared exactly).
inline constexpr char kRegUser[] = "RegUser";
inline constexpr char kRegUsers[] = "RegUsers";
inline constexpr char kIni[] = "Ini";
inline constexpr char kMenu[] = "Menu";
inline constexpr char kCommonMenu[] = "Common Menu";

// One entry.
struct TASHeader {
  // Registry: the value name. win.ini: the whole text. Folder: the file name.
  std::string Name;
  std::string Location;
  // Registry: the value's data. win.ini: the whole text. Folder: the full path.
  std::string Command;
  // Registry: the key path below the root. win.ini: its full path. Folder:
  // the full path of the file.
  std::string Source;
  // Windows starts the program.
  bool Enabled = false;
  // A registry entry stays in the view of the registry it was found in and
  // keeps the type of its data when it is switched or moved.
  platform::RegistryView View = platform::RegistryView::Native;
  bool ExpandString = false;
  // Standing where Windows starts it, but switched off by the system's own
  // startup manager (its mark says so): not Enabled, and switched on where
  // it stands by clearing the mark.
  bool MarkedOff = false;
};

// The entries, owning their records. Entry i belongs to row i of the list
// view; a change replaces the record at its index instead of editing it.
class TASList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const TASHeader& operator[](int index) const { return *items_[index]; }
  void Add(TASHeader header);
  void Replace(int index, TASHeader header);
  void Delete(int index);
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<const TASHeader>> items_;
};

bool IsRegistryEntry(const TASHeader& entry);
bool IsFolderEntry(const TASHeader& entry);
// HKEY_LOCAL_MACHINE for "RegUsers", HKEY_CURRENT_USER otherwise.
platform::RegistryRoot RootOf(const std::string& location);
// The caption of the "Место" column.
std::string PlaceCaption(const std::string& location);
// win.ini's key of the entry's state: "run" or "run-".
const char* IniKeyOf(bool enabled);

// The system's mark of an entry that stands where Windows starts it: the
// value of its name (a Startup file's name) under platform::kStartupApprovedKey's
// "Run", "Run32" (for the redirected view's Run key of HKEY_LOCAL_MACHINE)
// or "StartupFolder", in the entry's root, always in the native view.
// Nothing for win.ini and for the places of switched-off entries.
struct MarkPlace {
  platform::RegistryRoot root = platform::RegistryRoot::CurrentUser;
  std::string key;
  std::string name;
};
std::optional<MarkPlace> MarkPlaceOf(const TASHeader& entry);
// Whether a mark switches its entry off.
bool MarkSwitchesOff(const platform::RegistryValue& mark);

// Appends the entries of the eight places, in this order: the Run and Run-
// keys of HKEY_CURRENT_USER, then of HKEY_LOCAL_MACHINE (each in every view
// the system keeps, the native one first), win.ini's run and run-, the
// user's Startup folder, the common one. Every key opens for reading only
// and nothing is created. A value that is not a string is left out, as
// Windows does not start it. An entry whose mark switches it off is
// MarkedOff.
void LoadAutoStartEntries(TASList& entries);

// The changes below leave everything as it was when they fail, and then give
// the text to tell the user.
using Failure = std::optional<std::string>;

// Carries `from` to where `to` says (registry key, root and view; win.ini
// key; file attributes). The entry is written to its new place first and
// removed from the old one only then; when that removal fails, the new copy
// is removed again. A new place that already holds a value of that name (a
// text, in win.ini) is not overwritten. A MarkedOff entry switched on where
// it stands only has its mark cleared; an entry that arrives enabled in a
// place whose mark would switch it off has that mark cleared too, first, and
// put back when the move fails.
Failure MoveEntry(const TASHeader& from, const TASHeader& to);
// Writes the entry's Command where it stands (registry and win.ini only).
Failure RewriteCommand(const TASHeader& entry);
// Removes the value, the win.ini text or the file. A value or file already
// gone counts as removed; a file that stays keeps its attributes.
Failure RemoveEntry(const TASHeader& entry);
// Writes a new registry entry; a name already taken is refused. A mark that
// would switch it off is cleared, as by MoveEntry.
Failure AddEntry(const TASHeader& entry);

// A program's path as a command line: in double quotes when it holds a
// blank, so that Windows does not start the part before the blank.
std::string CommandLineOf(const std::string& path);

}  // namespace frames
