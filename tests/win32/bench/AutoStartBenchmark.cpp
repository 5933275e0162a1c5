// How long the autostart frame takes to read its places on the real
// registry and file system, with 200 values under the user's Run key and 500
// files in the user's Startup folder, beside the bare system calls that the
// reading needs (the same opens, enumerations, value queries, the win.ini
// read, the folder listing and the openings of the startup manager's marks,
// without the records). Prints both medians and
// their ratio, and for scale the frame's whole first tick (reading and 700
// rows in the list view). The keys and win.ini it changes come back
// afterwards; it measures, it never fails.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SavedFile.h"
#include "SavedKeyTree.h"
#include "app/AppInfo.h"
#include "frames/AutoStartFrame.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

double MedianMicroseconds(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// What the listing asks of one Run key: its value names, then each value's
// type and data.
void ReadRunKey(HKEY root, const wchar_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  std::vector<std::wstring> names;
  wchar_t name[16384];
  for (DWORD index = 0;; ++index) {
    DWORD length = 16384;
    if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name, length);
  }
  std::vector<BYTE> data;
  for (const std::wstring& value : names) {
    DWORD type = 0;
    DWORD size = 0;
    RegQueryValueExW(key, value.c_str(), nullptr, &type, nullptr, &size);
    data.resize(size + 2);
    RegQueryValueExW(key, value.c_str(), nullptr, &type, data.data(), &size);
  }
  RegCloseKey(key);
}

std::wstring ReadShellFolder(HKEY root, const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, text::Widen(kShellFolders).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return L"";
  }
  wchar_t buffer[MAX_PATH + 1] = {};
  DWORD size = sizeof(buffer) - sizeof(wchar_t);
  RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  return buffer;
}

void ListStartupFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"*.*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  int count = 0;
  do {
    count += (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) ? 0 : 1;
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

void ReadFileBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
  }
  CloseHandle(file);
}

// The opening of a key of the startup manager's marks, which the benchmark
// leaves absent, as most systems without that manager have them.
void OpenMarks(HKEY root, const wchar_t* kind) {
  const std::wstring path = text::Widen(platform::kStartupApprovedKey) + L"\\" + kind;
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
    RegCloseKey(key);
  }
}

// Every call of the listing, made directly.
void BareListing(const std::wstring& winIni) {
  const std::wstring run = text::Widen(platform::kRunKey);
  const std::wstring disabled = run + L"-";
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    ReadRunKey(root, run.c_str());
    OpenMarks(root, L"Run");
    ReadRunKey(root, disabled.c_str());
  }
  OpenMarks(HKEY_CURRENT_USER, L"StartupFolder");
  ReadFileBytes(winIni);
  const std::wstring user = ReadShellFolder(HKEY_CURRENT_USER, L"Startup") + L"\\";
  ListStartupFolder(user);
  (void)ReadShellFolder(HKEY_LOCAL_MACHINE, L"Common Startup");
}

}  // namespace

int main() {
  constexpr int kRounds = 60;
  constexpr int kValues = 200;
  constexpr int kFiles = 500;
  using platform::RegistryRoot;
  const std::string run = platform::kRunKey;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("lumbrel-autostart-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const std::u8string folderText = folder.u8string();
  const std::string startup(folderText.begin(), folderText.end());
  const std::string winIni = platform::WindowsDirectory() + "\\win.ini";

  std::vector<double> listing, bare, firstTick;
  {
    testsupport::SavedKeyTree userRun(RegistryRoot::CurrentUser, run);
    testsupport::SavedKeyTree userRunOff(RegistryRoot::CurrentUser, run + "-");
    testsupport::SavedKeyTree machineRun(RegistryRoot::LocalMachine, run);
    testsupport::SavedKeyTree machineRunOff(RegistryRoot::LocalMachine, run + "-");
    testsupport::SavedKeyTree userFolders(RegistryRoot::CurrentUser, kShellFolders);
    testsupport::SavedKeyTree commonFolders(RegistryRoot::LocalMachine, kShellFolders);
    testsupport::SavedFile savedWinIni(winIni);
    {
      platform::TRegistry registry;
      for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
        registry.SetRootKey(root);
        (void)registry.DeleteKey(run);
        (void)registry.DeleteKey(run + "-");
      }
      registry.SetRootKey(RegistryRoot::CurrentUser);
      registry.OpenKeyForWriting(run);
      for (int i = 0; i < kValues; ++i) {
        registry.WriteString(
            "Программа " + std::to_string(i),
            "\"C:\\Program Files\\Vendor " + std::to_string(i) + "\\tray.exe\" /s");
      }
      registry.OpenKeyForWriting(kShellFolders);
      registry.WriteString("Startup", startup);
      registry.SetRootKey(RegistryRoot::LocalMachine);
      registry.OpenKeyForWriting(kShellFolders);
      registry.WriteString("Common Startup", startup);
    }
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = startup + "\\Ярлык " + std::to_string(i) + ".lnk";
      HANDLE file = CreateFileW(text::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                i % 5 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_HIDDEN, nullptr);
      CloseHandle(file);
    }
    platform::WriteFileAtomically(winIni, "[windows]\r\nrun=a.exe b.exe\r\nrun-=c.exe\r\n");

    for (int round = 0; round < kRounds; ++round) {
      auto start = Clock::now();
      frames::TASList entries;
      frames::LoadAutoStartEntries(entries);
      listing.push_back(Since(start));
      if (entries.Count() != kValues + 2 + kFiles) {
        std::printf("unexpected: %d entries\n", entries.Count());
        return 1;
      }
      start = Clock::now();
      BareListing(text::Widen(winIni));
      bare.push_back(Since(start));
    }

    ui::ApplicationScope scope(ui::win32::CreateBackend());
    ui::Application->SetTitle(app::kApplicationTitle);
    auto* form = new ui::TForm(ui::Application);
    form->SetClientWidth(480);
    form->SetClientHeight(380);
    form->Show();
    ui::Application->ProcessMessages();
    for (int round = 0; round < kRounds / 6; ++round) {
      auto* frame = new frames::TAutoStartFrame(form);
      frame->SetParent(form);
      frame->SetAlign(ui::alClient);
      const auto start = Clock::now();
      frame->Reload();
      ui::Application->ProcessMessages();
      firstTick.push_back(Since(start));
      frame->Free();
    }
    form->Free();
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  const double listingMedian = MedianMicroseconds(listing);
  const double bareMedian = MedianMicroseconds(bare);
  std::printf(
      "Autostart places (%d Run values, %d Startup files), %d rounds: listing %.0f us, bare "
      "calls %.0f us, ratio %.2f; first tick with %d rows %.0f us\n",
      kValues, kFiles, kRounds, listingMedian, bareMedian, listingMedian / bareMedian,
      kValues + 2 + kFiles, MedianMicroseconds(firstTick));
  return 0;
}
