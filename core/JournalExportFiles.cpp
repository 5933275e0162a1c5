#include "core/JournalExportFiles.h"

#include <optional>
#include <vector>

#include "platform/Files.h"
#include "platform/Paths.h"

namespace core {
namespace {

// Every file a policy folder export may hold, so that one it does not write
// this time is not left from an earlier export.
const char* const kPolicyFiles[] = {"Machine\\Registry.pol", "User\\Registry.pol", "gpt.ini"};

bool IsDelimiter(char c) { return c == '\\' || c == '/'; }

// Without closing delimiters, but a drive's root keeps its own ("C:\").
std::string Trimmed(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && IsDelimiter(trimmed.back()) && trimmed[trimmed.size() - 2] != ':') {
    trimmed.pop_back();
  }
  return trimmed;
}

std::string Below(const std::string& folder, const std::string& relative) {
  std::string path = folder;
  if (!IsDelimiter(path.back())) path.push_back(platform::kPathDelimiter);
  for (const char c : relative) path.push_back(IsDelimiter(c) ? platform::kPathDelimiter : c);
  return path;
}

std::string ParentOf(const std::string& path) {
  const std::string folder = platform::ExtractFilePath(Trimmed(path));
  return folder.empty() ? folder : Trimmed(folder);
}

// One file of the export: written, or removed when it has no bytes.
struct Step {
  std::string path;
  std::optional<std::string> bytes;
  // The file as it was; nothing when there was none.
  std::optional<std::string> before;
  bool done = false;
};

// The place whose write failed; the export is put back before the user hears of it.
struct WriteFailed {
  std::string path;
};

class ExportTransaction {
 public:
  ~ExportTransaction() {
    if (!committed_) (void)RollBack();
  }

  void Add(std::string path, std::optional<std::string> bytes) {
    steps_.push_back(Step{std::move(path), std::move(bytes), std::nullopt});
  }

  // A folder target: one that is a file cannot be one.
  void MakeFolder(const std::string& folder) {
    if (platform::FileExists(Trimmed(folder))) throw WriteFailed{folder};
    MakeFolders(folder);
  }

  // Makes `folder` and its missing parents, top down.
  void MakeFolders(const std::string& folder) {
    std::vector<std::string> missing;
    // A file in the way is not walked past: making the folder below it fails.
    for (std::string path = Trimmed(folder);
         !path.empty() && !platform::DirectoryExists(path) && !platform::FileExists(path);
         path = ParentOf(path)) {
      missing.push_back(path);
      if (ParentOf(path) == path) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      if (!platform::MakeDirectory(*it)) throw WriteFailed{*it};
      madeFolders_.push_back(*it);
    }
  }

  void Run() {
    // Every old file is read before anything changes: one that cannot be
    // read could not be put back.
    for (Step& step : steps_) {
      if (!platform::FileExists(step.path)) continue;
      try {
        step.before = platform::ReadWholeFile(step.path);
      } catch (const platform::FileOpenError&) {
        throw WriteFailed{step.path};
      }
    }
    for (Step& step : steps_) {
      if (step.bytes) {
        try {
          platform::WriteFileAtomically(step.path, *step.bytes);
        } catch (const platform::FileCreateError&) {
          throw WriteFailed{step.path};
        }
      } else if (step.before && !platform::RemoveFile(step.path)) {
        throw WriteFailed{step.path};
      }
      step.done = true;
    }
    committed_ = true;
  }

  // Puts back what was done, once; false when something could not be.
  bool RollBack() noexcept {
    committed_ = true;
    bool whole = true;
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
      if (!it->done) continue;
      if (it->before) {
        try {
          platform::WriteFileAtomically(it->path, *it->before);
        } catch (const platform::Exception&) {
          whole = false;
        }
      } else if (it->bytes) {
        whole = platform::RemoveFile(it->path) && whole;
      }
    }
    for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it) {
      whole = platform::RemoveEmptyDirectory(*it) && whole;
    }
    return whole;
  }

  std::vector<Step> steps_;
  std::vector<std::string> madeFolders_;
  bool committed_ = false;
};

std::string NotCarriedText(const std::vector<std::string>& lines) {
  std::string text = "\xEF\xBB\xBF";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

std::string NotCarriedFileName(const std::string& target) {
  const std::string trimmed = Trimmed(target);
  if (IsDelimiter(trimmed.back())) return trimmed + "Не перенесено.txt";
  return trimmed + ".не перенесено.txt";
}

namespace {

// The folders and files of the export, in the order they are written: a
// policy's gpt.ini after its Registry.pol files, the list last.
void Stage(ExportFormat format, const std::string& target, const ExportResult& result,
           ExportTransaction& transaction) {
  if (format == ExportFormat::Pol) {
    transaction.MakeFolder(target);
    for (const char* name : kPolicyFiles) {
      std::optional<std::string> bytes;
      for (const ExportFile& file : result.files) {
        if (file.relativePath == name) bytes = file.bytes;
      }
      const std::string path = Below(target, name);
      if (bytes) transaction.MakeFolders(ParentOf(path));
      transaction.Add(path, std::move(bytes));
    }
  } else {
    for (const ExportFile& file : result.files) {
      transaction.Add(file.relativePath.empty() ? target : Below(target, file.relativePath),
                      file.bytes);
    }
  }
  transaction.Add(
      NotCarriedFileName(target),
      result.notCarried.empty() ? std::nullopt : std::optional(NotCarriedText(result.notCarried)));
}

}  // namespace

void WriteExport(ExportFormat format, const std::string& target, const ExportResult& result) {
  if (target.empty()) throw ExportWriteError("Не указано, куда сохранить.");
  ExportTransaction transaction;
  try {
    Stage(format, target, result, transaction);
    transaction.Run();
  } catch (const WriteFailed& failed) {
    if (transaction.RollBack()) {
      throw ExportWriteError("Не удалось записать " + failed.path + ". Ничего не изменено.");
    }
    throw ExportWriteError("Не удалось записать " + failed.path +
                           ", и прежнее не удалось вернуть целиком: проверьте " + target + ".");
  }
}

std::string ExportDoneMessage(const std::string& target, std::size_t notCarried,
                              const char* between) {
  std::string message = "Сохранено: " + target + ".";
  if (notCarried) {
    message += std::string(between) + "Не перенесено: " + std::to_string(notCarried) +
               " — список в файле " + NotCarriedFileName(target) + ".";
  }
  return message;
}

}  // namespace core
