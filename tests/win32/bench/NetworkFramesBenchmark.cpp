// How long the TCP/IP frame takes to load over 200 NetTrans sub-keys, and the
// modem frame over 200 modems, on the real registry, each beside the bare
// registry calls that its loading needs (the same opens, listings, queries
// and reads, without any control). Prints the medians and their ratios; it
// measures, it never fails. The keys it fills are put back afterwards.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "SavedKeyTree.h"
#include "app/AppInfo.h"
#include "frames/InternetFrame.h"
#include "frames/ModemsFrame.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeys = 200;
constexpr int kRounds = 40;
const std::string kNetTrans = "System\\CurrentControlSet\\Services\\Class\\NetTrans";
const std::string kMstcp = "System\\CurrentControlSet\\Services\\VxD\\MSTCP";
const std::string kNwLink = "System\\CurrentControlSet\\Services\\VxD\\NWLink";
const std::string kCacheSize = kNwLink + "\\Ndi\\params\\cachesize";
const std::string kModems = "System\\CurrentControlSet\\Services\\Class\\Modem";

platform::TRegistry Machine() {
  platform::TRegistry registry;
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  return registry;
}

std::string Numbered(int n) {
  char name[8];
  std::snprintf(name, sizeof name, "%04d", n);
  return name;
}

void FillNetTrans() {
  platform::TRegistry registry = Machine();
  (void)registry.DeleteKey(kNetTrans);
  for (int n = 0; n < kKeys; ++n) {
    registry.OpenKeyForWriting(kNetTrans + "\\" + Numbered(n));
    // Every tenth one is the stack; the search goes through them all.
    registry.WriteString("DriverDesc", n % 10 == 9 ? "TCP/IP" : "Dial-Up Adapter");
    registry.WriteString("MaxMTU", "576");
  }
}

void FillModems() {
  platform::TRegistry registry = Machine();
  (void)registry.DeleteKey(kModems);
  for (int n = 0; n < kKeys; ++n) {
    const std::string path = kModems + "\\" + Numbered(n);
    registry.OpenKeyForWriting(path);
    registry.WriteString("Model", "Modem " + std::to_string(n));
    registry.OpenKeyForWriting(path + "\\Init");
    registry.WriteString("1", "ATZ");
    registry.WriteString("2", "AT&F&C1&D2");
  }
}

bool IsText(const platform::TRegistry& registry, const std::string& name) {
  const auto type = registry.GetDataType(name);
  return type == platform::RegistryDataType::String ||
         type == platform::RegistryDataType::ExpandString;
}

// The registry work of the TCP/IP frame's loading, alone.
void BareInternetLoad() {
  platform::TRegistry registry = Machine();
  std::vector<std::string> names;
  if (registry.OpenKeyReadOnly(kNetTrans)) registry.GetKeyNames(names);
  std::string adapter;
  for (const std::string& name : names) {
    const std::string path = kNetTrans + "\\" + name;
    if (registry.OpenKeyReadOnly(path) && IsText(registry, "DriverDesc") &&
        registry.ReadString("DriverDesc") == "TCP/IP") {
      adapter = path;
    }
  }
  std::string mtu = "1500";
  if (registry.OpenKeyReadOnly(adapter) && registry.ValueExists("MaxMTU")) {
    mtu = registry.ReadString("MaxMTU");
  }
  (void)registry.OpenKeyReadOnly(kMstcp);
  std::string shown = registry.ValueExists("DefaultRcvWindow")
                          ? registry.ReadString("DefaultRcvWindow")
                          : std::to_string(4 * (std::stoi(mtu) - 40));
  shown += registry.ValueExists("DefaultTTL") ? registry.ReadString("DefaultTTL") : "32";
  shown += registry.ValueExists("PMTUDiscovery") ? registry.ReadString("PMTUDiscovery") : "";
  shown +=
      registry.ValueExists("PMTUBlackHoleDetect") ? registry.ReadString("PMTUBlackHoleDetect") : "";
  (void)registry.OpenKeyReadOnly(kCacheSize);
  shown += registry.ReadString("");
}

