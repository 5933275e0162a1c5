// What the program removal frame's once-a-second poll costs with 500
// uninstall entries on the real registry: a tick while nothing changed, a
// tick after one entry changed (read again, compared, rows rebuilt), and for
// scale the bare registry calls that one reading of the entries makes. Prints
// the medians; it measures, it never fails. The entries are the benchmark's
// own and are removed afterwards.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/AppInfo.h"
#include "frames/DeleteProgramFrame.h"
#include "platform/Registry.h"
#include "platform/SystemPlaces.h"
#include "platform/Text.h"
#include "tests/win32/bench/BareRegistry.h"
#include "ui/win32/Win32Backend.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEntries = 500;

double MedianMicroseconds(int rounds, const std::function<void()>& before,
                          const std::function<void()>& measured) {
  std::vector<double> samples;
  for (int round = 0; round < rounds; ++round) {
    before();
    const auto start = Clock::now();
    measured();
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

std::string EntryName(int index) { return "LumbrelBench." + std::to_string(1000 + index); }

platform::TRegistry MachineRegistry() {
  platform::TRegistry registry;
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  return registry;
}

void WriteEntries() {
  platform::TRegistry registry = MachineRegistry();
  for (int i = 0; i < kEntries; ++i) {
    registry.OpenKeyForWriting(std::string(platform::kUninstallKey) + "\\" + EntryName(i));
    registry.WriteString("DisplayName", "Программа " + std::to_string(i));
    registry.WriteString("UninstallString",
                         "C:\\Program Files\\App " + std::to_string(i) + "\\uninstall.exe /S");
    registry.WriteString("Publisher", "Lumbrel");
    registry.WriteString("DisplayVersion", "1.0." + std::to_string(i));
  }
}

void RemoveEntries() {
  platform::TRegistry registry = MachineRegistry();
  for (int i = 0; i < kEntries; ++i) {
    (void)registry.DeleteKey(std::string(platform::kUninstallKey) + "\\" + EntryName(i));
  }
}

// The Win32 calls one reading needs, with no layer between: the names, then
// each entry's key and its two values, type and data.
void BareReading() {
  const std::wstring uninstall = text::Widen(platform::kUninstallKey);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, uninstall.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
      ERROR_SUCCESS) {
    return;
  }
  const std::vector<std::wstring> names = bench::BareSubKeyNames(key);
  for (const std::wstring& entryName : names) {
    HKEY entry = nullptr;
    if (RegOpenKeyExW(key, entryName.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &entry) !=
        ERROR_SUCCESS) {
      continue;
    }
    for (const wchar_t* value : {L"DisplayName", L"UninstallString"}) {
      wchar_t data[1024];
      DWORD type = 0;
      DWORD size = sizeof data;
      (void)RegQueryValueExW(entry, value, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    }
    RegCloseKey(entry);
  }
  RegCloseKey(key);
}

}  // namespace

int main() {
  ui::ApplicationScope scope(ui::win32::CreateBackend());
  ui::Application->SetTitle(app::kApplicationTitle);
  WriteEntries();

  auto* form = new ui::TForm(ui::Application);
  form->SetClientWidth(400);
  form->SetClientHeight(300);
  auto* frame = new frames::TDeleteProgramFrame(form);
  frame->SetParent(form);
  frame->SetAlign(ui::alClient);
  form->Show();
  // The first tick reads the entries and watches the key.
  Sleep(50);
  ui::Application->ProcessMessages();
  frame->lstMain->SetItemIndex(kEntries / 2);
  const int rows = frame->lstMain->Items().Count();
  auto tick = [&] { frame->Timer1->NativeTimer(); };

  const double unchanged = MedianMicroseconds(
      200, [] {}, tick);
  int renamed = 0;
  const double changed = MedianMicroseconds(
      40,
      [&] {
        platform::TRegistry registry = MachineRegistry();
        registry.OpenKeyForWriting(std::string(platform::kUninstallKey) + "\\" + EntryName(7));
        registry.WriteString("DisplayName", "Переименованная " + std::to_string(++renamed));
      },
      tick);
  // A value the list does not show: read again and compared, rows untouched.
  const double unseen = MedianMicroseconds(
      40,
      [&] {
        platform::TRegistry registry = MachineRegistry();
        registry.OpenKeyForWriting(std::string(platform::kUninstallKey) + "\\" + EntryName(7));
        registry.WriteString("DisplayVersion", "2." + std::to_string(++renamed));
      },
      tick);
  const double bare = MedianMicroseconds(
      40, [] {}, BareReading);

  form->Free();
  RemoveEntries();
  std::printf(
      "Program removal frame, %d entries of ours (%d rows in all): unchanged tick %.0f us "
      "(goal at most 10000 us), tick after one display name changed %.0f us, after a value "
      "not shown changed %.0f us, bare registry calls of one reading %.0f us\n",
      kEntries, rows, unchanged, changed, unseen, bare);
  return 0;
}
