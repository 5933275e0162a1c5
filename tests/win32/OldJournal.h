#pragma once
// A 50 MB journal as an older program left it: 2 466 lines of about 20 KB,
// an event each, for the tests and benchmarks of its start.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/JournalLine.h"
#include "platform/ChangeSink.h"

namespace testsupport {

inline constexpr int kOldJournalLines = 2466;

inline std::string OldJournalText() {
  std::string log;
  const std::vector<std::uint8_t> data(10 * 1024, 0x5A);
  for (std::uint64_t id = 1; id <= kOldJournalLines; ++id) {
    core::JournalRecord record;
    record.id = id;
    record.session = 1 + id / 25;
    record.action = id;
    record.time = "2026-12-22 10:31:05";
    record.context = {"Удаление программ", "Программа", "", ""};
    record.change = platform::RegistryValueChange(
        platform::RegistryRoot::LocalMachine,
        "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Entry" + std::to_string(id),
        "Blob", platform::RegistryValue{platform::registry_type::Binary, data}, std::nullopt);
    log += core::JournalLine(record) + "\n";
  }
  return log;
}

}  // namespace testsupport
