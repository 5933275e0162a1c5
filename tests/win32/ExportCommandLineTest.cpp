// The real Lumbrel.exe started with an export command line, as a script
// would start it: its exit code and the lines on its standard streams, the
// files it writes (those the core gives for the journal beside it), no
// window at any moment, the journal left as it was, and a running window
// that the export does not talk to.
#include <windows.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "JournalOfValues.h"
#include "ProgramTitle.h"
#include "ReadOnlyKey.h"
#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "TestSupport.h"
#include "app/CommandLine.h"
#include "app/LoginForm.h"
#include "app/PasswordVerifier.h"
#include "core/JournalExport.h"
#include "core/JournalExportFiles.h"
#include "core/JournalUndo.h"
#include "core/RegistryKeys.h"
#include "platform/ChangeSink.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace {

using core::ExportFormat;
using testsupport::ReadBytes;

struct Outcome {
  long exitCode = -1;
  std::string out;
  std::string error;
  // Top-level windows of the process seen while it ran.
  int windowsSeen = 0;
  double milliseconds = 0;
};

BOOL CALLBACK CountOwnWindow(HWND window, LPARAM context) {
  auto& [processId, count] = *reinterpret_cast<std::pair<DWORD, int>*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == processId) ++count;
  return TRUE;
}

