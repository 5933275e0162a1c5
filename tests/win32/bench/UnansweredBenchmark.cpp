// The longest time the main window leaves a message unanswered, as a user's
// click would wait: a second thread sends it a message every 2 ms and times
// each answer (testsupport::AnswerWatch) while the window opens the change
// journal's window over 10 000 records and refills it after an undo, makes
// the autostart frame's first reading over 1 000 entries, the program removal
// frame's reading after a change over 2 000 entries, the "New" menu frame's
// over 20 000 keys of HKEY_CLASSES_ROOT, and shows the logon frame with a
// notice of 65 000 characters, and starts again on a journal of 50 MB left
// by an older program, which it reads, cuts and writes anew. Each figure is
// printed beside the goal; it
// measures, it never fails. What it adds to the registry it takes away.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AnswerWatch.h"
#include "OldJournal.h"
#include "SavedKeyTree.h"
#include "app/AppInfo.h"
#include "app/ApplyFileForm.h"
#include "app/JournalForm.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "core/Journal.h"
#include "platform/ChangeSink.h"
#include "platform/Process.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "ui/ListBox.h"
#include "ui/ListView.h"
#include "ui/Memo.h"
#include "ui/win32/Win32Backend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGoalMs = 100;
constexpr int kJournalRecords = 10000;
constexpr int kPreviewValues = 10000;
constexpr int kAutoStartEntries = 1000;
constexpr int kUninstallEntries = 2000;
constexpr int kClassKeys = 20000;
constexpr std::size_t kNoticeLength = 65000;

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const wchar_t kNoticeKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Winlogon";
const wchar_t kClassPrefix[] = L"LumbrelUnanswered";

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Written with the system's calls, past the program's journal.
void SetString(HKEY root, const std::wstring& path, const wchar_t* name,
               const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

// Lets the window's messages through for `ms`, or until `done` says so.
void Pump(double ms, const std::function<bool()>& done = {}) {
  const auto start = Clock::now();
  while (Since(start) < ms && !(done && done())) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    ui::Application->ProcessMessages();
  }
}

BOOL CALLBACK FindUnpainted(HWND window, LPARAM context) {
  if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(context) = true;
    return FALSE;
  }
  return TRUE;
}

bool PaintedWhole(HWND window) {
  if (!IsWindowVisible(window) || GetUpdateRect(window, nullptr, FALSE)) return false;
  bool unpainted = false;
  EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
  return !unpainted;
}

ui::TTreeNode* NodeTitled(ui::TTreeView& tree, const std::string& title) {
  for (ui::TTreeNode* node = tree.Items().GetFirstNode(); node; node = node->GetNext()) {
    if (node->Text() == title) return node;
  }
  return nullptr;
}

ui::TComponent* FindWithin(const ui::TComponent& owner, const char* name) {
  if (ui::TComponent* found = owner.FindComponent(name)) return found;
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (ui::TComponent* found = FindWithin(*owner.Components(i), name)) return found;
  }
  return nullptr;
}

template <class T>
T* FirstWithin(const ui::TComponent& owner) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (auto* found = dynamic_cast<T*>(owner.Components(i))) return found;
    if (auto* found = FirstWithin<T>(*owner.Components(i))) return found;
  }
  return nullptr;
}

// A control of the frame on show, by its name, wherever the frame keeps it;
// without a name, the frame's first control of its kind.
template <class T>
T* FrameControl(app::TMainForm& form, const char* name) {
  ui::TFrame* frame = form.CurrentFrame();
  if (!frame) return nullptr;
  if (auto* named = dynamic_cast<T*>(FindWithin(*frame, name))) return named;
  return FirstWithin<T>(*frame);
}

struct Figure {
  std::string what;
  double longest = 0;
  std::string detail;
};

