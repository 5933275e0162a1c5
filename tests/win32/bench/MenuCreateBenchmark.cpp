// How long the "New" menu frame takes to build its list from the real
// HKEY_CLASSES_ROOT with 10 000 keys of its own added (a fifth of them
// extensions, some with ShellNew directly or under a sub-key), beside the
// same walk's registry calls made bare through the system's API, and a bare
// enumeration of the root's sub-keys. Prints the three medians and the
// build's ratio to the bare walk; it measures, it never fails. The keys it
// adds are removed afterwards.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppInfo.h"
#include "frames/MenuCreateFrame.h"
#include "platform/Registry.h"
#include "tests/win32/bench/BareRegistry.h"
#include "ui/win32/Win32Backend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeys = 10000;
constexpr int kExtensions = kKeys / 5;
constexpr REGSAM kRead = KEY_READ | KEY_WOW64_64KEY;
const std::wstring kPrefix = L"LumbrelBench";

double MedianMilliseconds(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

void SetDefault(const std::wstring& path, const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0,
                      KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

std::wstring Extension(int n) { return L"." + kPrefix + std::to_wstring(n); }
std::wstring TypeKey(int n) { return kPrefix + L".type" + std::to_wstring(n); }

// Extension n names type key n; every tenth holds ShellNew directly, every
// tenth but five under a sub-key, the rest have a sub-key without one.
std::vector<std::wstring> AddKeys() {
  std::vector<std::wstring> made;
  for (int n = 0; n < kExtensions; ++n) {
    SetDefault(Extension(n), TypeKey(n));
    const std::wstring below = n % 10 == 0   ? L"\\ShellNew"
                               : n % 10 == 5 ? L"\\Template\\ShellNew"
                                             : L"\\OpenWithList";
    SetDefault(Extension(n) + below, L"");
    made.push_back(Extension(n));
  }
  for (int n = 0; n < kKeys - kExtensions; ++n) {
    SetDefault(TypeKey(n), L"Тип файла " + std::to_wstring(n));
    made.push_back(TypeKey(n));
  }
  return made;
}

bool HasShellNew(const std::vector<std::wstring>& names) {
  return std::any_of(names.begin(), names.end(), [](const std::wstring& name) {
    return CompareStringOrdinal(name.c_str(), -1, L"ShellNew", -1, TRUE) == CSTR_EQUAL;
  });
}

// The default value, read as the registry object reads it: size, then data.
std::wstring DefaultValue(HKEY key) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                       &size) != ERROR_SUCCESS) {
    return {};
  }
  value.resize(wcsnlen(value.c_str(), size / sizeof(wchar_t)));
  return value;
}

// The walk's calls with nothing kept: every open, read, listing and close
// that building the list makes. Returns the entries found.
int BareWalk() {
  HKEY root = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"", 0, kRead, &root) != ERROR_SUCCESS) return 0;
  const std::vector<std::wstring> keys = bench::BareSubKeyNames(root);
  RegCloseKey(root);
  int found = 0;
  for (const std::wstring& extension : keys) {
    if (extension.empty() || extension[0] != L'.' ||
        CompareStringOrdinal(extension.c_str(), -1, L".lnk", -1, TRUE) == CSTR_EQUAL) {
      continue;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, extension.c_str(), 0, kRead, &key) != ERROR_SUCCESS) {
      continue;
    }
    const std::wstring typeKey = DefaultValue(key);
    if (typeKey.empty()) {
      RegCloseKey(key);
      continue;
    }
    const std::vector<std::wstring> subKeys = bench::BareSubKeyNames(key);
    RegCloseKey(key);
    bool holds = HasShellNew(subKeys);
    for (std::size_t i = 0; !holds && i < subKeys.size(); ++i) {
      HKEY sub = nullptr;
      if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (extension + L"\\" + subKeys[i]).c_str(), 0, kRead,
                        &sub) != ERROR_SUCCESS) {
        continue;
      }
      holds = HasShellNew(bench::BareSubKeyNames(sub));
      RegCloseKey(sub);
    }
    if (!holds) continue;
    HKEY type = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, typeKey.c_str(), 0, kRead, &type) != ERROR_SUCCESS) {
      continue;
    }
    (void)DefaultValue(type);
    RegCloseKey(type);
    ++found;
  }
  return found;
}

std::size_t BareEnumeration() {
  HKEY root = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"", 0, kRead, &root) != ERROR_SUCCESS) return 0;
  const std::size_t count = bench::BareSubKeyNames(root).size();
  RegCloseKey(root);
  return count;
}

template <class F>
double Milliseconds(F&& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  constexpr int kRounds = 11;
  ui::ApplicationScope scope(ui::win32::CreateBackend());
  ui::Application->SetTitle(app::kApplicationTitle);
  const std::vector<std::wstring> made = AddKeys();

  std::vector<double> build, bare, enumeration;
  int rows = 0;
  int bareFound = 0;
  std::size_t keys = 0;
  {
    auto* form = new ui::TForm(ui::Application);
    form->SetClientWidth(360);
    form->SetClientHeight(300);
    auto* frame = new frames::TMenuCreateFrame(form);
    frame->SetParent(form);
    frame->SetAlign(ui::alClient);
    form->Show();
    ui::Application->ProcessMessages();
    for (int round = 0; round < kRounds; ++round) {
      build.push_back(Milliseconds([&] { frame->BuildList(); }));
      rows = frame->lstMenuCreate->Items().Count();
      ui::Application->ProcessMessages();
      bare.push_back(Milliseconds([&] { bareFound = BareWalk(); }));
      enumeration.push_back(Milliseconds([&] { keys = BareEnumeration(); }));
    }
    form->Free();
  }
  for (const std::wstring& key : made) RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
  for (const std::wstring& key : made) RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str());

  const double buildMedian = MedianMilliseconds(build);
  const double bareMedian = MedianMilliseconds(bare);
  std::printf(
      "New menu list over %zu keys of HKEY_CLASSES_ROOT (%d added, %d extensions), %d rounds: "
      "build %.0f ms (%d rows), the walk's bare calls %.0f ms (%d entries), ratio %.2f; "
      "bare enumeration %.0f ms\n",
      keys, kKeys, kExtensions, kRounds, buildMedian, rows, bareMedian, bareFound,
      buildMedian / bareMedian, MedianMilliseconds(enumeration));
  return 0;
}