HANDLE InheritableFile(const std::wstring& path) {
  SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &security, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts `program` with `arguments` (as typed after its name), its output
// and error streams in files, and waits for it, watching for windows.
Outcome Start(const std::string& program, const std::string& arguments,
              const std::string& scratch) {
  const std::wstring outFile = text::Widen(scratch + "out.txt");
  const std::wstring errorFile = text::Widen(scratch + "error.txt");
  HANDLE out = InheritableFile(outFile);
  HANDLE error = InheritableFile(errorFile);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = error;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  std::wstring commandLine = L"\"" + text::Widen(program) + L"\" " + text::Widen(arguments);
  PROCESS_INFORMATION process{};
  Outcome run;
  const auto started = std::chrono::steady_clock::now();
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &process)) {
    std::pair<DWORD, int> search{process.dwProcessId, 0};
    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT &&
           GetTickCount64() < deadline) {
      EnumWindows(CountOwnWindow, reinterpret_cast<LPARAM>(&search));
      run.windowsSeen += search.second;
      search.second = 0;
    }
    run.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process.hProcess, &code)) {
      run.exitCode = static_cast<long>(code);
    } else {
      TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(out);
  CloseHandle(error);
  run.out = ReadBytes(scratch + "out.txt");
  run.error = ReadBytes(scratch + "error.txt");
  return run;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The program copied into a folder of its own, with a journal beside it.
class ExportCommandLineTest : public testing::Test {
 protected:
  void SetUp() override {
    program_ = folder_.Path() + "Программа\\Lumbrel.exe";
    ASSERT_TRUE(platform::MakeDirectory(folder_.Path() + "Программа"));
    ASSERT_TRUE(platform::MakeDirectory(folder_.Path() + "Программа\\ini"));
    ASSERT_TRUE(CopyFileW((testsupport::ExecutableFolder() + L"Lumbrel.exe").c_str(),
                          text::Widen(program_).c_str(), FALSE));
    ASSERT_TRUE(platform::MakeDirectory(folder_.Path() + "scratch"));
    WriteJournal(60);
  }

  void WriteJournal(int records) {
    journal_ = testsupport::JournalOfValues(records, "Software\\LumbrelTests\\cli");
    platform::WriteFileAtomically(JournalFile(), journal_);
  }
  std::string JournalFile() const { return folder_.Path() + "Программа\\ini\\journal.log"; }

  // What the core gives for the whole journal.
  core::ExportResult Expected(ExportFormat format, bool revert) const {
    const std::deque<core::JournalRecord> records = core::TJournal::ReadRecords(JournalFile());
    std::vector<const core::JournalRecord*> all;
    for (const core::JournalRecord& record : records) all.push_back(&record);
    return core::ExportRecords(format, all, revert);
  }

  Outcome Start(const std::string& arguments) {
    return ::Start(program_, arguments, folder_.Path() + "scratch\\");
  }

  testsupport::TempFolder folder_;
  std::string program_;
  std::string journal_;
};

TEST_F(ExportCommandLineTest, EachFormatIsWrittenAsTheCoreGivesItWithCodeZeroAndNoWindow) {
  const struct {
    const char* format;
    ExportFormat value;
    bool revert;
    const char* target;
  } cases[] = {
      {"reg", ExportFormat::Reg, false, "Куда сохранить\\Изменения.reg"},
      {"REG", ExportFormat::Reg, true, "Куда сохранить\\Откат.reg"},
      {"pol", ExportFormat::Pol, false, "Политика отдела\\новая"},
      {"pol", ExportFormat::Pol, true, "Политика отдела\\откат"},
      {"ansible", ExportFormat::Ansible, false, "Куда сохранить\\playbook.yml"},
      {"winget", ExportFormat::WinGet, true, "Куда сохранить\\откат.winget"},
  };
  ASSERT_TRUE(platform::MakeDirectory(folder_.Path() + "Куда сохранить"));
  for (const auto& c : cases) {
    const std::string target = folder_.Path() + c.target;
    const std::string arguments =
        std::string("/export ") + c.format + " \"" + target + "\"" + (c.revert ? " /revert" : "");
    const Outcome run = Start(arguments);
    EXPECT_EQ(run.exitCode, 0) << arguments;
    EXPECT_EQ(run.windowsSeen, 0) << arguments;
    EXPECT_EQ(run.error, "") << arguments;
    const core::ExportResult expected = Expected(c.value, c.revert);
    EXPECT_EQ(run.out,
              Lines({"Lumbrel: " + core::ExportDoneMessage(target, expected.notCarried.size())}))
        << arguments;
    for (const core::ExportFile& file : expected.files) {
      const std::string path =
          file.relativePath.empty() ? target : target + "\\" + file.relativePath;
      // Compared whole, not shown: the files are long.
      EXPECT_TRUE(ReadBytes(path) == file.bytes) << path;
    }
    EXPECT_EQ(platform::FileExists(core::NotCarriedFileName(target)), !expected.notCarried.empty());
  }
  // The journal is only read: not a line more, none cut, nothing made beside it.
  EXPECT_EQ(ReadBytes(JournalFile()), journal_);
  EXPECT_EQ(platform::ListFolder(folder_.Path() + "Программа\\*").size(), 2u);
  EXPECT_EQ(platform::ListFolder(folder_.Path() + "Программа\\ini\\*").size(), 1u);
}

TEST_F(ExportCommandLineTest, WrongArgumentsEndWithCodeTwoAndAnUnwritableTargetWithOne) {
  platform::WriteFileAtomically(folder_.Path() + "файл", "");
  const struct {
    std::string arguments;
    long exitCode;
    std::string error;
  } cases[] = {
      {"/export", 2,
       "Lumbrel: Не указан формат: reg, pol, ansible или winget. Справка: Lumbrel.exe /?"},
      {"/export xml \"" + folder_.Path() + "x.xml\"", 2,
       "Lumbrel: Неизвестный формат «xml»: нужен reg, pol, ansible или winget."},
      {"/export pol", 2, "Lumbrel: Не указано, куда сохранить. Справка: Lumbrel.exe /?"},
      {"/Экспорт", 2, "Lumbrel: Неизвестный параметр «/Экспорт». Справка: Lumbrel.exe /?"},
      {"/export reg \"" + folder_.Path() + "файл\\x.reg\"", 1,
       "Lumbrel: Не удалось записать " + folder_.Path() + "файл\\x.reg. Ничего не изменено."},
      {"/export pol \"" + folder_.Path() + "файл\\gpo\"", 1,
       "Lumbrel: Не удалось записать " + folder_.Path() + "файл\\gpo. Ничего не изменено."},
  };
  for (const auto& c : cases) {
    const Outcome run = Start(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
    EXPECT_EQ(run.error, c.error + "\r\n") << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.windowsSeen, 0) << c.arguments;
  }
  const Outcome usage = Start("/?");
  EXPECT_EQ(usage.exitCode, 0);
  EXPECT_EQ(usage.out, Lines(app::UsageLines()));
  EXPECT_EQ(usage.error, "");
  EXPECT_EQ(usage.windowsSeen, 0);
}

TEST_F(ExportCommandLineTest, ARunningWindowDoesNotStopAnExportNorHearOfIt) {
  uitest::SavedProgramKey savedKey;
  testsupport::ChildProcess window(text::Widen(program_));
  ASSERT_TRUE(window.Started());
  ASSERT_NE(testsupport::WaitForWindow(window.Id(), testsupport::WideMainTitle(), 20000), nullptr);
  const std::string target = folder_.Path() + "Изменения.reg";
  const Outcome run = Start("/export reg \"" + target + "\"");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.windowsSeen, 0);
  EXPECT_TRUE(ReadBytes(target) == Expected(ExportFormat::Reg, false).files.at(0).bytes);
  EXPECT_TRUE(window.Running());
  // The count that finds no window of an export finds those of the interface.
  std::pair<DWORD, int> search{window.Id(), 0};
  EnumWindows(CountOwnWindow, reinterpret_cast<LPARAM>(&search));
  EXPECT_GT(search.second, 0);
  EXPECT_EQ(testsupport::CountWindows(window.Id(), testsupport::WideMainTitle()), 1);
  PostMessageW(testsupport::WaitForWindow(window.Id(), testsupport::WideMainTitle(), 1000),
               WM_CLOSE, 0, 0);
  EXPECT_EQ(window.WaitForExit(10000), 0);
}

