// A journal of about 50 MB left by an older program, taken in at the start
// as the main window does it, at its clock's ticks: it is read, cut to its
// newest events and written anew while the window goes on answering, and a
// change made meanwhile reaches the new file after the kept lines.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "AnswerWatch.h"
#include "OldJournal.h"
#include "TempFolder.h"
#include "UiDriver.h"
#include "core/Journal.h"
#include "platform/ChangeSink.h"
#include "platform/Files.h"
#include "ui/Forms.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kAnswerWithinMs = 100;
constexpr int kOldLines = testsupport::kOldJournalLines;

std::uint64_t LastIdIn(const std::string& path) {
  const std::string log = platform::ReadWholeFile(path);
  std::uint64_t last = 0;
  size_t start = 0;
  for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
    if (auto record = core::ParseJournalLine(std::string_view(log).substr(start, end - start))) {
      last = record->id;
    }
  }
  return last;
}

using JournalStartWindows = UiTest;

TEST_F(JournalStartWindows, AFiftyMegabyteJournalIsTrimmedWhileTheWindowAnswers) {
  testsupport::TempFolder folder;
  const std::string path = folder.File("journal.log");
  const std::string old = testsupport::OldJournalText();
  testsupport::WriteBytes(path, old);
  ASSERT_GT(old.size(), 48u * 1024 * 1024);

  ui::TForm* form = NewForm();
  form->Show();
  User().Pump();
  core::TJournal journal(path);
  std::uint64_t event = 1;
  journal.ActionOf = [&event] { return event; };
  const platform::ScopedChangeSink sink(journal);

  testsupport::AnswerWatch watch(ui::win32::Handle(*form));
  const auto start = Clock::now();
  auto lastTick = start;
  bool changedMeanwhile = false;
  journal.ReadInBackground();
  while ((!journal.Loaded() || journal.Rewriting()) &&
         Clock::now() - start < std::chrono::seconds(30)) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    ui::Application->ProcessMessages();
    if (Clock::now() - lastTick < std::chrono::milliseconds(100)) continue;
    lastTick = Clock::now();
    journal.ReadInBackground();
    if (journal.Rewriting() && !changedMeanwhile) {
      ++event;
      journal.Changing(platform::RegistryValueChange(
          platform::RegistryRoot::CurrentUser, "Software\\LumbrelTests\\journal-start", "V",
          std::nullopt, platform::RegistryValue{platform::registry_type::Integer, {1, 0, 0, 0}}));
      journal.Changed(true);
      changedMeanwhile = true;
    }
  }
  const double taken = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  // Its last question is answered here, while it stops.
  std::future<double> stopped = std::async(std::launch::async, [&watch] { return watch.Stop(); });
  while (stopped.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    ui::Application->ProcessMessages();
  }
  const double longest = stopped.get();
  std::printf("[ figures  ] read and written anew in %.0f ms, longest unanswered %.0f ms\n", taken,
              longest);
  ASSERT_TRUE(journal.Loaded());
  ASSERT_FALSE(journal.Rewriting());
  EXPECT_TRUE(changedMeanwhile);
  EXPECT_LT(longest, kAnswerWithinMs);
  EXPECT_LE(*platform::FileSize(path), core::TJournal::kKeptBytes);
  EXPECT_EQ(LastIdIn(path), kOldLines + 1u);
  EXPECT_EQ(journal.Records().back().id, kOldLines + 1u);
}

}  // namespace
}  // namespace uitest
