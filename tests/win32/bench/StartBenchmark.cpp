// How long the real Lumbrel.exe takes from its process's creation to its
// main window shown and painted whole, beside a bare program that shows the
// same first window (StartFloor.cpp): the median of 7 starts of each, one
// after the other in turn, after one start of each that is not counted (the
// first start of the program installs its database). Prints both medians,
// their ratio, the memory each holds once shown, and the phase marks of one
// more start of the program. It measures, it never fails.
//
// With a path as its argument it times that program instead of the build's
// Lumbrel.exe, so that two builds can be held against the same floor.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SavedKeyTree.h"
#include "core/RegistryKeys.h"
#include "platform/PhaseMarks.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 7;
constexpr DWORD kPatience = 20000;

struct Start {
  double milliseconds = 0;
  double workingSetKb = 0;
  double privateKb = 0;
};

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

struct Search {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK MatchShownWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId || !IsWindowVisible(window) || GetWindow(window, GW_OWNER)) {
    return TRUE;
  }
  search.found = window;
  return FALSE;
}

BOOL CALLBACK FindUnpainted(HWND window, LPARAM context) {
  if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(context) = true;
    return FALSE;
  }
  return TRUE;
}

// The process's main window, shown, with nothing of it or of its visible
// children left to paint.
bool PaintedWhole(DWORD processId) {
  Search search{processId, nullptr};
  EnumWindows(MatchShownWindow, reinterpret_cast<LPARAM>(&search));
  if (!search.found || GetUpdateRect(search.found, nullptr, FALSE)) return false;
  bool unpainted = false;
  EnumChildWindows(search.found, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
  return !unpainted;
}

BOOL CALLBACK CloseWindowsOf(HWND window, LPARAM processId) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == static_cast<DWORD>(processId)) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

// Starts the program, waits for its first window painted whole, reads its
// memory, then (after `linger` ms) closes it and waits for its end: one
// instance at a time.
Start TimeStart(const std::wstring& program, DWORD linger = 0) {
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  Start result;
  const auto begun = Clock::now();
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    std::fprintf(stderr, "cannot start %ls\n", program.c_str());
    return result;
  }
  while (!PaintedWhole(process.dwProcessId) &&
         std::chrono::duration<double, std::milli>(Clock::now() - begun).count() < kPatience) {
    Sleep(0);
  }
  result.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                           sizeof memory)) {
    result.workingSetKb = static_cast<double>(memory.WorkingSetSize) / 1024;
    // The commit charge: Wine leaves PrivateUsage empty for another process.
    result.privateKb = static_cast<double>(memory.PagefileUsage) / 1024;
  }
  Sleep(linger);
  EnumWindows(CloseWindowsOf, static_cast<LPARAM>(process.dwProcessId));
  if (WaitForSingleObject(process.hProcess, kPatience) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, kPatience);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

struct Figures {
  std::vector<double> milliseconds, workingSet, privateBytes;
  void Add(const Start& start) {
    milliseconds.push_back(start.milliseconds);
    workingSet.push_back(start.workingSetKb);
    privateBytes.push_back(start.privateKb);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::wstring exeDir = text::Widen(platform::ExecutableFolder());
  const std::wstring original = argc > 1 ? text::Widen(argv[1]) : exeDir + L"Lumbrel.exe";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("lumbrel-start-bench-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const std::wstring program = (folder / L"Lumbrel.exe").wstring();
  const std::wstring floor = exeDir + L"LumbrelStartFloor.exe";
  CopyFileW(original.c_str(), program.c_str(), FALSE);

  Figures lumbrel, bare;
  std::string marks, floorMarks;
  {
    // Each start saves the window state: the user's stays as it was.
    testsupport::SavedKeyTree saved(platform::RegistryRoot::CurrentUser, core::kProgramKey);
    (void)TimeStart(program);
    (void)TimeStart(floor);
    for (int round = 0; round < kRounds; ++round) {
      lumbrel.Add(TimeStart(program));
      bare.Add(TimeStart(floor));
    }
    // One more start of each, with their phase marks.
    const auto marksOf = [&](const std::wstring& started, const char* name) {
      const std::filesystem::path markFile = folder / name;
      SetEnvironmentVariableW(text::Widen(platform::phases::kVariable).c_str(),
                              markFile.wstring().c_str());
      // Time for the marks after the paint: the program's loop goes idle.
      (void)TimeStart(started, 500);
      SetEnvironmentVariableW(text::Widen(platform::phases::kVariable).c_str(), nullptr);
      std::ifstream in(markFile, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    marks = marksOf(program, "program-phases.txt");
    floorMarks = marksOf(floor, "floor-phases.txt");
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  const double program_ms = Median(lumbrel.milliseconds);
  const double floor_ms = Median(bare.milliseconds);
  std::printf(
      "Start to the first window painted, median of %d alternating starts: program %.1f ms, "
      "floor %.1f ms, ratio %.2f\n",
      kRounds, program_ms, floor_ms, program_ms / floor_ms);
  std::printf(
      "Memory once shown (median): program working set %.0f KB, private %.0f KB; "
      "floor working set %.0f KB, private %.0f KB\n",
      Median(lumbrel.workingSet), Median(lumbrel.privateBytes), Median(bare.workingSet),
      Median(bare.privateBytes));
  std::printf(
      "Phase marks of one more start of each (ms since the process began, since the last mark)"
      "\nprogram:\n%sfloor:\n%s",
      marks.c_str(), floorMarks.c_str());
  return 0;
}
