#pragma once
// Places of the system that the program reads or changes in more than one
// part: the registry keys the system and its shell look in, and the files of
// the Windows folder.
#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace platform {

// Programs started at every logon, below either root; with "-" appended,
// where their switched-off entries are parked.
inline constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Where the system's own startup manager (Windows 8 and later) marks entries
// switched off or on, one value per entry, in the entry's root.
inline constexpr char kStartupApprovedKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved";
// The shell's special folders, by their value names ("Startup", "Personal").
inline constexpr char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Where the shell takes some of those folders from first.
inline constexpr char kUserShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
// The programs that can be uninstalled: below HKEY_LOCAL_MACHINE for the
// machine's, below HKEY_CURRENT_USER for those installed for the user alone.
inline constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// Where Windows looks for its installation files (value SourcePath).
inline constexpr char kSetupKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Setup";
// The shell's restrictions (NoDrives, ...).
inline constexpr char kExplorerPoliciesKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
// The logon: the notice of Windows 9x, and the logon of Windows NT.
inline constexpr char kWinlogonKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Winlogon";
inline constexpr char kWinlogonNtKey[] =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";

// Files of the Windows folder.
inline constexpr char kWinIni[] = "win.ini";
inline constexpr char kSystemIni[] = "system.ini";

// The path of a file or folder in the Windows folder (WindowsDirectory()).
std::string WindowsFile(std::string_view name);

// A registry object on `root` of `view`, no key open yet.
TRegistry RegistryAt(RegistryRoot root, RegistryView view = RegistryView::Native);

}  // namespace platform
