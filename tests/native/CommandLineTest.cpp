// The command line: its words as the C runtime splits them, the request and
// exit code of each form, and an export that only reads the journal.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "JournalOfValues.h"
#include "TempFolder.h"
#include "app/CommandLine.h"
#include "core/JournalExport.h"
#include "core/JournalExportFiles.h"
#include "platform/Files.h"

namespace {

using app::CommandLineRequest;
using core::ExportFormat;
using Words = std::vector<std::string>;

TEST(CommandLine, WordsAreSplitAsTheRuntimeSplitsThem) {
  const struct {
    const char* line;
    Words words;
  } cases[] = {
      {"Lumbrel.exe", {"Lumbrel.exe"}},
      {"\"C:\\Program Files\\Lumbrel\\Lumbrel.exe\" /export pol \"C:\\Политики\\Отдел 5\"",
       {"C:\\Program Files\\Lumbrel\\Lumbrel.exe", "/export", "pol", "C:\\Политики\\Отдел 5"}},
      // The program's name has no escapes: its backslash before the quote is a backslash.
      {"\"C:\\Папка\\\"x.exe  \t /Export   REG  a.reg  ",
       {"C:\\Папка\\x.exe", "/Export", "REG", "a.reg"}},
      {"x \"C:\\a b\\\\\" /revert", {"x", "C:\\a b\\", "/revert"}},
      {"x \"C:\\a b\\\" /revert", {"x", "C:\\a b\" /revert"}},
      {"x a\\\\b \\\\\\\"c a\\\\\\\\\"b c\"", {"x", "a\\\\b", "\\\"c", "a\\\\b c"}},
      {"x \"\" \"a\"\"b\" mid\"dle part\"s", {"x", "", "a\"b", "middle parts"}},
      {"x \"unclosed with spaces", {"x", "unclosed with spaces"}},
  };
  for (const auto& [line, words] : cases) EXPECT_EQ(app::SplitCommandLine(line), words) << line;
}

TEST(CommandLine, EachFormIsARequestWithItsExitCodeAndLine) {
  const struct {
    Words arguments;
    CommandLineRequest::Kind kind;
    ExportFormat format;
    const char* target;
    bool revert;
    // Without a journal file, into a place a file takes.
    int exitCode;
    const char* error;
  } cases[] = {
      {{}, CommandLineRequest::Kind::Interface, ExportFormat::Reg, "", false, 0, ""},
      {{"/export", "reg", "a.reg"},
       CommandLineRequest::Kind::Export,
       ExportFormat::Reg,
       "a.reg",
       false,
       1,
       ""},
      {{"/EXPORT", "Pol", "C:\\Политики", "/Revert"},
       CommandLineRequest::Kind::Export,
       ExportFormat::Pol,
       "C:\\Политики",
       true,
       1,
       ""},
      {{"/export", "/revert", "ansible", "p.yml"},
       CommandLineRequest::Kind::Export,
       ExportFormat::Ansible,
       "p.yml",
       true,
       1,
       ""},
      {{"/export", "winget", "c.winget"},
       CommandLineRequest::Kind::Export,
       ExportFormat::WinGet,
       "c.winget",
       false,
       1,
       ""},
      {{"/?"}, CommandLineRequest::Kind::Usage, ExportFormat::Reg, "", false, 0, ""},
      {{"/export"},
       CommandLineRequest::Kind::Wrong,
       ExportFormat::Reg,
       "",
       false,
       2,
       "Lumbrel: Не указан формат: reg, pol, ansible или winget. Справка: Lumbrel.exe /?"},
      {{"/export", "xml", "a.xml"},
       CommandLineRequest::Kind::Wrong,
       ExportFormat::Reg,
       "",
       false,
       2,
       "Lumbrel: Неизвестный формат «xml»: нужен reg, pol, ansible или winget."},
      {{"/export", "reg"},
       CommandLineRequest::Kind::Wrong,
       ExportFormat::Reg,
       "",
       false,
       2,
       "Lumbrel: Не указано, куда сохранить. Справка: Lumbrel.exe /?"},
      {{"/export", "reg", ""},
       CommandLineRequest::Kind::Wrong,
       ExportFormat::Reg,
       "",
       false,
       2,
       "Lumbrel: Не указано, куда сохранить. Справка: Lumbrel.exe /?"},
      {{"/export", "reg", "a.reg", "b.reg"},
       CommandLineRequest::Kind::Wrong,
       ExportFormat::Reg,
       "",
       false,
       2,
       "Lumbrel: Лишний параметр «b.reg». Справка: Lumbrel.exe /?"},
      {{"/export", "reg", "a.reg", "/force"},
       CommandLineRequest::Kind::Wrong,
       ExportFormat::Reg,
       "",
       false,
       2,
       "Lumbrel: Неизвестный параметр «/force». Справка: Lumbrel.exe /?"},
      {{"a.reg"},
       CommandLineRequest::Kind::Wrong,
       ExportFormat::Reg,
       "",
       false,
       2,
       "Lumbrel: Неизвестный параметр «a.reg». Справка: Lumbrel.exe /?"},
  };
  testsupport::TempFolder folder;
  testsupport::WriteBytes(folder.File("файл"), "");
  for (const auto& c : cases) {
    const std::string shown = testing::PrintToString(c.arguments);
    const CommandLineRequest request = app::ParseCommandLine(c.arguments);
    ASSERT_EQ(request.kind, c.kind) << shown;
    Words out, errors;
    CommandLineRequest run = request;
    if (run.kind == CommandLineRequest::Kind::Export) {
      EXPECT_EQ(request.format, c.format) << shown;
      EXPECT_EQ(request.target, c.target) << shown;
      EXPECT_EQ(request.revert, c.revert) << shown;
      run.target = folder.File("файл/" + request.target);
    }
    const app::CommandLineOutput output{[&](const std::string& line) { out.push_back(line); },
                                        [&](const std::string& line) { errors.push_back(line); }};
    EXPECT_EQ(app::RunCommandLine(run, folder.File("journal.log"), output), c.exitCode) << shown;
    if (c.exitCode == 2) {
      EXPECT_EQ(errors, Words{c.error}) << shown;
    }
    if (c.exitCode == 1) {
      ASSERT_EQ(errors.size(), 1u) << shown;
      EXPECT_EQ(errors[0].rfind("Lumbrel: Не удалось записать ", 0), 0u) << errors[0];
    }
    if (c.kind == CommandLineRequest::Kind::Usage) {
      EXPECT_EQ(out, app::UsageLines());
      EXPECT_TRUE(errors.empty());
    }
    if (c.exitCode != 0) {
      EXPECT_TRUE(out.empty()) << shown;
    }
  }
}

TEST(CommandLine, AFrameToShowIsNamedByItsTitle) {
  const CommandLineRequest request = app::ParseCommandLine({"/FRAME", "Меню \"Пуск\""});
  EXPECT_EQ(request.kind, CommandLineRequest::Kind::Interface);
  EXPECT_EQ(request.frame, "Меню \"Пуск\"");
  EXPECT_EQ(app::ParseCommandLine({}).frame, "");
  const struct {
    Words arguments;
    const char* error;
  } wrong[] = {
      {{"/frame"}, "После /frame нужен заголовок фрейма. Справка: Lumbrel.exe /?"},
      {{"/frame", ""}, "После /frame нужен заголовок фрейма. Справка: Lumbrel.exe /?"},
      {{"/frame", "Desktop", "Сеть"}, "Лишний параметр «Сеть». Справка: Lumbrel.exe /?"},
  };
  for (const auto& c : wrong) {
    const CommandLineRequest refused = app::ParseCommandLine(c.arguments);
    EXPECT_EQ(refused.kind, CommandLineRequest::Kind::Wrong);
    EXPECT_EQ(refused.error, c.error);
  }
}

TEST(CommandLine, AQuotedArgumentSplitsBackWhole) {
  for (const std::string word :
       {"Desktop", "Меню \"Пуск\"", "C:\\Папка\\", "a\\\"b", "", "два  слова"}) {
    const Words words = app::SplitCommandLine("Lumbrel.exe " + app::QuotedArgument(word) + " x");
    ASSERT_EQ(words.size(), 3u) << word;
    EXPECT_EQ(words[1], word);
    EXPECT_EQ(words[2], "x");
  }
}

TEST(CommandLine, AnExportWritesWhatTheCoreGivesForTheWholeJournalAndLeavesTheFileAsItWas) {
  testsupport::TempFolder folder;
  // Past the lines a journal keeps: a reader must not cut them.
  const std::string journal = folder.File("journal.log");
  const std::string contents =
      testsupport::JournalOfValues(core::TJournal::kKeptLines + 1, "Software\\LumbrelTests\\cli");
  testsupport::WriteBytes(journal, contents);
  const std::deque<core::JournalRecord> records = core::TJournal::ReadRecords(journal);
  ASSERT_EQ(records.size(), core::TJournal::kKeptLines + 1);
  std::vector<const core::JournalRecord*> all;
  for (const core::JournalRecord& record : records) all.push_back(&record);

  for (const bool revert : {false, true}) {
    CommandLineRequest request;
    request.kind = CommandLineRequest::Kind::Export;
    request.format = ExportFormat::Reg;
    request.revert = revert;
    request.target = folder.File(revert ? "Откат.reg" : "Изменения.reg");
    Words out, errors;
    const app::CommandLineOutput output{[&](const std::string& line) { out.push_back(line); },
                                        [&](const std::string& line) { errors.push_back(line); }};
    ASSERT_EQ(app::RunCommandLine(request, journal, output), 0);
    EXPECT_TRUE(errors.empty());

    const core::ExportResult expected = core::ExportRecords(ExportFormat::Reg, all, revert);
    ASSERT_EQ(expected.files.size(), 1u);
    EXPECT_EQ(testsupport::ReadBytes(request.target), expected.files[0].bytes);
    EXPECT_EQ(out, Words{"Lumbrel: " +
                         core::ExportDoneMessage(request.target, expected.notCarried.size())});
  }
  EXPECT_EQ(testsupport::ReadBytes(journal), contents);
}

}  // namespace