// The step watched from its start until `settled` holds (or `within` ms),
// and `after` ms more, for what the step left queued.
Figure Watch(app::TMainForm& form, std::string what, const std::function<void()>& step,
             const std::function<bool()>& settled, double within, double after = 300) {
  testsupport::AnswerWatch watch(ui::win32::Handle(form));
  const auto start = Clock::now();
  step();
  Pump(within, settled);
  const double done = Since(start);
  Pump(after);
  Figure figure{std::move(what), watch.Stop(), {}};
  char detail[96];
  std::snprintf(detail, sizeof detail, "%s after %.0f ms",
                settled && settled() ? "done" : "NOT done", done);
  figure.detail = detail;
  return figure;
}

// Ten thousand records of this session, each its own event, about values
// below a key of the benchmark's own; the newest one's value is really there,
// so that its undo asks nothing.
void FillJournal(core::TJournal& journal, const std::wstring& key) {
  const auto action = journal.ActionOf;
  std::uint64_t event = 1u << 30;
  journal.ActionOf = [&event] { return event; };
  const std::string path = text::Narrow(key);
  for (int i = 0; i < kJournalRecords; ++i) {
    ++event;
    const std::string name = "Value" + std::to_string(i);
    const DWORD now = static_cast<DWORD>(i + 1);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&now);
    const platform::RegistryValue value{platform::registry_type::Integer,
                                        {bytes, bytes + sizeof now}};
    journal.Changing(platform::RegistryValueChange(platform::RegistryRoot::CurrentUser, path, name,
                                                   std::nullopt, value));
    journal.Changed(true);
    if (i + 1 < kJournalRecords) continue;
    HKEY written = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &written, nullptr) == ERROR_SUCCESS) {
      RegSetValueExW(written, text::Widen(name).c_str(), 0, REG_DWORD, bytes, sizeof now);
      RegCloseKey(written);
    }
  }
  journal.ActionOf = action;
}

std::vector<Figure> JournalFigures(app::TMainForm& form) {
  std::vector<Figure> figures;
  core::TJournal* journal = form.Journal();
  if (!journal) return figures;
  const std::wstring key =
      L"Software\\LumbrelTests\\unanswered-" + std::to_wstring(GetCurrentProcessId());
  FillJournal(*journal, key);
  app::TJournalForm* window = nullptr;
  figures.push_back(Watch(
      form, "the journal window opened over 10 000 records",
      [&] {
        window = new app::TJournalForm(&form, *journal);
        window->Show();
      },
      [&] { return PaintedWhole(ui::win32::Handle(*window)); }, 20000));
  figures.back().detail += ", " + std::to_string(window->lvChanges->RowCount()) + " rows";
  window->lvChanges->SetItemIndex(0);
  figures.push_back(Watch(
      form, "the journal window refilled after an undo",
      [&] { window->bUndoChosenClick(window->bUndoChosen); },
      [&] { return PaintedWhole(ui::win32::Handle(*window)); }, 20000));
  figures.back().detail += ", " + std::to_string(window->lvChanges->RowCount()) + " rows";
  window->Free();
  RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
  RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
  return figures;
}

// A settings file of 10 000 new values below a key of the benchmark's own.
Figure PreviewFigure(app::TMainForm& form, const std::filesystem::path& folder) {
  const std::string key =
      "Software\\LumbrelTests\\unanswered-preview-" + std::to_string(GetCurrentProcessId());
  std::string body = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + key + "]\r\n";
  for (int i = 0; i < kPreviewValues; ++i) {
    body += "\"Value " + std::to_string(i) + "\"=dword:" + std::to_string(10000000 + i) + "\r\n";
  }
  const std::filesystem::path file = folder / "many.reg";
  std::ofstream(file, std::ios::binary) << body;
  const std::u8string fileText = file.u8string();
  app::TApplyFileForm* preview = nullptr;
  Figure figure = Watch(
      form, "the apply preview of 10 000 values",
      [&] {
        preview = new app::TApplyFileForm(&form, std::string(fileText.begin(), fileText.end()),
                                          form.Journal());
        preview->Show();
      },
      [&] { return PaintedWhole(ui::win32::Handle(*preview)); }, 20000);
  figure.detail += ", " + std::to_string(preview->lvRows->RowCount()) + " rows";
  preview->Free();
  return figure;
}

