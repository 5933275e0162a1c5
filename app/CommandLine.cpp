#include "app/CommandLine.h"

#include <deque>
#include <optional>

#include "app/JournalScope.h"
#include "app/LoginForm.h"
#include "core/JournalExportFiles.h"
#include "core/SettingsFileApply.h"
#include "platform/ChangeSink.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace app {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

constexpr const char* kHelpHint = " Справка: Lumbrel.exe /?";

std::optional<core::ExportFormat> FormatNamed(const std::string& name) {
  const std::string folded = text::LowerAscii(name);
  if (folded == "reg") return core::ExportFormat::Reg;
  if (folded == "pol") return core::ExportFormat::Pol;
  if (folded == "ansible") return core::ExportFormat::Ansible;
  if (folded == "winget") return core::ExportFormat::WinGet;
  return std::nullopt;
}

CommandLineRequest Wrong(std::string error) {
  CommandLineRequest request;
  request.kind = CommandLineRequest::Kind::Wrong;
  request.error = std::move(error);
  return request;
}

bool IsOption(const std::string& word) { return !word.empty() && word[0] == '/'; }

CommandLineRequest ParseExport(const std::vector<std::string>& words) {
  CommandLineRequest request;
  request.kind = CommandLineRequest::Kind::Export;
  std::vector<std::string> operands;
  for (const std::string& word : words) {
    if (text::SameTextAscii(word, "/revert")) {
      request.revert = true;
    } else if (IsOption(word)) {
      return Wrong("Неизвестный параметр «" + word + "»." + kHelpHint);
    } else if (operands.size() == 2) {
      return Wrong("Лишний параметр «" + word + "»." + kHelpHint);
    } else {
      operands.push_back(word);
    }
  }
  if (operands.empty()) {
    return Wrong(std::string("Не указан формат: reg, pol, ansible или winget.") + kHelpHint);
  }
  const auto format = FormatNamed(operands[0]);
  if (!format) {
    return Wrong("Неизвестный формат «" + operands[0] + "»: нужен reg, pol, ansible или winget.");
  }
  request.format = *format;
  if (operands.size() < 2 || operands[1].empty()) {
    return Wrong(std::string("Не указано, куда сохранить.") + kHelpHint);
  }
  request.target = operands[1];
  return request;
}

CommandLineRequest ParseApply(const std::vector<std::string>& words) {
  CommandLineRequest request;
  request.kind = CommandLineRequest::Kind::Apply;
  bool named = false;
  for (const std::string& word : words) {
    if (text::SameTextAscii(word, "/quiet")) {
      request.quiet = true;
    } else if (text::SameTextAscii(word, "/machine") || text::SameTextAscii(word, "/user")) {
      const auto root = text::SameTextAscii(word, "/user") ? platform::RegistryRoot::CurrentUser
                                                           : platform::RegistryRoot::LocalMachine;
      if (request.policyRoot && *request.policyRoot != root) {
        return Wrong(std::string("Укажите что-то одно: /machine или /user.") + kHelpHint);
      }
      request.policyRoot = root;
    } else if (IsOption(word)) {
      return Wrong("Неизвестный параметр «" + word + "»." + kHelpHint);
    } else if (named) {
      return Wrong("Лишний параметр «" + word + "»." + kHelpHint);
    } else {
      request.target = word;
      named = true;
    }
  }
  if (request.target.empty()) {
    return Wrong(std::string("Не указан файл, который нужно применить.") + kHelpHint);
  }
  return request;
}

