#pragma once
// An export's files put in their place whole: a file target replaced in one
// step, a policy folder's files each so, and on a failure everything this
// export changed put back.
#include <cstddef>
#include <string>

#include "core/JournalExport.h"
#include "platform/Exception.h"

namespace core {

// Its message names the place that could not be written.
class ExportWriteError : public platform::Exception {
 public:
  using Exception::Exception;
};

// The text file beside an export's target that lists what it did not carry.
std::string NotCarriedFileName(const std::string& target);

// Writes `result` to `target`: for pol a folder, made with its missing
// parents, otherwise the file itself. Each file is replaced whole; a file of
// the export that `result` does not hold (the user side of a policy folder
// that now has no place there, the list of an earlier export) is removed, so
// that the target holds this export and nothing of an earlier one. The list of
// what was not carried goes beside the target, UTF-8 with its byte order mark
// and CR LF line ends, as Notepad reads it. When a write fails, the files
// this call replaced or removed get their old bytes back, those it created
// and the folders it made are removed, and ExportWriteError is thrown.
void WriteExport(ExportFormat format, const std::string& target, const ExportResult& result);

// What the user is told once it is written: where, and how many changes the
// format could not carry and where they are listed, `between` the two.
std::string ExportDoneMessage(const std::string& target, std::size_t notCarried,
                              const char* between = " ");

}  // namespace core