TEST_F(ExportCommandLineTest, AStartUpPasswordIsNotAskedForSinceTheExportOnlyReads) {
  testsupport::SavedKeyTree savedMachineKey{platform::RegistryRoot::LocalMachine,
                                            core::kProgramKey};
  {
    platform::TRegistry registry;
    registry.SetRootKey(platform::RegistryRoot::LocalMachine);
    ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
    registry.WriteString(app::kPasswordValue, app::MakePasswordVerifier("Пароль", 1000));
  }
  const std::string target = folder_.Path() + "gpo";
  const Outcome run = Start("/export pol \"" + target + "\"");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.windowsSeen, 0);
  for (const core::ExportFile& file : Expected(ExportFormat::Pol, false).files) {
    EXPECT_TRUE(ReadBytes(target + "\\" + file.relativePath) == file.bytes) << file.relativePath;
  }
}

TEST_F(ExportCommandLineTest, TenThousandRecordsAreExportedWithinASecond) {
  WriteJournal(10000);
  const struct {
    const char* format;
    const char* target;
  } cases[] = {{"reg", "x.reg"}, {"pol", "gpo"}, {"ansible", "x.yml"}, {"winget", "x.winget"}};
  for (const auto& [format, target] : cases) {
    const Outcome run =
        Start(std::string("/export ") + format + " \"" + folder_.Path() + target + "\"");
    EXPECT_EQ(run.exitCode, 0) << format;
    // The whole process as a script sees it, from its start to its end.
    EXPECT_LE(run.milliseconds, 1000) << format;
    std::printf("[ measured ] /export %s of 10000 records: %.0f ms\n", format, run.milliseconds);
  }
  EXPECT_EQ(ReadBytes(JournalFile()), journal_);
}

struct ChildSearch {
  const wchar_t* className;
  const std::wstring* text;
  HWND found = nullptr;
};

