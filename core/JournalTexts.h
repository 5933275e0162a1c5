#pragma once
// A journal record as the journal window and the questions about it show it:
// its place, its states before and after, its time.
#include <optional>
#include <string>

#include "core/JournalLine.h"
#include "platform/ChangeSink.h"

namespace core {

// A value or file state as the user reads it: the text of a string, the
// number of an integer, the bytes of binary data, "нет значения".
std::string ShownValue(const std::optional<platform::RegistryValue>& value);
// Before (old) or after a record, as the journal window shows it.
std::string ShownState(const JournalRecord& record, bool old);
// A key with what is below it: "раздел с 3 параметрами и 1 подразделом",
// every depth counted; "пустой раздел".
std::string ShownKey(const platform::RegistryTree& tree);
// A record's time "2026-12-22 10:31:05" as the user reads it: "22.12.2026 10:31:05".
std::string ShownTime(const std::string& time);
// Where the record's change was made: the value's full key and name, the file.
std::string ShownPlace(const platform::Change& change);
// The changed key's path below its root as the native view names it: a key of
// the machine's software in the redirected view is below Software\WOW6432Node.
std::string ViewKeyPath(const platform::Change& change);

}  // namespace core
