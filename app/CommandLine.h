#pragma once
// The program's command line. Without arguments the window opens; "/export"
// writes the live changes of the whole journal for other machines and ends,
// without a window, a password or a word to a running instance; "/apply"
// applies a settings file, through its preview window or, with "/quiet",
// whole or not at all without one.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/JournalExport.h"
#include "platform/RegistryStore.h"

namespace app {

// The words of a Windows command line, the program's name first, split as
// the C runtime splits them: blanks part words outside quotes, a quote
// preceded by an odd number of backslashes is a quote character, 2n
// backslashes before a quote are n, and other backslashes are themselves.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

struct CommandLineRequest {
  enum class Kind { Interface, Usage, Export, Apply, Wrong };
  Kind kind = Kind::Interface;
  core::ExportFormat format = core::ExportFormat::Reg;
  std::string target;
  bool revert = false;
  // Apply: the file in `target`, without a window, and a policy's root.
  bool quiet = false;
  std::optional<platform::RegistryRoot> policyRoot;
  // Interface: the frame to show once the window is up, by its title; empty: none.
  std::string frame;
  // What is wrong with the arguments, as a sentence for the user.
  std::string error;
};

// `word` as one word of a command line, quoted so that SplitCommandLine
// gives it back whole, quotes and backslashes included.
std::string QuotedArgument(std::string_view word);

// The request that the words after the program's name make.
CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments);

inline constexpr int kExitDone = 0;
// The journal could not be read or the target written.
inline constexpr int kExitFailed = 1;
inline constexpr int kExitWrongArguments = 2;
// A place refused its change: nothing of the apply is left written.
inline constexpr int kExitRefused = 3;
// A start-up password is set: it is never taken on the command line.
inline constexpr int kExitPasswordSet = 4;
// The preview window of "/apply" closed without applying the file.
inline constexpr int kExitCancelled = 5;
inline constexpr const char* kQuietPasswordMessage =
    "Для применения без окна снимите пароль запуска";

// Where the command line's lines go: the standard output and error streams.
struct CommandLineOutput {
  std::function<void(const std::string& line)> out;
  std::function<void(const std::string& line)> error;
};

// Carries out a request other than Interface and a windowed Apply over the journal file
// `journalFile` in the program's "ini" folder, which it only reads, leaving
// out the program's own changes as the journal does; the exit code.
int RunCommandLine(const CommandLineRequest& request, const std::string& journalFile,
                   const CommandLineOutput& output);

// The lines that "/?" prints.
std::vector<std::string> UsageLines();

}  // namespace app
