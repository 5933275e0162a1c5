#pragma once
// A journal file written with the program's own line format: `count`
// records, each an event of its own, each the change of a value of its own
// in `key` from one number to another (one key of many values: the most a
// format's key gathers), and every tenth a file's change instead, which the
// registry formats cannot carry.
#include <string>

#include "core/Journal.h"

namespace testsupport {

inline std::string JournalOfValues(int count, const std::string& key) {
  std::string contents;
  for (int i = 1; i <= count; ++i) {
    core::JournalRecord record;
    record.id = static_cast<std::uint64_t>(i);
    record.session = 1;
    record.action = static_cast<std::uint64_t>(i);
    record.time = "2026-12-22 10:31:05";
    record.context = {"Рамка", "Параметр " + std::to_string(i), "", ""};
    if (i % 10 == 0) {
      record.change = platform::FileChange(platform::ChangeKind::FileContents,
                                           "C:\\Папка\\файл " + std::to_string(i) + ".ini");
      record.change.oldContents = "old";
      record.change.newSize = 3;
    } else {
      const auto number = [](int value) {
        return platform::RegistryValue{
            platform::registry_type::Integer,
            {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8), 0, 0}};
      };
      record.change =
          platform::RegistryValueChange(platform::RegistryRoot::CurrentUser, key,
                                        "Значение " + std::to_string(i), number(i), number(i + 1));
    }
    contents += core::JournalLine(record) + "\n";
  }
  return contents;
}

}  // namespace testsupport