// The whole file or nothing, recorded in the journal as one change that the
// journal window takes back later.
int QuietApply(const CommandLineRequest& request, const std::string& journalFile,
               const CommandLineOutput& output) {
  if (PasswordValueStored()) {
    output.error(std::string("Lumbrel: ") + kQuietPasswordMessage + ".");
    return kExitPasswordSet;
  }
  const auto root = request.policyRoot ? request.policyRoot : core::PolicyRootOf(request.target);
  core::ApplyPreview preview;
  try {
    preview = core::PreviewSettingsFile(core::ReadSettingsFile(request.target, root));
  } catch (const core::SettingsFileError& error) {
    output.error("Lumbrel: " + error.Message());
    return kExitFailed;
  }
  const std::string iniFolder = platform::ExtractFilePath(journalFile);
  core::TJournal journal(journalFile);
  journal.Ignores = [&iniFolder](const platform::Change& change) {
    return ProgramOwnChange(change, iniFolder);
  };
  journal.ContextOf = [] { return core::JournalContext{"Командная строка", "", "", ""}; };
  const platform::ScopedChangeSink recording(journal);
  const core::ApplyOutcome outcome = core::ApplyRows(preview.rows, request.target, &journal);
  journal.Flush();
  if (!outcome.applied) {
    output.error("Lumbrel: " + outcome.message);
    return kExitRefused;
  }
  output.out("Lumbrel: " + core::AppliedFileName(request.target) + ": изменений " +
             std::to_string(outcome.written) + ", строк без изменений " +
             std::to_string(preview.unchanged) + ".");
  for (const std::string& line : preview.notApplied) output.out("Lumbrel: " + line);
  return kExitDone;
}

