// The real Lumbrel.exe started on a change journal of about 50 MB (2 466
// lines of 20 KB, an older program's): the time to its first window painted,
// the longest the window then leaves a message unanswered in its first four
// seconds, the time from Ctrl+J to the journal's window painted, typed at
// once and after four seconds, and the memory afterwards. Prints the
// median of 5 starts of each; it measures, it never fails.
//
// With a path as its argument it times that program instead of the build's
// Lumbrel.exe, so that two builds can be held against each other.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OldJournal.h"
#include "SavedKeyTree.h"
#include "core/Journal.h"
#include "core/RegistryKeys.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
constexpr DWORD kPatience = 60000;

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

struct Search {
  DWORD processId;
  // The main window's owner: none; the journal window's: the main window.
  HWND owner;
  HWND found;
};

BOOL CALLBACK MatchShownWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 63);
  if (owner != search.processId || !IsWindowVisible(window) ||
      GetWindow(window, GW_OWNER) != search.owner ||
      std::wstring(className) == L"tooltips_class32") {
    return TRUE;
  }
  search.found = window;
  return FALSE;
}

// A shown top-level window of the process that `owner` owns, painted whole.
HWND PaintedWindow(DWORD processId, HWND owner) {
  Search search{processId, owner, nullptr};
  EnumWindows(MatchShownWindow, reinterpret_cast<LPARAM>(&search));
  if (!search.found || GetUpdateRect(search.found, nullptr, FALSE)) return nullptr;
  return search.found;
}

// Ctrl+J typed on the keyboard, into the window in front. A menu of
// another process is out of reach: its handle is that process's own.
void PressCtrlJ() {
  INPUT keys[4] = {};
  const WORD codes[4] = {VK_CONTROL, 'J', 'J', VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = codes[i];
    keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  SendInput(4, keys, sizeof(INPUT));
}

struct Round {
  double started = 0;
  double longestUnanswered = 0;
  double journalShown = 0;
  double workingSetMb = 0;
  double commitMb = 0;
  double closed = 0;
};

Round TimeRound(const std::wstring& program, const std::filesystem::path& journal,
                const std::string& log, DWORD askAfter) {
  Round round;
  std::ofstream(journal, std::ios::binary) << log;
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const auto begun = Clock::now();
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    std::fprintf(stderr, "cannot start %ls\n", program.c_str());
    return round;
  }
  HWND main = nullptr;
  while (!(main = PaintedWindow(process.dwProcessId, nullptr)) && Since(begun) < kPatience) {
    Sleep(0);
  }
  round.started = Since(begun);
  // Whether it answers while it reads the journal, or before it asks.
  const auto shown = Clock::now();
  while (Since(shown) < askAfter) {
    const auto asked = Clock::now();
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, kPatience, &answer);
    round.longestUnanswered = std::max(round.longestUnanswered, Since(asked));
    Sleep(5);
  }
  SetForegroundWindow(main);
  const auto asked = Clock::now();
  PressCtrlJ();
  HWND form = nullptr;
  while (!(form = PaintedWindow(process.dwProcessId, main)) && Since(asked) < kPatience) {
    Sleep(0);
  }
  round.journalShown = Since(asked);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory)) {
    round.workingSetMb = static_cast<double>(memory.WorkingSetSize) / (1024 * 1024);
    round.commitMb = static_cast<double>(memory.PagefileUsage) / (1024 * 1024);
  }
  PostMessageW(form, WM_CLOSE, 0, 0);
  Sleep(200);
  const auto closing = Clock::now();
  PostMessageW(main, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, kPatience) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, kPatience);
  }
  round.closed = Since(closing);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return round;
}

void Print(const char* what, const std::vector<Round>& rounds) {
  std::vector<double> started, unanswered, shown, workingSet, commit, closed;
  for (const Round& round : rounds) {
    started.push_back(round.started);
    unanswered.push_back(round.longestUnanswered);
    shown.push_back(round.journalShown);
    workingSet.push_back(round.workingSetMb);
    commit.push_back(round.commitMb);
    closed.push_back(round.closed);
  }
  std::printf(
      "%s: start to the window painted %.0f ms; longest unanswered before Ctrl+J %.0f ms; "
      "Ctrl+J to the journal window painted %.0f ms; then working set %.1f MB, commit %.1f MB; "
      "close to the end of the process %.0f ms\n",
      what, Median(started), Median(unanswered), Median(shown), Median(workingSet), Median(commit),
      Median(closed));
}

}  // namespace

int main(int argc, char** argv) {
  const std::wstring exeDir = text::Widen(platform::ExecutableFolder());
  const std::wstring original = argc > 1 ? text::Widen(argv[1]) : exeDir + L"Lumbrel.exe";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("lumbrel-journal-start-bench-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder / "ini");
  const std::wstring program = (folder / L"Lumbrel.exe").wstring();
  CopyFileW(original.c_str(), program.c_str(), FALSE);
  const std::filesystem::path journal = folder / "ini" / "journal.log";
  const std::string log = testsupport::OldJournalText();
  std::printf("Journal of %zu bytes\n", log.size());

  std::vector<Round> atOnce, later;
  {
    testsupport::SavedKeyTree saved(platform::RegistryRoot::CurrentUser, core::kProgramKey);
    // The first start installs the database.
    (void)TimeRound(program, journal, log, 0);
    for (int i = 0; i < kRounds; ++i) {
      atOnce.push_back(TimeRound(program, journal, log, 0));
      later.push_back(TimeRound(program, journal, log, 4000));
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  Print("journal asked for at once", atOnce);
  Print("journal asked for after 4 s", later);
  return 0;
}
