#include "core/ChangeEffects.h"

#include <algorithm>
#include <cctype>

#include "platform/Text.h"

namespace core {
namespace {

using platform::RegistryRoot;

// Whose hive a rule speaks of. The machine's classes and the user's classes
// are both HKEY_CLASSES_ROOT as the shell reads it; a user's hive below
// HKEY_USERS is that user's HKEY_CURRENT_USER, but ".Default" is the profile
// of the logon screen, which only the logon screen reads.
enum Hive : unsigned { kUser = 1, kMachine = 2, kClasses = 4, kLogonScreen = 8 };

struct Rule {
  unsigned hives;
  std::string_view key;
  // Empty: every value of the key and of the keys below it.
  std::string_view value;
  EffectWhen when;
  std::string_view section;
  bool windows9xOnly = false;
};

constexpr unsigned kUserOrMachine = kUser | kMachine | kLogonScreen;

// First match wins: a value's rule before its key's, a key's before its parent's.
constexpr Rule kRules[] = {
    // The shell reads its restrictions when it starts; the "Policy"
    // notification is what the system itself sends when policies change.
    {kUserOrMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", "",
     EffectWhen::Explorer, "Policy"},
    {kUserOrMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\ActiveDesktop", "",
     EffectWhen::Explorer, "Policy"},
    // The network password cache is made at logon.
    {kMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Network",
     "DisablePwdCaching", EffectWhen::Logon, ""},
    // Read by MS-DOS prompts as they start; no rule of ours can say more.
    {kUserOrMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\WinOldApp", "",
     EffectWhen::Now, ""},
    // The programs they restrict read them as they open.
    {kUserOrMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies", "",
     EffectWhen::Notify, "Policy"},
    {kUserOrMachine, "Software\\Policies", "", EffectWhen::Notify, "Policy"},

    // The logon screen's desktop reads its own profile when it next shows.
    {kLogonScreen, "Control Panel", "", EffectWhen::Logon, ""},
    // The desktop and mouse settings: told by the leaf key's name.
    {kUser, "Control Panel\\Desktop\\WindowMetrics", "", EffectWhen::Notify, "WindowMetrics"},
    {kUser, "Control Panel\\Desktop", "", EffectWhen::Notify, "Desktop"},
    {kUser, "Control Panel\\Mouse", "", EffectWhen::Notify, "Mouse"},
    {kUser, "Environment", "", EffectWhen::Notify, "Environment"},
    {kMachine, "System\\CurrentControlSet\\Control\\Session Manager\\Environment", "",
     EffectWhen::Notify, "Environment"},

    // What starts with the session is read as it begins.
    {kUserOrMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "", EffectWhen::Logon,
     ""},
    {kUserOrMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Run-", "", EffectWhen::Logon,
     ""},
    {kUserOrMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "", EffectWhen::Logon,
     ""},
    {kUserOrMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved", "",
     EffectWhen::Logon, ""},
    // Services of Windows 95/98 start with the system.
    {kMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices", "", EffectWhen::Restart,
     ""},
    {kMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\RunServicesOnce", "",
     EffectWhen::Restart, ""},
    {kUserOrMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", "",
     EffectWhen::Logon, ""},
    {kUserOrMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Winlogon", "",
     EffectWhen::Logon, ""},
    // The folders are read when the profile is loaded.
    {kUserOrMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "",
     EffectWhen::Logon, ""},
    {kUserOrMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
     "", EffectWhen::Logon, ""},
    // The icon cache is sized as the shell starts.
    {kMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer", "MaxCachedIcons",
     EffectWhen::Explorer, ""},
    {kMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer", "Max Cached Icons",
     EffectWhen::Explorer, ""},

    // The shell draws the desktop's icons and their overlays from what it
    // read when it started.
    {kClasses, "CLSID\\{645FF040-5081-101B-9F08-00AA002F954E}", "", EffectWhen::Explorer, ""},
    {kClasses, "lnkfile", "IsShortcut", EffectWhen::Explorer, ""},
    {kClasses, "piffile", "IsShortcut", EffectWhen::Explorer, ""},
    {kClasses, "Paint.Picture\\DefaultIcon", "", EffectWhen::Explorer, ""},
    {kClasses, "Network\\SharingHandler", "", EffectWhen::Explorer, ""},

    // Read when their service or driver starts, most with the system; the
    // modem strings each time a modem dials.
    {kMachine, "System\\CurrentControlSet\\Services\\Class\\Modem", "", EffectWhen::Now, ""},
    // The virtual drivers of Windows 95/98/Me, which the NT family has none of.
    {kMachine, "System\\CurrentControlSet\\Services\\VxD", "", EffectWhen::Restart, "", true},
    {kMachine, "System\\CurrentControlSet\\Services", "", EffectWhen::Restart, ""},
    // Read as the system starts.
    {kMachine, "System\\CurrentControlSet\\Control", "", EffectWhen::Restart, ""},
};

std::string_view TrimBackslashes(std::string_view key) {
  while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
  while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  return key;
}

// `key` is `parent` or below it, whole names compared.
bool IsAtOrBelow(std::string_view key, std::string_view parent) {
  if (key.size() < parent.size() || !text::SameTextAscii(key.substr(0, parent.size()), parent)) {
    return false;
  }
  return key.size() == parent.size() || key[parent.size()] == '\\';
}

// "System\ControlSet001\..." as the running system reads it, CurrentControlSet.
std::string CurrentControlSetPath(std::string_view key) {
  constexpr std::string_view kSystem = "System\\ControlSet";
  if (key.size() > kSystem.size() + 3 &&
      text::SameTextAscii(key.substr(0, kSystem.size()), kSystem) &&
      std::all_of(key.begin() + kSystem.size(), key.begin() + kSystem.size() + 3,
                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
      (key.size() == kSystem.size() + 3 || key[kSystem.size() + 3] == '\\')) {
    return "System\\CurrentControlSet" + std::string(key.substr(kSystem.size() + 3));
  }
  return std::string(key);
}

struct HivePlace {
  Hive hive;
  std::string key;
};

HivePlace HiveOf(RegistryRoot root, std::string_view key) {
  key = TrimBackslashes(key);
  constexpr std::string_view kClassesKey = "Software\\Classes";
  switch (root) {
    case RegistryRoot::ClassesRoot:
      return {kClasses, std::string(key)};
    case RegistryRoot::LocalMachine:
    case RegistryRoot::CurrentUser:
      if (IsAtOrBelow(key, kClassesKey)) {
        return {kClasses, std::string(TrimBackslashes(key.substr(kClassesKey.size())))};
      }
      return {root == RegistryRoot::LocalMachine ? kMachine : kUser, CurrentControlSetPath(key)};
    case RegistryRoot::Users: {
      const std::size_t slash = key.find('\\');
      const std::string_view profile = key.substr(0, slash);
      const std::string_view below =
          slash == std::string_view::npos ? std::string_view() : key.substr(slash + 1);
      return {text::SameTextAscii(profile, ".Default") ? kLogonScreen : kUser, std::string(below)};
    }
    case RegistryRoot::CurrentConfig:
    case RegistryRoot::DynData:
      break;
  }
  return {kMachine, std::string(key)};
}

std::string_view FileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FolderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view LeafOf(std::string_view key) { return FileNameOf(TrimBackslashes(key)); }

}  // namespace

ChangeEffect EffectOfRegistryPlace(RegistryRoot root, std::string_view key,
                                   std::string_view value) {
  const HivePlace place = HiveOf(root, key);
  for (const Rule& rule : kRules) {
    if (!(rule.hives & place.hive)) continue;
    const bool matches = rule.value.empty() ? IsAtOrBelow(place.key, rule.key)
                                            : text::SameTextAscii(place.key, rule.key) &&
                                                  text::SameTextAscii(value, rule.value);
    if (matches) return {rule.when, std::string(rule.section), rule.windows9xOnly};
  }
  return {};
}

ChangeEffect EffectOfFile(std::string_view path, const EffectFolders& folders) {
  const std::string_view name = FileNameOf(path);
  // Read as Windows 95/98/Me starts: the boot options and the disk cache's
  // section, the only one the program writes there. The NT family reads neither.
  for (std::string_view boot : {"msdos.sys", "system.ini"}) {
    if (text::SameTextAscii(name, boot)) return {EffectWhen::Restart, "", true};
  }
  for (std::string_view boot : {"config.sys", "autoexec.bat"}) {
    if (text::SameTextAscii(name, boot)) return {EffectWhen::Restart, ""};
  }
  // Its "run" and "load" lines start programs as the session begins.
  if (text::SameTextAscii(name, "win.ini")) return {EffectWhen::Logon, ""};
  const std::string_view folder = TrimBackslashes(FolderOf(path));
  for (const std::string& startup : folders.startup) {
    if (!startup.empty() && text::SameTextAscii(folder, TrimBackslashes(startup))) {
      return {EffectWhen::Logon, ""};
    }
  }
  return {};
}

ChangeEffect EffectOfChange(const platform::Change& change, const EffectFolders& folders) {
  switch (change.kind) {
    case platform::ChangeKind::RegistryValue:
    case platform::ChangeKind::RegistryKeyRemoved:
      return EffectOfRegistryPlace(change.root, change.path, change.name);
    case platform::ChangeKind::RegistryKeyCreated:
      // An empty key changes nothing until a value is written into it.
      return {};
    case platform::ChangeKind::FileMoved:
    case platform::ChangeKind::FileCopied: {
      const ChangeEffect from = EffectOfFile(change.path, folders);
      const ChangeEffect to = EffectOfFile(change.target, folders);
      return from.when >= to.when ? from : to;
    }
    case platform::ChangeKind::FileContents:
    case platform::ChangeKind::FileAttributes:
    case platform::ChangeKind::FileRemoved:
      return EffectOfFile(change.path, folders);
  }
  return {};
}

namespace {

constexpr std::pair<EffectWhen, std::string_view> kKeyTexts[] = {
    {EffectWhen::Now, "now"},           {EffectWhen::Notify, "notify"},
    {EffectWhen::Explorer, "explorer"}, {EffectWhen::Logon, "logon"},
    {EffectWhen::Restart, "restart"},
};

}  // namespace

std::optional<EffectWhen> ParseEffectKey(std::string_view text) {
  for (const auto& [when, key] : kKeyTexts) {
    if (text::SameTextAscii(text, key)) return when;
  }
  return std::nullopt;
}

std::string_view EffectKeyText(EffectWhen when) {
  for (const auto& [known, key] : kKeyTexts) {
    if (known == when) return key;
  }
  return {};
}

ChangeEffect EffectNamedOr(std::string_view named, const ChangeEffect& place,
                           std::string_view key) {
  const std::optional<EffectWhen> when = ParseEffectKey(named);
  if (!when) return place;
  ChangeEffect effect{*when, ""};
  if (*when == EffectWhen::Notify) {
    effect.section = place.section.empty() ? std::string(LeafOf(key)) : place.section;
  }
  return effect;
}

ChangeEffect EffectOfRecord(const JournalRecord& record, const EffectFolders& folders) {
  const ChangeEffect place = EffectOfChange(record.change, folders);
  if (record.change.kind == platform::ChangeKind::RegistryKeyCreated) return place;
  return EffectNamedOr(record.context.effect, place, record.change.path);
}

std::string_view EffectText(EffectWhen when) {
  switch (when) {
    case EffectWhen::Now:
      return "сразу";
    case EffectWhen::Notify:
      return "после уведомления";
    case EffectWhen::Explorer:
      return "после перезапуска Проводника";
    case EffectWhen::Logon:
      return "после повторного входа в систему";
    case EffectWhen::Restart:
      return "после перезагрузки";
  }
  return {};
}

std::string EffectHintLine(EffectWhen when) {
  return "Вступает в силу: " + std::string(EffectText(when));
}

std::string EffectHintLine(const ChangeEffect& effect, bool ntFamily) {
  if (effect.windows9xOnly && ntFamily) return "Не действует в этой версии Windows";
  return EffectHintLine(effect.when);
}

EffectWhen PendingEffect(const std::deque<JournalRecord>& records, std::uint64_t session,
                         std::uint64_t explorerSatisfiedThrough, bool ntFamily,
                         const EffectFolders& folders) {
  EffectWhen strongest = EffectWhen::Now;
  // This session's records are the newest ones.
  for (auto it = records.rbegin(); it != records.rend() && it->session == session; ++it) {
    const JournalRecord& record = *it;
    if (record.undone || record.undoes || record.ChangesNothing()) continue;
    const ChangeEffect effect = EffectOfRecord(record, folders);
    if (effect.windows9xOnly && ntFamily) continue;
    EffectWhen when = effect.when;
    if (when == EffectWhen::Explorer && record.id <= explorerSatisfiedThrough) continue;
    if (when == EffectWhen::Notify) when = EffectWhen::Now;
    strongest = std::max(strongest, when);
  }
  return strongest;
}

}  // namespace core
