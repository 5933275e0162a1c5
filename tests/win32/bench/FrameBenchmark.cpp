// How long the main window takes to change from the factory frame "Active
// Desktop" to the largest factory external frame, "Desktop" (12 items), on
// the real registry and painted, beside its floor: the same windows made
// bare (a face with the check boxes, labels and edit fields of the frame,
// their texts, font and states, painted), after the same bare windows of
// the frame before were destroyed, plus the registry work that building
// the frame needs (the same item reads, opens, queries and closes).
// Then the same for the change to the built-in program removal frame, over
// uninstall entries of the benchmark's own, timed until its list is filled
// and painted; its floor: the face, the list box with the same rows, the
// panel with the two buttons and their pictures, made bare, plus the bare
// registry calls of one loading (the names, each entry's two values, the
// watch on each view's key). Prints the medians, the ratios and the phase
// marks of more changes, made in a process of its own with the marks asked
// for. It measures, it never fails; the entries are put back afterwards.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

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

#include "SavedKeyTree.h"
#include "app/AppInfo.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "database/DIniFile.h"
#include "external/RegistryBinding.h"
#include "frames/DeleteProgramFrame.h"
#include "platform/PhaseMarks.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/SystemPlaces.h"
#include "platform/Text.h"
#include "tests/win32/bench/BareRegistry.h"
#include "ui/win32/Win32Backend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFrame = "Desktop";
constexpr const char* kSection = "0014";
constexpr const char* kFrameBefore = "Active Desktop";
constexpr const char* kSectionBefore = "0044";
constexpr const char* kListFrame = "Удаление программ";
// A few dozen entries of the benchmark's own, besides what the system has.
constexpr int kEntries = 40;
constexpr const char* kPhasesArgument = "--phases";
// Marked by the benchmark before each timed change, one for each frame.
constexpr const char* kTimedChange = "the timed change follows";
constexpr const char* kTimedListChange = "the timed change to the list follows";
// Marked by the benchmark once the list it waited for is painted.
constexpr const char* kListPainted = "list painted";
// Marked after the last timed change of each frame, before the window goes.
constexpr const char* kTimedChangesEnd = "the timed changes end";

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
  platform::phases::Mark(kTimedChangesEnd);
  DeleteObject(font);
  form->Free();
  return figures;
}

void WriteEntries() {
  platform::TRegistry registry;
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  for (int i = 0; i < kEntries; ++i) {
    const std::string number = std::to_string(i);
    registry.OpenKeyForWriting(std::string(platform::kUninstallKey) + "\\LumbrelFrameBench." +
                               number);
    registry.WriteString("DisplayName", "Программа " + number);
    registry.WriteString("UninstallString",
                         "C:\\Program Files\\App " + number + "\\uninstall.exe /S");
    registry.WriteString("Publisher", "Lumbrel");
  }
}

// What the bare program removal face shows, taken from the frame itself.
struct ListFace {
  std::vector<std::wstring> rows;
  int buttonHeight = 25;
  HBITMAP picture = nullptr;
};

// A button of the panel with its picture, one per state as the frame's.
HWND BareButton(HWND panel, const wchar_t* caption, int left, int width, const ListFace& look,
                HFONT font, std::vector<HIMAGELIST>& pictures) {
  HWND button = CreateWindowExW(
      0, WC_BUTTONW, caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON,
      left, 4, width, look.buttonHeight, panel, nullptr, nullptr, nullptr);
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 6, 0);
  for (int state = 0; state < 6; ++state) ImageList_Add(list, look.picture, nullptr);
  BUTTON_IMAGELIST shown{};
  shown.himl = list;
  shown.margin.right = 2;
  shown.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
  SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&shown));
  pictures.push_back(list);
  return button;
}

