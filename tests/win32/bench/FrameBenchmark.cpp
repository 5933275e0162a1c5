// How long the main window takes to change from the factory frame "Active
// Desktop" to the largest factory external frame, "Desktop" (12 items), on
// the real registry and painted, beside its floor: the same windows made
// bare (a face with the check boxes, labels and edit fields of the frame,
// their texts, font and states, painted), after the same bare windows of
// the frame before were destroyed, plus the registry work that building
// the frame needs (the same item reads, opens, queries and closes). Prints
// the medians, the ratio and the phase marks of one more change, made in a
// process of its own with the marks asked for. It measures, it never fails.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "database/DIniFile.h"
#include "external/RegistryBinding.h"
#include "platform/PhaseMarks.h"
#include "platform/Process.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFrame = "Desktop";
constexpr const char* kSection = "0014";
constexpr const char* kFrameBefore = "Active Desktop";
constexpr const char* kSectionBefore = "0044";
constexpr const char* kPhasesArgument = "--phases";
// Marked by the benchmark before each timed change.
constexpr const char* kTimedChange = "the timed change follows";

double Microseconds(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

ui::TTreeNode* NodeTitled(ui::TTreeView& tree, const std::string& title) {
  for (ui::TTreeNode* node = tree.Items().GetFirstNode(); node; node = node->GetNext()) {
    if (node->Text() == title) return node;
  }
  return nullptr;
}

// The windows of a frame's items and nothing else, stacked as the frame
// stacks them: a face, check boxes with their states, labels, edit fields
// with their texts.
HWND BareFace(HWND parent, const database::TDIniFile& database, const std::string& section,
              HFONT font) {
  RECT area;
  GetClientRect(parent, &area);
  const int width = area.right - 8;
  HWND face = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, area.right,
                              area.bottom, parent, nullptr, nullptr, nullptr);
  const auto add = [&](const wchar_t* windowClass, const std::string& text, DWORD style,
                       DWORD exStyle, int top, int height) {
    HWND window = CreateWindowExW(exStyle, windowClass, text::Widen(text).c_str(),
                                  WS_CHILD | WS_VISIBLE | style, 4, top, width, height, face,
                                  nullptr, nullptr, nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return window;
  };
  int top = 4;
  const int count = database.ReadInteger(section, "Items", 0);
  for (int n = 0; n < count; ++n) {
    const std::string item = database.ReadString(section, "Item" + std::to_string(n), "");
    const std::string title = database.ReadString(item, "Title", "");
    switch (external::ReadItemKind(database, item)) {
      case external::ItemKind::Text:
        add(L"STATIC", title, SS_LEFTNOWORDWRAP, 0, top, 13);
        top += 17;
        break;
      case external::ItemKind::Separator:
        top += 8;
        break;
      case external::ItemKind::CheckBox: {
        HWND box = add(L"BUTTON", title, BS_CHECKBOX, 0, top, 17);
        SendMessageW(box, BM_SETCHECK, (n % 2) ? BST_CHECKED : BST_UNCHECKED, 0);
        top += 21;
        break;
      }
      case external::ItemKind::EditText:
        if (!title.empty()) {
          add(L"STATIC", title, SS_LEFTNOWORDWRAP, 0, top, 13);
          top += 15;
        }
        add(L"EDIT", "400", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, top, 21);
        top += 25;
        break;
      default:
        break;
    }
  }
  ShowWindow(face, SW_SHOWNA);
  return face;
}

struct Figures {
  std::vector<double> frame, bare, registry;
};

// The registry work of building the frame, without any control.
void ReadItems(const database::TDIniFile& database) {
  const int count = database.ReadInteger(kSection, "Items", 0);
  for (int n = 0; n < count; ++n) {
    const std::string item = database.ReadString(kSection, "Item" + std::to_string(n), "");
    switch (external::ReadItemKind(database, item)) {
      case external::ItemKind::CheckBox:
        (void)external::ReadCheckBoxState(database, item);
        break;
      case external::ItemKind::EditText:
        (void)external::ReadEditText(database, item);
        break;
      default:
        break;
    }
  }
}

// The three in turn in every round, so that the machine's changing load
// weighs on each alike.
Figures Measure(int rounds) {
  Figures figures;
  auto* form = new app::TMainForm(ui::Application);
  form->Show();
  ui::Application->ProcessMessages();
  ui::TTreeNode* frame = NodeTitled(*form->tvList, kFrame);
  ui::TTreeNode* before = NodeTitled(*form->tvList, kFrameBefore);
  const database::TDIniFile database(form->IniFileName());
  HWND parent = ui::win32::Handle(*form->MainPanel);
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                           DEFAULT_QUALITY, 0, L"MS Sans Serif");
  for (int round = 0; round < rounds; ++round) {
    form->tvList->SetSelected(before);
    platform::phases::Mark(kTimedChange);
    auto start = Clock::now();
    form->tvList->SetSelected(frame);
    figures.frame.push_back(Microseconds(start));

    // Out of the way of the floor's windows, in the same panel.
    form->CurrentFrame()->SetVisible(false);
    HWND old = BareFace(parent, database, kSectionBefore, font);
    ui::Application->ProcessMessages();
    start = Clock::now();
    DestroyWindow(old);
    HWND face = BareFace(parent, database, kSection, font);
    ui::Application->ProcessMessages();
    figures.bare.push_back(Microseconds(start));
    DestroyWindow(face);
    form->CurrentFrame()->SetVisible(true);
    ui::Application->ProcessMessages();

    start = Clock::now();
    ReadItems(database);
    figures.registry.push_back(Microseconds(start));
  }
  DeleteObject(font);
  form->Free();
  return figures;
}