namespace {

TEST(CommandLine, TheProgramsOwnChangesOfAnOlderFileAreNotExported) {
  testsupport::TempFolder folder;
  ASSERT_TRUE(platform::MakeDirectory(folder.File("ini")));
  const std::string journal = folder.File("ini/journal.log");
  const auto record = [](std::uint64_t id, platform::Change change) {
    core::JournalRecord made;
    made.id = made.action = id;
    made.session = 1;
    made.time = "2026-12-22 10:31:05";
    made.change = std::move(change);
    return made;
  };
  const platform::RegistryValue one{platform::registry_type::Integer, {1, 0, 0, 0}};
  const core::JournalRecord system =
      record(2, platform::RegistryValueChange(platform::RegistryRoot::CurrentUser,
                                              "Software\\LumbrelTests\\own", "Настройка",
                                              std::nullopt, one));
  platform::Change database =
      platform::FileChange(platform::ChangeKind::FileContents, folder.File("ini/Lumbrel.ini"));
  database.oldContents = "";
  testsupport::WriteBytes(
      journal,
      core::JournalLine(record(1, platform::RegistryValueChange(platform::RegistryRoot::CurrentUser,
                                                                "Software\\Dravex\\Lumbrel\\Window",
                                                                "Left", std::nullopt, one))) +
          "\n" + core::JournalLine(system) + "\n" + core::JournalLine(record(3, database)) + "\n");

  CommandLineRequest request;
  request.kind = CommandLineRequest::Kind::Export;
  request.target = folder.File("Изменения.reg");
  const app::CommandLineOutput output{[](const std::string&) {}, [](const std::string&) {}};
  ASSERT_EQ(app::RunCommandLine(request, journal, output), 0);
  const core::ExportResult expected = core::ExportRecords(ExportFormat::Reg, {&system}, false);
  EXPECT_EQ(testsupport::ReadBytes(request.target), expected.files.at(0).bytes);
  EXPECT_FALSE(platform::FileExists(core::NotCarriedFileName(request.target)));
}

}  // namespace

