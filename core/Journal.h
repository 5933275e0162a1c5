#pragma once
// The change journal: every change that the registry and file services make
// while it is installed, with the state before and after, kept in a file of
// one line per record (ini\journal.log). A line reaches the file before the
// write it describes is made; a line cut short by a crash is ignored.
//
// The writes of one event that change one place make one record: a check
// box whose click deletes a value, writes it and deletes it again changed
// that value once, from what it was to what it is.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/JournalLine.h"
#include "platform/AppendFile.h"
#include "platform/ChangeSink.h"

namespace core {

class TJournal : public platform::ChangeSink {
 public:
  // The lines the file keeps at least, and the bytes at most; older events
  // are dropped whole, and the newest one stays whatever its size.
  static constexpr std::size_t kKeptLines = 10000;
  static constexpr std::size_t kKeptBytes = 16 * 1024 * 1024;

  // The journal of `fileName` (a missing file is an empty journal), in a new
  // session. The file is read later, not here: a journal that many clicks
  // have filled would hold up the start.
  explicit TJournal(std::string fileName);
  ~TJournal() override;
  TJournal(const TJournal&) = delete;
  TJournal& operator=(const TJournal&) = delete;

  void Changing(const platform::Change& change) override;
  void Changed(bool made) override;
  // The value that this event's last made write to it left there.
  const std::optional<platform::RegistryValue>* KnownValue(platform::RegistryView view,
                                                           platform::RegistryRoot root,
                                                           std::string_view path,
                                                           std::string_view name) const override;

  // Where each new record was made; unset gives an empty context.
  std::function<JournalContext()> ContextOf;
  // The event a new record belongs to; unset puts every record in one.
  std::function<std::uint64_t()> ActionOf;
  // Changes left out of the journal: the program's own settings and files.
  std::function<bool(const platform::Change&)> Ignores;
  // Told after each write it records was made, with the record it made or
  // merged into (an undo's record once the record it undoes is marked).
  std::function<void(const JournalRecord&)> OnMade;
  // Told once, when the file cannot be written: the changes are still made
  // and kept for this session, but not in the file.
  std::function<void(const std::string& message)> OnNotRecording;

  // Oldest first.
  const std::deque<JournalRecord>& Records() const {
    LoadOnce();
    return records_;
  }
  const JournalRecord* Find(std::uint64_t id) const;
  // For a change put back without an undo of it recorded: an undo that had
  // nothing to write (the place already held the old state), a settings file
  // put back after a refusal. Kept in the file, so that a later run neither
  // offers them for an undo nor counts them as live changes.
  void MarkUndone(std::uint64_t id);
  void MarkUndone(std::vector<std::uint64_t> ids);
  void MarkCannotUndo(std::uint64_t id);
  std::uint64_t Session() const {
    LoadOnce();
    return session_;
  }
  // Reads the file, once, waiting for the reading under way; every use of
  // the records does it first.
  void LoadOnce() const;
  // Starts reading the file on a thread of its own, once; later calls take
  // in its records once it is done, without waiting. The main window calls
  // it when idle, so that neither the start nor the first click waits.
  void ReadInBackground();
  bool Loaded() const { return loaded_; }
  // The file is being written anew with its newest lines, off the window's
  // thread; ReadInBackground puts it in place once it is written.
  bool Rewriting() const { return rewrite_ != nullptr; }
  bool Recording() const { return recording_; }
  // The records of `fileName` as it stands, for a reader that changes
  // nothing: the file is neither opened for writing nor trimmed. Changes
  // that `ignores` leaves out are not read. A missing file has none; one that
  // cannot be read throws FileOpenError.
  static std::deque<JournalRecord> ReadRecords(
      const std::string& fileName,
      const std::function<bool(const platform::Change&)>& ignores = nullptr);
  // What the file holds reaches the disk: the system's session ends.
  void Flush();
  const std::string& FileName() const { return fileName_; }

  // While it lives, the program's writes are its own business (a file the
  // user exports) and are not recorded.
  class PauseScope {
   public:
    explicit PauseScope(TJournal& journal) : journal_(journal) { ++journal_.paused_; }
    ~PauseScope() { --journal_.paused_; }
    PauseScope(const PauseScope&) = delete;
    PauseScope& operator=(const PauseScope&) = delete;

   private:
    TJournal& journal_;
  };

