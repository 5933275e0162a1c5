#pragma once
// A settings file against this machine: what it would change, shown before
// anything is written, and applied as one change of the journal that one
// undo takes back. A write refused midway puts back what the apply wrote.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/SettingsFileReader.h"

namespace core {

// One change the file would make here, with the place's state now and after.
struct ApplyRow {
  // One place: a value's name, never "every value of the key".
  PlaceChange change;
  std::string place;
  std::string now;
  std::string becomes;
  // The current user may write the key, as probed without writing.
  bool mayWrite = true;
};

struct ApplyPreview {
  std::vector<ApplyRow> rows;
  // The file's changes that would leave this machine as it is.
  std::size_t unchanged = 0;
  std::vector<std::string> notApplied;
};

inline constexpr const char* kNeedsAdministrator = "нужны права администратора";

// Reads the registry only. Each change is taken against the state the
// file's changes before it leave, so that a key removed and written again
// shows what the file ends with.
ApplyPreview PreviewSettingsFile(const SettingsFileContents& contents);

// The same preview made a few changes at a time, so that a window goes on
// answering between the steps.
class SlicedPreview {
 public:
  explicit SlicedPreview(SettingsFileContents contents);
  ~SlicedPreview();
  SlicedPreview(const SlicedPreview&) = delete;
  SlicedPreview& operator=(const SlicedPreview&) = delete;
  // Takes the file's next changes for about `budget`; true once all are taken.
  bool Step(std::chrono::milliseconds budget);
  std::size_t Taken() const { return next_; }
  std::size_t Count() const { return contents_.changes.size(); }
  // What PreviewSettingsFile gives, once Step said it is done.
  ApplyPreview& Preview() { return preview_; }

 private:
  class Previewer;
  SettingsFileContents contents_;
  ApplyPreview preview_;
  std::unique_ptr<Previewer> previewer_;
  std::size_t next_ = 0;
};

// Whether the current user may change `key` below `root`: the key, or the
// nearest existing key above it, opens for writing. Nothing is written.
bool MayWriteKey(platform::RegistryRoot root, const std::string& key);

struct ApplyOutcome {
  // Every row was written; otherwise nothing of this apply is left.
  bool applied = false;
  std::size_t written = 0;
  // The place that refused and the message that says so, in Russian.
  std::string refusedPlace;
  std::string message;
};

// The journal's name of an apply: "Применён файл Settings.reg".
std::string AppliedFileName(const std::string& path);

// Writes `rows` in order through the registry service, every write named
// AppliedFileName(path) in the journal; the caller makes them one event.
// After a refusal `journal`'s records of the apply count as undone, in its
// file too, so that no undo is offered, now or in a later run, for what was
// already put back.
ApplyOutcome ApplyRows(const std::vector<ApplyRow>& rows, const std::string& path,
                       TJournal* journal = nullptr);

}  // namespace core