void AddAutoStartEntries() {
  RegDeleteTreeW(HKEY_CURRENT_USER, kRunKey);
  for (int i = 0; i < kAutoStartEntries; ++i) {
    SetString(HKEY_CURRENT_USER, kRunKey, (L"Программа " + std::to_wstring(i)).c_str(),
              L"\"C:\\Program Files\\Vendor " + std::to_wstring(i) + L"\\tray.exe\" /s");
  }
}

std::wstring UninstallEntry(int i) {
  return std::wstring(kUninstallKey) + L"\\LumbrelUnanswered." + std::to_wstring(1000 + i);
}

void AddUninstallEntries() {
  for (int i = 0; i < kUninstallEntries; ++i) {
    const std::wstring entry = UninstallEntry(i);
    SetString(HKEY_LOCAL_MACHINE, entry, L"DisplayName", L"Программа " + std::to_wstring(i));
    SetString(HKEY_LOCAL_MACHINE, entry, L"UninstallString",
              L"C:\\Program Files\\App " + std::to_wstring(i) + L"\\uninstall.exe /S");
  }
}

// As many extensions as type keys; every tenth extension holds ShellNew.
std::vector<std::wstring> AddClassKeys() {
  std::vector<std::wstring> made;
  for (int n = 0; n < kClassKeys / 2; ++n) {
    const std::wstring extension = L"." + std::wstring(kClassPrefix) + std::to_wstring(n);
    const std::wstring type = std::wstring(kClassPrefix) + L".type" + std::to_wstring(n);
    SetString(HKEY_CLASSES_ROOT, extension, nullptr, type);
    SetString(HKEY_CLASSES_ROOT, extension + (n % 10 == 0 ? L"\\ShellNew" : L"\\OpenWithList"),
              nullptr, L"");
    SetString(HKEY_CLASSES_ROOT, type, nullptr, L"Тип файла " + std::to_wstring(n));
    made.push_back(extension);
    made.push_back(type);
  }
  return made;
}

std::wstring LongNotice() {
  const std::wstring piece = L"Только для служебного пользования. ";
  std::wstring notice;
  while (notice.size() + piece.size() <= kNoticeLength) notice += piece;
  notice.resize(kNoticeLength, L'ж');
  return notice;
}

}  // namespace