// The medians of each phase over the changes of this executable run again
// with the marks asked for: "name: median ms" per phase in their order.
std::string PhaseMedians(const std::filesystem::path& folder) {
  const std::filesystem::path marks = folder / "phases.txt";
  const std::wstring self =
      text::Widen(platform::ExecutableFolder()) + L"LumbrelFrameBenchmark.exe";
  std::wstring commandLine = L"\"" + self + L"\" " + text::Widen(kPhasesArgument);
  SetEnvironmentVariableW(text::Widen(platform::phases::kVariable).c_str(),
                          marks.wstring().c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(self.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process)) {
    WaitForSingleObject(process.hProcess, 120000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  SetEnvironmentVariableW(text::Widen(platform::phases::kVariable).c_str(), nullptr);
  // "<since start>\t+<since last>\t<name>" or "\t<sum> in <count>\t<name>"; a
  // change begins at "frame change", and only the timed changes count.
  std::ifstream in(marks);
  std::vector<std::string> order;
  std::map<std::string, std::vector<double>> phases;
  bool armed = false, counting = false;
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    const size_t nameTab = line.find('\t', tab + 1);
    if (tab == std::string::npos || nameTab == std::string::npos) continue;
    const std::string name = line.substr(nameTab + 1);
    std::string figure = line.substr(tab + 1, nameTab - tab - 1);
    if (tab == 0) figure = line.substr(1, line.find(' ') - 1);
    if (name == kTimedChange) {
      armed = true;
      continue;
    }
    if (name == "frame change") counting = std::exchange(armed, false);
    if (!counting) continue;
    if (!phases.count(name)) order.push_back(name);
    phases[name].push_back(std::atof(figure.c_str() + (figure[0] == '+' ? 1 : 0)));
  }
  std::string text;
  char line[160];
  for (const std::string& name : order) {
    std::snprintf(line, sizeof line, "  %-28s %6.2f ms\n", name.c_str(), Median(phases[name]));
    text += line;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const bool phasesOnly = argc > 1 && std::string(argv[1]) == kPhasesArgument;
  const int rounds = phasesOnly ? 40 : 100;
  const std::string exeDir = platform::ExecutableFolder();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("lumbrel-frame-bench-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const std::u8string folderText = folder.u8string() + u8"\\";

  Figures figures;
  {
    ui::ApplicationScope scope(ui::win32::CreateBackend());
    ui::Application->SetTitle("Lumbrel 3.06");
    app::ScopedEnvironment environment(app::ProgramEnvironment{
        std::string(folderText.begin(), folderText.end()),
        [&] { return platform::ResourceBytesOf(exeDir + "Lumbrel.exe", "INIDB", "ORIGINAL_DB"); }});
    figures = Measure(rounds);
  }
  const std::string phases = phasesOnly ? std::string() : PhaseMedians(folder);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (phasesOnly) return 0;

  const double frame = Median(figures.frame) / 1000;
  const double bare = Median(figures.bare) / 1000;
  const double registry = Median(figures.registry) / 1000;
  const double floor = bare + registry;
  std::printf(
      "Frame change from \"%s\" to \"%s\" (12 items), median of %d: program %.2f ms, floor "
      "%.2f ms (the same windows bare %.2f ms + the registry work %.2f ms), ratio %.2f\n",
      kFrameBefore, kFrame, rounds, frame, floor, bare, registry, frame / floor);
  std::printf(
      "Phases of a change (medians of %d in a process with the marks asked for, each since "
      "the mark before):\n%s",
      40, phases.c_str());
  return 0;
}