BOOL CALLBACK FindChild(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<ChildSearch*>(context);
  wchar_t name[64];
  wchar_t caption[256];
  GetClassNameW(window, name, 64);
  const int length = GetWindowTextW(window, caption, 256);
  if (_wcsicmp(name, search.className) == 0 && IsWindowVisible(window) &&
      std::wstring(caption, static_cast<size_t>(length)) == *search.text) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

// A visible child window of `parent` of that class and text, or null.
HWND ChildWindow(HWND parent, const wchar_t* className, const std::wstring& text) {
  ChildSearch search{className, &text};
  EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

// "/apply <file> /quiet": the whole file or nothing, recorded in the journal
// beside the program as one change that the journal window takes back.
class ApplyCommandLineTest : public ExportCommandLineTest {
 protected:
  void SetUp() override {
    ExportCommandLineTest::SetUp();
    platform::WriteFileAtomically(JournalFile(), "");
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(key_, true));
    registry.WriteString("Changed", "old");
    registry.WriteString("Same", "same");
    registry.WriteInteger("Deleted", 5);
    file_ = folder_.Path() + "Настройки отдела.reg";
    const std::string full = "HKEY_CURRENT_USER\\" + key_;
    platform::WriteFileAtomically(
        file_, "REGEDIT4\r\n\r\n[" + full +
                   "]\r\n\"Changed\"=\"new\"\r\n\"Same\"=\"same\"\r\n\"Deleted\"=-\r\n"
                   "\"New\"=dword:00000007\r\n\r\n[" +
                   full + "\\Locked]\r\n\"Inside\"=\"x\"\r\n");
  }

  const std::string key_ = "Software\\LumbrelTests\\cli-apply";
  testsupport::SavedKeyTree saved_{platform::RegistryRoot::CurrentUser, key_};
  std::string file_;
};

TEST_F(ApplyCommandLineTest, QuietWritesTheWholeFileAndTheJournalTakesItBackAsOneChange) {
  const std::string before = testsupport::KeyTreeListing(platform::RegistryRoot::CurrentUser, key_);
  const Outcome run = Start("/apply \"" + file_ + "\" /quiet");
  EXPECT_EQ(run.exitCode, 0) << run.error;
  EXPECT_EQ(run.windowsSeen, 0);
  EXPECT_EQ(run.out, Lines({"Lumbrel: Применён файл Настройки отдела.reg: изменений 5, строк без "
                            "изменений 2."}));
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(key_));
    EXPECT_EQ(registry.ReadString("Changed"), "new");
    EXPECT_FALSE(registry.ValueExists("Deleted"));
    EXPECT_EQ(registry.ReadInteger("New"), 7);
    ASSERT_TRUE(registry.OpenKeyReadOnly(key_ + "\\Locked"));
    EXPECT_EQ(registry.ReadString("Inside"), "x");
  }
  // A later run: the journal's records of the apply, one event, undone together.
  core::TJournal journal(JournalFile());
  ASSERT_FALSE(journal.Records().empty());
  std::vector<std::uint64_t> ids;
  for (const core::JournalRecord& record : journal.Records()) {
    EXPECT_EQ(record.context.setting, "Применён файл Настройки отдела.reg");
    EXPECT_EQ(record.action, journal.Records().front().action);
    ids.push_back(record.id);
  }
  const platform::ScopedChangeSink recording(journal);
  struct : core::UndoDialogs {
    bool AskOverwrite(const std::string&) override { return false; }
    void ShowMessage(const std::string& text) override { ADD_FAILURE() << text; }
  } dialogs;
  EXPECT_EQ(core::UndoRecords(journal, ids, dialogs), static_cast<int>(ids.size()));
  EXPECT_EQ(testsupport::KeyTreeListing(platform::RegistryRoot::CurrentUser, key_), before);
}