// The registry work of the modem frame's loading, alone.
void BareModemLoad() {
  platform::TRegistry registry = Machine();
  std::vector<std::string> names;
  if (registry.OpenKeyReadOnly(kModems)) registry.GetKeyNames(names);
  std::vector<std::string> models;
  for (const std::string& name : names) {
    const std::string path = kModems + "\\" + name;
    models.push_back(registry.OpenKeyReadOnly(path) && IsText(registry, "Model")
                         ? registry.ReadString("Model")
                         : "");
  }
  std::vector<std::string> values, lines;
  if (registry.OpenKeyReadOnly(kModems + "\\" + names.front() + "\\Init")) {
    registry.GetValueNames(values);
  }
  for (const std::string& value : values) {
    lines.push_back(IsText(registry, value) ? registry.ReadString(value) : "");
  }
}

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// Runs `work` once; the time it took.
std::function<Clock::duration()> Timed(void (*work)()) {
  return [work] {
    const auto start = Clock::now();
    work();
    return Clock::now() - start;
  };
}

double MedianMicroseconds(const std::function<Clock::duration()>& round) {
  std::vector<double> samples;
  for (int n = 0; n < kRounds; ++n) {
    samples.push_back(std::chrono::duration<double, std::micro>(round()).count());
    ui::Application->ProcessMessages();
  }
  return Median(samples);
}

void Report(const char* what, double frame, double bare) {
  std::printf("%s, %d rounds: frame %.0f us, registry alone %.0f us, ratio %.2f\n", what, kRounds,
              frame, bare, frame / bare);
}

}  // namespace

int main() {
  const testsupport::SavedKeyTree netTrans(platform::RegistryRoot::LocalMachine, kNetTrans);
  const testsupport::SavedKeyTree mstcp(platform::RegistryRoot::LocalMachine, kMstcp);
  const testsupport::SavedKeyTree nwLink(platform::RegistryRoot::LocalMachine, kNwLink);
  const testsupport::SavedKeyTree modems(platform::RegistryRoot::LocalMachine, kModems);
  FillNetTrans();
  FillModems();

  ui::ApplicationScope scope(ui::win32::CreateBackend());
  ui::Application->SetTitle(app::kApplicationTitle);
  auto* form = new ui::TForm(ui::Application);
  form->SetClientWidth(400);
  form->SetClientHeight(400);
  form->Show();

  // A fresh frame each round, as the main window builds one per selection;
  // only its loading is timed.
  const double internetFrame = MedianMicroseconds([&] {
    auto* frame = new frames::TInternetFrame(form);
    frame->SetParent(form);
    frame->SetAlign(ui::alClient);
    const auto start = Clock::now();
    frame->Reload();
    const auto end = Clock::now();
    frame->Free();
    return end - start;
  });
  const double internetBare = MedianMicroseconds(Timed(BareInternetLoad));
  const double modemFrame = MedianMicroseconds([&] {
    auto* frame = new frames::TModemsFrame(form);
    frame->SetParent(form);
    frame->SetAlign(ui::alClient);
    const auto start = Clock::now();
    frame->Reload();
    const auto end = Clock::now();
    frame->Free();
    return end - start;
  });
  const double modemBare = MedianMicroseconds(Timed(BareModemLoad));
  // For scale: the one change of the strings' field that a load makes, on a
  // bare multi-line edit with both scroll bars (Wine redraws them each time).
  HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL |
                                  ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL,
                              0, 0, 300, 200, ui::win32::Handle(*form), nullptr, nullptr, nullptr);
  int round = 0;
  const double editText = MedianMicroseconds([&] {
    const auto start = Clock::now();
    SetWindowTextW(edit, ++round % 2 ? L"ATZ\r\nAT&F&C1&D2" : L"");
    return Clock::now() - start;
  });
  DestroyWindow(edit);
  // And the rows of the modem list, added to a bare list box.
  const double listRows = MedianMicroseconds([&] {
    HWND list =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0,
                        0, 300, 100, ui::win32::Handle(*form), nullptr, nullptr, nullptr);
    const auto start = Clock::now();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    for (int n = 0; n < kKeys; ++n) {
      SendMessageW(list, LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(text::Widen("Modem " + std::to_string(n)).c_str()));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    const auto end = Clock::now();
    DestroyWindow(list);
    return end - start;
  });
  form->Free();

  Report("TCP/IP frame over 200 NetTrans sub-keys", internetFrame, internetBare);
  Report("Modem frame over 200 modems", modemFrame, modemBare);
  std::printf(
      "For scale: one text of a bare multi-line edit with both scroll bars %.0f us; "
      "200 rows added to a bare list box %.0f us\n",
      editText, listRows);
  return 0;
}