int Export(const CommandLineRequest& request, const std::string& journalFile,
           const CommandLineOutput& output) {
  std::deque<core::JournalRecord> records;
  try {
    const std::string iniFolder = platform::ExtractFilePath(journalFile);
    records =
        core::TJournal::ReadRecords(journalFile, [&iniFolder](const platform::Change& change) {
          return ProgramOwnChange(change, iniFolder);
        });
  } catch (const platform::FileOpenError&) {
    output.error("Lumbrel: Не удалось прочитать журнал " + journalFile + ".");
    return kExitFailed;
  }
  std::vector<const core::JournalRecord*> chosen;
  chosen.reserve(records.size());
  for (const core::JournalRecord& record : records) chosen.push_back(&record);
  const core::ExportResult result = core::ExportRecords(request.format, chosen, request.revert);
  try {
    core::WriteExport(request.format, request.target, result);
  } catch (const core::ExportWriteError& error) {
    output.error("Lumbrel: " + error.Message());
    return kExitFailed;
  }
  output.out("Lumbrel: " + core::ExportDoneMessage(request.target, result.notCarried.size()));
  return kExitDone;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  size_t at = 0;
  // The program's name knows no escapes: a quote only opens and closes it.
  std::string name;
  if (at < commandLine.size() && commandLine[at] == '"') {
    const size_t end = commandLine.find('"', at + 1);
    name = commandLine.substr(at + 1, end == std::string_view::npos ? end : end - at - 1);
    at = end == std::string_view::npos ? commandLine.size() : end + 1;
  }
  while (at < commandLine.size() && !IsBlank(commandLine[at])) name.push_back(commandLine[at++]);
  words.push_back(name);
  for (;;) {
    while (at < commandLine.size() && IsBlank(commandLine[at])) ++at;
    if (at >= commandLine.size()) break;
    std::string word;
    bool quoted = false;
    while (at < commandLine.size() && (quoted || !IsBlank(commandLine[at]))) {
      size_t backslashes = 0;
      while (at < commandLine.size() && commandLine[at] == '\\') {
        ++backslashes;
        ++at;
      }
      if (at < commandLine.size() && commandLine[at] == '"') {
        word.append(backslashes / 2, '\\');
        if (backslashes % 2) {
          word.push_back('"');
        } else if (quoted && at + 1 < commandLine.size() && commandLine[at + 1] == '"') {
          // "" inside quotes is one quote character, and the quotes go on.
          word.push_back('"');
          ++at;
        } else {
          quoted = !quoted;
        }
        ++at;
      } else {
        word.append(backslashes, '\\');
        if (backslashes == 0) word.push_back(commandLine[at++]);
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::string QuotedArgument(std::string_view word) {
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote gets its own.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  // Those before the closing quote are doubled too.
  quoted.append(backslashes * 2, '\\');
  quoted.push_back('"');
  return quoted;
}

CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {};
  const std::string& first = arguments[0];
  if (first == "/?" || first == "-?" || text::SameTextAscii(first, "/help")) {
    CommandLineRequest request;
    request.kind = CommandLineRequest::Kind::Usage;
    return request;
  }
  if (text::SameTextAscii(first, "/export")) {
    return ParseExport(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  }
  if (text::SameTextAscii(first, "/apply")) {
    return ParseApply(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  }
  if (text::SameTextAscii(first, "/frame")) {
    if (arguments.size() < 2 || arguments[1].empty()) {
      return Wrong("После /frame нужен заголовок фрейма." + std::string(kHelpHint));
    }
    if (arguments.size() > 2) return Wrong("Лишний параметр «" + arguments[2] + "»." + kHelpHint);
    CommandLineRequest request;
    request.frame = arguments[1];
    return request;
  }
  return Wrong("Неизвестный параметр «" + first + "»." + kHelpHint);
}

std::vector<std::string> UsageLines() {
  return {
      "Lumbrel.exe /export <формат> <куда> [/revert]",
      "  Сохраняет действующие изменения всего журнала (ini\\journal.log рядом с программой)",
      "  для других компьютеров. Окно не открывается, журнал только читается.",
      "  reg      файл реестра (.reg)",
      "  pol      папка групповой политики: Machine\\Registry.pol, User\\Registry.pol, gpt.ini",
      "           (создаётся, если её нет)",
      "  ansible  сценарий Ansible (.yml)",
      "  winget   конфигурация WinGet (.winget)",
      "  /revert  прежние значения тех же мест: откат к состоянию до изменений",
      "  Чего формат перенести не может, перечислено в файле «<куда>.не перенесено.txt».",
      "Код завершения: 0 - сохранено, 1 - журнал не прочитан или не записан результат,",
      "2 - ошибка в параметрах.",
      "Lumbrel.exe /apply <файл> [/quiet] [/machine|/user]",
      "  Показывает, что изменит файл .reg или Registry.pol, и применяет отмеченное.",
      "  /quiet    без окна: весь файл или ничего; при пароле запуска не выполняется",
      "  /machine  Registry.pol для компьютера (HKEY_LOCAL_MACHINE)",
      "  /user     Registry.pol для пользователя (HKEY_CURRENT_USER)",
      "Код завершения /apply /quiet: 0 - применено, 1 - файл не прочитан,",
      "2 - ошибка в параметрах, 3 - место отказало в записи (ничего не осталось записано),",
      "4 - задан пароль запуска. В окне /apply: 0 - применено, 5 - закрыто без применения,",
      "1 - файл не прочитан или не введён пароль. Без параметров программа открывает своё окно.",
      "Lumbrel.exe /frame \"<заголовок>\"",
      "  Открывает окно программы на фрейме с этим заголовком.",
  };
}

int RunCommandLine(const CommandLineRequest& request, const std::string& journalFile,
                   const CommandLineOutput& output) {
  switch (request.kind) {
    case CommandLineRequest::Kind::Interface:
      return kExitDone;
    case CommandLineRequest::Kind::Usage:
      for (const std::string& line : UsageLines()) output.out(line);
      return kExitDone;
    case CommandLineRequest::Kind::Wrong:
      output.error("Lumbrel: " + request.error);
      return kExitWrongArguments;
    case CommandLineRequest::Kind::Export:
      break;
    case CommandLineRequest::Kind::Apply:
      try {
        return QuietApply(request, journalFile, output);
      } catch (const std::exception&) {
        output.error("Lumbrel: Файл не применён из-за внутренней ошибки.");
        return kExitFailed;
      }
  }
  try {
    return Export(request, journalFile, output);
  } catch (const std::exception&) {
    // No exception may end a script's run without its line and code.
    output.error("Lumbrel: Экспорт не выполнен из-за внутренней ошибки; ничего не записано.");
    return kExitFailed;
  }
}

}  // namespace app
