#pragma once
// The standard streams of a program started from a console or a script.
#include <string_view>

namespace platform {

enum class StandardStream { Output, Error };

// Writes `line` and a line break to the stream the program was given: a file
// or a pipe gets UTF-8, a console the text itself. A windowed program started
// from a console without redirection has no streams of its own and writes to
// its parent's console; with neither, nothing is written and the result is
// false.
bool WriteStandardLine(StandardStream stream, std::string_view line);

}  // namespace platform