// The program removal frame's windows and nothing else: a face, the list box
// with its rows, below it a panel with the two buttons.
HWND BareListFace(HWND parent, const ListFace& look, HFONT font,
                  std::vector<HIMAGELIST>& pictures) {
  RECT area;
  GetClientRect(parent, &area);
  HWND face = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, area.right,
                              area.bottom, parent, nullptr, nullptr, nullptr);
  const int panelHeight = look.buttonHeight + 8;
  HWND list = CreateWindowExW(
      WS_EX_CLIENTEDGE, WC_LISTBOXW, L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0,
      area.right, area.bottom - panelHeight, face, nullptr, nullptr, nullptr);
  SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  for (const std::wstring& row : look.rows) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
  }
  SendMessageW(list, LB_SETITEMHEIGHT, 0, 13);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  HWND panel = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                               area.bottom - panelHeight, area.right, panelHeight, face, nullptr,
                               nullptr, nullptr);
  const int width = std::max(0, (static_cast<int>(area.right) - 16) / 2);
  BareButton(panel, L"Удалить", 4, width, look, font, pictures);
  BareButton(panel, L"Удалить из списка", width + 12, width, look, font, pictures);
  ShowWindow(face, SW_SHOWNA);
  return face;
}

// The registry calls of one loading with no layer between: in each view of
// the machine's key and in the user's, the Uninstall key watched, its names,
// each entry's key and two values.
void ReadUninstallEntries() {
  const std::wstring uninstall = text::Widen(platform::kUninstallKey);
  BOOL wow64 = FALSE;
  std::vector<std::pair<HKEY, REGSAM>> keys{{HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY}};
  if (IsWow64Process(GetCurrentProcess(), &wow64) && wow64) {
    keys.emplace_back(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY);
  }
  keys.emplace_back(HKEY_CURRENT_USER, KEY_WOW64_64KEY);
  for (const auto& [root, view] : keys) {
    HKEY watched = nullptr;
    HANDLE changed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (RegOpenKeyExW(root, uninstall.c_str(), 0, KEY_NOTIFY | view, &watched) == ERROR_SUCCESS) {
      (void)RegNotifyChangeKeyValue(
          watched, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, changed, TRUE);
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, uninstall.c_str(), 0, KEY_READ | view, &key) == ERROR_SUCCESS) {
      const std::vector<std::wstring> names = bench::BareSubKeyNames(key);
      for (const std::wstring& entryName : names) {
        HKEY entry = nullptr;
        if (RegOpenKeyExW(key, entryName.c_str(), 0, KEY_READ | view, &entry) != ERROR_SUCCESS) {
          continue;
        }
        for (const wchar_t* value : {L"DisplayName", L"UninstallString"}) {
          wchar_t data[1024];
          DWORD type = 0;
          DWORD size = sizeof data;
          (void)RegQueryValueExW(entry, value, nullptr, &type, reinterpret_cast<BYTE*>(data),
                                 &size);
        }
        RegCloseKey(entry);
      }
      RegCloseKey(key);
    }
    if (watched) RegCloseKey(watched);
    CloseHandle(changed);
  }
}

// Lets the messages through until the program removal frame shown has
// filled its list on its first tick, and that is painted too.
void AwaitFilledList(ui::TFrame* frame) {
  auto* programs = dynamic_cast<frames::TDeleteProgramFrame*>(frame);
  if (!programs) return;
  const auto start = Clock::now();
  while (programs->lstMain->Items().Count() == 0 &&
         Clock::now() - start < std::chrono::seconds(5)) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    ui::Application->ProcessMessages();
  }
  ui::Application->ProcessMessages();
}