int main() {
  const std::string exeDir = platform::ExecutableFolder();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("lumbrel-unanswered-bench-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const std::u8string folderText = folder.u8string() + u8"\\";

  std::vector<Figure> figures;
  std::vector<std::wstring> classKeys;
  {
    using platform::RegistryRoot;
    const testsupport::SavedKeyTree run(RegistryRoot::CurrentUser, text::Narrow(kRunKey));
    const testsupport::SavedKeyTree uninstall(RegistryRoot::LocalMachine,
                                              text::Narrow(kUninstallKey));
    const testsupport::SavedKeyTree notice(RegistryRoot::LocalMachine, text::Narrow(kNoticeKey));
    AddAutoStartEntries();
    AddUninstallEntries();
    classKeys = AddClassKeys();
    SetString(HKEY_LOCAL_MACHINE, kNoticeKey, L"LegalNoticeText", LongNotice());
    SetString(HKEY_LOCAL_MACHINE, kNoticeKey, L"LegalNoticeCaption", L"Внимание");

    ui::ApplicationScope scope(ui::win32::CreateBackend());
    ui::Application->SetTitle(app::kApplicationTitle);
    app::ScopedEnvironment environment(app::ProgramEnvironment{
        std::string(folderText.begin(), folderText.end()),
        [&] { return platform::ResourceBytesOf(exeDir + "Lumbrel.exe", "INIDB", "ORIGINAL_DB"); }});
    auto* form = new app::TMainForm(ui::Application);
    form->Show();
    Pump(500);
    const auto select = [form](const char* title) {
      return [form, title] {
        if (ui::TTreeNode* node = NodeTitled(*form->tvList, title)) {
          form->tvList->SetSelected(node);
        }
      };
    };

    for (Figure& figure : JournalFigures(*form)) figures.push_back(std::move(figure));
    figures.push_back(PreviewFigure(*form, folder));

    figures.push_back(Watch(
        *form, "the autostart frame's first reading over 1 000 entries", select("Автозапуск"),
        [form] {
          auto* list = FrameControl<ui::TListView>(*form, "lvMain");
          return list && list->RowCount() >= kAutoStartEntries;
        },
        10000));
    if (auto* list = FrameControl<ui::TListView>(*form, "lvMain")) {
      figures.back().detail += ", " + std::to_string(list->RowCount()) + " rows";
    }

    select("Удаление программ")();
    const auto programsShown = [form] {
      auto* list = FrameControl<ui::TListBox>(*form, "lstMain");
      return list && list->Items().Count() >= kUninstallEntries;
    };
    Pump(10000, programsShown);
    int renamed = 0;
    figures.push_back(Watch(
        *form, "the program removal frame's reading after a change over 2 000 entries",
        [&] {
          SetString(HKEY_LOCAL_MACHINE, UninstallEntry(7), L"DisplayName",
                    L"Переименованная " + std::to_wstring(++renamed));
        },
        [form] {
          auto* list = FrameControl<ui::TListBox>(*form, "lstMain");
          if (!list) return false;
          for (const std::string& row : list->Items().Vector()) {
            if (row.rfind("Переименованная", 0) == 0) return true;
          }
          return false;
        },
        5000));

    figures.push_back(Watch(
        *form, "the \"New\" menu frame over 20 000 more keys of HKEY_CLASSES_ROOT",
        select("Меню \"Создать\""),
        [form] {
          auto* list = FrameControl<ui::TListBox>(*form, "lstMenuCreate");
          return list && list->Items().Count() >= kClassKeys / 20;
        },
        20000));
    if (auto* list = FrameControl<ui::TListBox>(*form, "lstMenuCreate")) {
      figures.back().detail += ", " + std::to_string(list->Items().Count()) + " rows";
    }

    figures.push_back(Watch(
        *form, "the logon frame with a notice of 65 000 characters", select("Вход в систему"),
        [form] {
          auto* memo = FrameControl<ui::TMemo>(*form, "edText");
          if (!memo) return false;
          HWND edit = ui::win32::Handle(*memo);
          return !(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) &&
                 static_cast<std::size_t>(GetWindowTextLengthW(edit)) == kNoticeLength;
        },
        20000));
    if (auto* memo = FrameControl<ui::TMemo>(*form, "edText")) {
      figures.back().detail +=
          ", " + std::to_string(GetWindowTextLengthW(ui::win32::Handle(*memo))) + " characters";
    }
    form->Free();

    // The next start, on the older program's journal.
    std::ofstream(folder / "ini" / app::kJournalFileName, std::ios::binary)
        << testsupport::OldJournalText();
    form = new app::TMainForm(ui::Application);
    form->Show();
    figures.push_back(Watch(
        *form, "the start with a journal of 50 MB, read, cut and written anew", [] {},
        [form] {
          const core::TJournal* journal = form->Journal();
          return journal && journal->Loaded() && !journal->Rewriting();
        },
        20000));
    char size[48];
    std::snprintf(
        size, sizeof size, ", the file then %.1f MB",
        static_cast<double>(std::filesystem::file_size(folder / "ini" / app::kJournalFileName)) /
            (1024 * 1024));
    figures.back().detail += size;
    form->Free();
  }
  for (const std::wstring& key : classKeys) RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
  for (const std::wstring& key : classKeys) RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  std::printf("Longest unanswered, a message sent every 2 ms (goal at most %.0f ms):\n", kGoalMs);
  for (const Figure& figure : figures) {
    std::printf("  %-72s %7.0f ms  %s  (%s)\n", figure.what.c_str(), figure.longest,
                figure.longest <= kGoalMs ? "ok  " : "OVER", figure.detail.c_str());
  }
  return 0;
}
