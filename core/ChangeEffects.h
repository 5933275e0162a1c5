#pragma once
// When a change takes effect, from the place it was made: at once, once the
// program tells the running programs (a WM_SETTINGCHANGE with a section
// name), once the shell's Explorer starts again, at the next logon, or after
// a restart. The rules come from how the system reads each place; a place no
// rule names takes effect at once, as the registry itself does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Journal.h"
#include "platform/ChangeSink.h"
#include "platform/RegistryStore.h"

namespace core {

// Weakest first: a stronger pending effect covers the weaker ones.
enum class EffectWhen { Now, Notify, Explorer, Logon, Restart };

struct ChangeEffect {
  EffectWhen when = EffectWhen::Now;
  // What a notification names (WM_SETTINGCHANGE's text: "Policy", a key's
  // leaf name); empty: nothing is broadcast.
  std::string section;
  // Read only by Windows 95/98/Me: on the NT family the change never acts.
  bool windows9xOnly = false;
  bool operator==(const ChangeEffect&) const = default;
};

// The rule of a registry value; `key` is below `root`, with or without a
// trailing backslash, in any ASCII letter case.
ChangeEffect EffectOfRegistryPlace(platform::RegistryRoot root, std::string_view key,
                                   std::string_view value);

// Folders whose files act at logon (the Startup folders), full paths.
struct EffectFolders {
  std::vector<std::string> startup;
};
// The rule of a file, by its name and folder.
ChangeEffect EffectOfFile(std::string_view path, const EffectFolders& folders = {});
// The rule of a journaled change's place.
ChangeEffect EffectOfChange(const platform::Change& change, const EffectFolders& folders = {});

// An item's Effect= key: "now", "notify", "explorer", "logon", "restart" in
// any ASCII letter case; nothing for any other text, the empty one included.
std::optional<EffectWhen> ParseEffectKey(std::string_view text);
std::string_view EffectKeyText(EffectWhen when);
// The effect of a write through an item whose Effect= says `named`: that
// one, with the place's section, or the key's leaf name where the place has
// none to broadcast; the place's rule when `named` is not a known word.
ChangeEffect EffectNamedOr(std::string_view named, const ChangeEffect& place, std::string_view key);
// A record's effect: its item's Effect= over the rule of its place.
ChangeEffect EffectOfRecord(const JournalRecord& record, const EffectFolders& folders = {});

// "после перезапуска Проводника", "сразу", ...
std::string_view EffectText(EffectWhen when);
// A setting's hint line: "Вступает в силу: после перезапуска Проводника";
// on the NT family (`ntFamily`) a place only Windows 95/98/Me reads says
// "Не действует в этой версии Windows".
std::string EffectHintLine(EffectWhen when);
std::string EffectHintLine(const ChangeEffect& effect, bool ntFamily);

// The strongest effect this session's live changes still wait for
// (Explorer, Logon or Restart; Now when none waits): records of `session`
// that are neither undone nor an undo, that change something, and, for an
// Explorer restart, were made after the record `explorerSatisfiedThrough`
// (the newest record when Explorer was last started again). On the NT family
// a change of a place only Windows 95/98/Me reads waits for nothing.
EffectWhen PendingEffect(const std::deque<JournalRecord>& records, std::uint64_t session,
                         std::uint64_t explorerSatisfiedThrough, bool ntFamily,
                         const EffectFolders& folders = {});

}  // namespace core