  // While it lives, new records are the undo of `record`: they carry its
  // context and name it, and it counts as undone once one of them is made.
  class UndoScope {
   public:
    UndoScope(TJournal& journal, const JournalRecord& record);
    ~UndoScope();
    UndoScope(const UndoScope&) = delete;
    UndoScope& operator=(const UndoScope&) = delete;

   private:
    TJournal& journal_;
  };

 private:
  struct Undoing {
    std::uint64_t id;
    JournalContext context;
  };
  // A line of the file, with the run and event it belongs to; id 0 for the
  // line that withdraws the record before it.
  struct Line {
    std::uint64_t session;
    std::uint64_t action;
    std::uint64_t id;
    std::string text;
  };
  struct Reading;
  struct Rewrite;
  // The records of `contents`, the file's bytes; stops early once `cancel` is set.
  void Load(std::string_view contents, const std::atomic<bool>& cancel);
  // On the reading thread: the records of the file's end, its newest lines
  // up to `end`, where this session's appending began.
  static void ReadFile(const std::string& fileName, std::uint64_t end,
                       const std::function<bool(const platform::Change&)>& ignores,
                       Reading& reading) noexcept;
  // The file's lines after the first event that may have begun before them;
  // false when they are all one event.
  bool DropFirstEvent();
  void StartReading();
  // The older records before this session's.
  void TakeIn(std::unique_ptr<TJournal> loaded, bool shortened, std::string kept);
  void TakeInIfRead();
  // The run and next id that this session's first record needs.
  void KnowSession();
  void AddLine(std::uint64_t session, std::uint64_t action, std::uint64_t id, std::string text);
  // Marks the records of `ids` that are not undone yet; their ids, oldest first.
  std::vector<std::uint64_t> MarkRecords(std::vector<std::uint64_t> ids);
  void DropLinesBefore(std::size_t first);
  // The oldest line a trim keeps: the start of an event.
  std::size_t FirstKept() const;
  // Whether this event already wrote to a place of that key.
  bool WroteInEvent(const JournalRecord& record, const std::string& place);
  // Writes the file anew with the lines kept; false when it could not.
  bool RewriteNow();
  // Writes `contents`, the file's first `lines` lines, to a file beside it on
  // a thread of its own; the lines appended meanwhile follow them there when
  // it is put in place.
  void StartRewrite(std::string contents, std::size_t lines);
  // Puts the file written anew in place, waiting for its writing; a refusal
  // anywhere leaves the file as it was.
  void FinishRewrite() noexcept;
  void FinishRewriteIfWritten();
  void Apply(JournalRecord record);
  void Commit();
  void Withdraw();
  void AppendLine(const std::string& line);
  void NotRecording();
  // Rewrites the file with its newest lines, from an event's start.
  void Trim();

  std::string fileName_;
  bool loaded_ = false;
  std::deque<JournalRecord> records_;
  // The lines the file holds, oldest first, and their bytes with line breaks.
  std::deque<Line> lines_;
  std::size_t lineBytes_ = 0;
  std::unique_ptr<platform::AppendFile> file_;
  std::unique_ptr<Reading> reading_;
  std::unique_ptr<Rewrite> rewrite_;
  bool sessionKnown_ = false;
  // False when the file held lines that could not be read: it is then only
  // appended to, never written anew without them.
  bool rewritable_ = true;
  std::uint64_t session_ = 1;
  std::uint64_t nextId_ = 1;
  bool recording_ = true;
  bool needsLineBreak_ = false;
  bool ignoringChange_ = false;
  int paused_ = 0;
  std::optional<Undoing> undoing_;
  // The record that the write under way made or merged into, and what it
  // said before a merge, for Withdraw.
  struct Pending {
    std::size_t index;
    std::optional<JournalRecord> beforeMerge;
  };
  std::optional<Pending> pending_;
  // The places that the event of the newest records wrote to, by a key that
  // is the same for any two that merge; it may hold places no longer there.
  std::unordered_set<std::string> eventPlaces_;
  std::pair<std::uint64_t, std::uint64_t> placesEvent_{0, 0};
};

// While it lives, the changes made are named by the frame that makes them:
// a list knows which entry a write concerns and how its row showed it before
// and after, which the focused control cannot tell. The frame's title stays
// the journal's own context.
class JournalNameScope {
 public:
  explicit JournalNameScope(JournalContext context);
  ~JournalNameScope();
  JournalNameScope(const JournalNameScope&) = delete;
  JournalNameScope& operator=(const JournalNameScope&) = delete;

 private:
  std::optional<JournalContext> previous_;
};

}  // namespace core