TEST(CommandLine, AnApplyNamesItsFileWithoutAWindowOrAPolicysRootAndRefusesTheRest) {
  const auto machine = platform::RegistryRoot::LocalMachine;
  const auto user = platform::RegistryRoot::CurrentUser;
  const struct {
    Words arguments;
    const char* target;
    bool quiet;
    std::optional<platform::RegistryRoot> root;
    const char* error;
  } cases[] = {
      {{"/apply", "C:\\Файлы\\a.reg"}, "C:\\Файлы\\a.reg", false, std::nullopt, ""},
      {{"/APPLY", "/Quiet", "a.reg"}, "a.reg", true, std::nullopt, ""},
      {{"/apply", "Registry.pol", "/quiet", "/user"}, "Registry.pol", true, user, ""},
      {{"/apply", "/machine", "Registry.pol", "/machine"}, "Registry.pol", false, machine, ""},
      {{"/apply"},
       "",
       false,
       std::nullopt,
       "Не указан файл, который нужно применить. Справка: Lumbrel.exe /?"},
      {{"/apply", "a.pol", "/user", "/machine"},
       "",
       false,
       std::nullopt,
       "Укажите что-то одно: /machine или /user. Справка: Lumbrel.exe /?"},
      {{"/apply", "a.reg", "b.reg"},
       "",
       false,
       std::nullopt,
       "Лишний параметр «b.reg». Справка: Lumbrel.exe /?"},
      {{"/apply", "a.reg", "/silent"},
       "",
       false,
       std::nullopt,
       "Неизвестный параметр «/silent». Справка: Lumbrel.exe /?"},
  };
  for (const auto& c : cases) {
    const CommandLineRequest request = app::ParseCommandLine(c.arguments);
    const bool wrong = *c.error != '\0';
    EXPECT_EQ(request.kind,
              wrong ? CommandLineRequest::Kind::Wrong : CommandLineRequest::Kind::Apply)
        << c.arguments[0];
    EXPECT_EQ(request.error, c.error);
    if (wrong) continue;
    EXPECT_EQ(request.target, c.target);
    EXPECT_EQ(request.quiet, c.quiet);
    EXPECT_EQ(request.policyRoot, c.root);
  }
}