TEST_F(ApplyCommandLineTest, QuietEndsWithThreeWhenAPlaceRefusesAndLeavesNothingWritten) {
  {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(key_ + "\\Locked", true));
  }
  // A key the file makes before the refusal, which the put back removes again.
  const std::string full = "HKEY_CURRENT_USER\\" + key_;
  platform::WriteFileAtomically(
      file_, "REGEDIT4\r\n\r\n[" + full + "]\r\n\"Changed\"=\"new\"\r\n\r\n[" + full +
                 "\\Made]\r\n\"A\"=\"a\"\r\n\r\n[" + full + "\\Locked]\r\n\"Inside\"=\"x\"\r\n");
  const std::string before = testsupport::KeyTreeListing(platform::RegistryRoot::CurrentUser, key_);
  const testsupport::ReadOnlyKey locked(HKEY_CURRENT_USER, text::Widen(key_ + "\\Locked"));
  ASSERT_TRUE(locked.Applied());
  const Outcome run = Start("/apply \"" + file_ + "\" /quiet");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.windowsSeen, 0);
  EXPECT_NE(run.error.find("HKEY_CURRENT_USER\\" + key_ + "\\Locked : Inside"), std::string::npos)
      << run.error;
  EXPECT_EQ(testsupport::KeyTreeListing(platform::RegistryRoot::CurrentUser, key_), before);
  // A later run finds what was written and put back undone: nothing to undo again.
  const std::deque<core::JournalRecord> records = core::TJournal::ReadRecords(JournalFile());
  EXPECT_FALSE(records.empty());
  for (const core::JournalRecord& record : records) {
    EXPECT_TRUE(record.undone || record.undoes || record.ChangesNothing())
        << record.change.path << " : " << record.change.name;
  }
}

TEST_F(ApplyCommandLineTest, QuietWithAStartUpPasswordEndsWithFourAndWritesNothing) {
  testsupport::SavedKeyTree savedMachineKey{platform::RegistryRoot::LocalMachine,
                                            core::kProgramKey};
  {
    platform::TRegistry registry;
    registry.SetRootKey(platform::RegistryRoot::LocalMachine);
    ASSERT_TRUE(registry.OpenKey(core::kProgramKey, true));
    registry.WriteString(app::kPasswordValue, app::MakePasswordVerifier("Пароль", 1000));
  }
  const std::string before = testsupport::KeyTreeListing(platform::RegistryRoot::CurrentUser, key_);
  const Outcome run = Start("/apply \"" + file_ + "\" /quiet");
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.windowsSeen, 0);
  EXPECT_EQ(run.error, Lines({"Lumbrel: Для применения без окна снимите пароль запуска."}));
  EXPECT_EQ(testsupport::KeyTreeListing(platform::RegistryRoot::CurrentUser, key_), before);
}

// "/apply <file>" without "/quiet": the preview window alone, no main window,
// driven through its own buttons; the exit code says what became of the file.
TEST_F(ApplyCommandLineTest, ThePreviewWindowEndsWithZeroAfterApplyAndCancelledAfterCancel) {
  const std::string before = testsupport::KeyTreeListing(platform::RegistryRoot::CurrentUser, key_);
  const auto clickInPreview = [this](const std::wstring& button) -> long {
    testsupport::ChildProcess lumbrel(text::Widen(program_),
                                      L"/apply \"" + text::Widen(file_) + L"\"");
    if (!lumbrel.Started()) return -2;
    HWND preview = testsupport::WaitForWindow(
        lumbrel.Id(), testsupport::WideCaption("Применение файла Настройки отдела.reg"), 20000);
    EXPECT_NE(preview, nullptr) << "no preview window";
    HWND found = nullptr;
    for (const ULONGLONG deadline = GetTickCount64() + 10000;
         preview && !(found = ChildWindow(preview, L"Button", button)) &&
         GetTickCount64() < deadline;) {
      Sleep(10);
    }
    EXPECT_NE(found, nullptr) << text::Narrow(button);
    EXPECT_EQ(testsupport::CountWindows(lumbrel.Id(), testsupport::WideTitle()), 0)
        << "the main window showed";
    if (found) PostMessageW(found, BM_CLICK, 0, 0);
    return lumbrel.WaitForExit(20000);
  };

  EXPECT_EQ(clickInPreview(L"Отмена"), app::kExitCancelled);
  EXPECT_EQ(testsupport::KeyTreeListing(platform::RegistryRoot::CurrentUser, key_), before);

  EXPECT_EQ(clickInPreview(L"Применить"), app::kExitDone);
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(key_));
  EXPECT_EQ(registry.ReadString("Changed"), "new");
  EXPECT_FALSE(registry.ValueExists("Deleted"));
  EXPECT_EQ(registry.ReadInteger("New"), 7);
  ASSERT_TRUE(registry.OpenKeyReadOnly(key_ + "\\Locked"));
  EXPECT_EQ(registry.ReadString("Inside"), "x");
}