// As Measure, for the change to the program removal frame.
Figures MeasureList(int rounds) {
  const testsupport::SavedKeyTree saved(platform::RegistryRoot::LocalMachine,
                                        platform::kUninstallKey);
  WriteEntries();
  Figures figures;
  auto* form = new app::TMainForm(ui::Application);
  form->Show();
  ui::Application->ProcessMessages();
  ui::TTreeNode* frame = NodeTitled(*form->tvList, kListFrame);
  ui::TTreeNode* before = NodeTitled(*form->tvList, kFrameBefore);
  const database::TDIniFile database(form->IniFileName());
  HWND parent = ui::win32::Handle(*form->MainPanel);
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                           DEFAULT_QUALITY, 0, L"MS Sans Serif");
  // Once untimed, for the rows and the buttons' height the bare face copies.
  ListFace look;
  form->tvList->SetSelected(frame);
  AwaitFilledList(form->CurrentFrame());
  if (auto* shown = dynamic_cast<frames::TDeleteProgramFrame*>(form->CurrentFrame())) {
    for (const std::string& row : shown->lstMain->Items().Vector()) {
      look.rows.push_back(text::Widen(row));
    }
    look.buttonHeight = shown->bbDelete->Height();
  }
  HDC screen = GetDC(nullptr);
  look.picture = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  for (int round = 0; round < rounds; ++round) {
    form->tvList->SetSelected(before);
    platform::phases::Mark(kTimedListChange);
    auto start = Clock::now();
    form->tvList->SetSelected(frame);
    AwaitFilledList(form->CurrentFrame());
    figures.frame.push_back(Microseconds(start));
    platform::phases::Mark(kListPainted);

    form->CurrentFrame()->SetVisible(false);
    HWND old = BareFace(parent, database, kSectionBefore, font);
    ui::Application->ProcessMessages();
    std::vector<HIMAGELIST> pictures;
    start = Clock::now();
    DestroyWindow(old);
    HWND face = BareListFace(parent, look, font, pictures);
    ui::Application->ProcessMessages();
    figures.bare.push_back(Microseconds(start));
    DestroyWindow(face);
    for (HIMAGELIST list : pictures) ImageList_Destroy(list);
    form->CurrentFrame()->SetVisible(true);
    ui::Application->ProcessMessages();

    start = Clock::now();
    ReadUninstallEntries();
    figures.registry.push_back(Microseconds(start));
  }
  DeleteObject(look.picture);
  platform::phases::Mark(kTimedChangesEnd);
  DeleteObject(font);
  form->Free();
  return figures;
}

// Runs this executable again with the marks asked for, into the file given.
void RunWithMarks(const std::filesystem::path& marks) {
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
}

// The medians of each phase over the changes that followed the mark given:
// "name: median ms" per phase in their order.
std::string PhaseMedians(const std::filesystem::path& marks, const std::string& timedChange) {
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
    if (name == kTimedChange || name == kTimedListChange || name == kTimedChangesEnd) {
      armed = name == timedChange;
      counting = false;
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

  Figures figures, listFigures;
  {
    ui::ApplicationScope scope(ui::win32::CreateBackend());
    ui::Application->SetTitle(app::kApplicationTitle);
    app::ScopedEnvironment environment(app::ProgramEnvironment{
        std::string(folderText.begin(), folderText.end()),
        [&] { return platform::ResourceBytesOf(exeDir + "Lumbrel.exe", "INIDB", "ORIGINAL_DB"); }});
    figures = Measure(rounds);
    listFigures = MeasureList(rounds);
  }
  const std::filesystem::path marks = folder / "phases.txt";
  if (!phasesOnly) RunWithMarks(marks);
  const std::string phases = phasesOnly ? std::string() : PhaseMedians(marks, kTimedChange);
  const std::string listPhases = phasesOnly ? std::string() : PhaseMedians(marks, kTimedListChange);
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
  const double list = Median(listFigures.frame) / 1000;
  const double listBare = Median(listFigures.bare) / 1000;
  const double listRegistry = Median(listFigures.registry) / 1000;
  const double listFloor = listBare + listRegistry;
  std::printf(
      "Frame change from \"%s\" to \"%s\" (%d entries of ours), until the list is filled and "
      "painted, median of %d: program %.2f ms, floor %.2f ms (the same windows bare %.2f ms + "
      "the registry calls of one loading %.2f ms), ratio %.2f\n",
      kFrameBefore, kListFrame, kEntries, rounds, list, listFloor, listBare, listRegistry,
      list / listFloor);
  std::printf("Phases of that change (as above):\n%s", listPhases.c_str());
  return 0;
}
