// What the change journal adds to a check box's write on the real registry:
// the same item written by turns with the journal recording and without it,
// the item that deletes, writes and deletes its value again at each click.
// Prints both medians and their ratio; it measures, it never fails.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Journal.h"
#include "database/DIniFile.h"
#include "external/RegistryBinding.h"
#include "platform/ChangeSink.h"
#include "platform/Registry.h"

namespace {

using Clock = std::chrono::steady_clock;

double MedianMicroseconds(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

}  // namespace

int main() {
  constexpr int kRounds = 2000;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("lumbrel-journal-bench-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const std::u8string folderText = folder.u8string() + u8"\\";
  const std::string base(folderText.begin(), folderText.end());
  const std::string key =
      "Software\\LumbrelTests\\journal-bench-" + std::to_string(GetCurrentProcessId());

  std::vector<double> with, without;
  {
    database::TDIniFile database(base + "bench.ini");
    database.WriteString("I0", "Type", "CheckBox");
    database.WriteString("I0", "Title", "Убрать пункт \"Завершение работы\"");
    database.WriteString("I0", "KeyName", "HKEY_CURRENT_USER\\" + key);
    database.WriteString("I0", "KeyValue", "NoClose");
    database.WriteString("I0", "ValueType", "BinData");
    database.WriteString("I0", "ValueOn", "01000000");
    database.WriteString("I0", "ValueOff", "00000000");
    database.WriteString("I0", "DeleteValue", "1");
    database.SetModified(false);
    const auto show = [](const std::string&) {};

    core::TJournal journal(base + "journal.log");
    std::uint64_t action = 0;
    // Each write is a click of its own, as the main window's events are.
    journal.ActionOf = [&action] { return action; };
    journal.ContextOf = [] { return core::JournalContext{"Рамка", "Флажок", "", ""}; };
    // Neither side pays for creating the key.
    (void)external::WriteCheckBox(false, database, "I0", show);
    for (int round = 0; round < kRounds; ++round) {
      // By turns, so that a busy moment of the machine costs both sides alike.
      for (const bool recording : {round % 2 == 0, round % 2 != 0}) {
        std::optional<platform::ScopedChangeSink> sink;
        if (recording) sink.emplace(journal);
        // Two clicks, on and off: the off one deletes, writes and deletes.
        for (const bool checked : {true, false}) {
          ++action;
          const auto start = Clock::now();
          (void)external::WriteCheckBox(checked, database, "I0", show);
          const double spent =
              std::chrono::duration<double, std::micro>(Clock::now() - start).count();
          (recording ? with : without).push_back(spent);
        }
      }
    }
    std::printf("journal: %zu records, %s\n", journal.Records().size(),
                journal.Recording() ? "written" : "NOT written");
  }
  // What each start pays for a journal that many clicks have filled.
  const auto loadStart = Clock::now();
  std::size_t loaded = 0;
  {
    const core::TJournal reloaded(base + "journal.log");
    loaded = reloaded.Records().size();
  }
  const double loadMilliseconds =
      std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
  std::printf("the journal loaded as a start loads it: %zu records in %.1f ms\n", loaded,
              loadMilliseconds);
  platform::TRegistry registry;
  (void)registry.DeleteKey(key);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  const double withMedian = MedianMicroseconds(with);
  const double withoutMedian = MedianMicroseconds(without);
  std::printf(
      "check box write (BinData, DeleteValue=1), %d clicks each: without the journal %.1f us, "
      "with it %.1f us, ratio %.3f\n",
      2 * kRounds, withoutMedian, withMedian, withMedian / withoutMedian);
  return 0;
}
