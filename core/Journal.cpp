#include "core/Journal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace core {
namespace {

using platform::Change;
using platform::ChangeKind;
using platform::RegistryValue;

// Set while a frame names the changes it makes.
std::optional<JournalContext> namedChange;

std::string NowText() {
  const platform::LocalDateTime now = platform::LocalNow();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return text;
}

// The same place: the writes of one event there merge into one record.
bool SamePlace(const Change& a, const Change& b) {
  if (a.kind != b.kind || a.root != b.root || a.view != b.view ||
      !text::SameTextAscii(a.path, b.path)) {
    return false;
  }
  switch (a.kind) {
    case ChangeKind::RegistryValue:
      return text::SameTextAscii(a.name, b.name);
    case ChangeKind::FileContents:
    case ChangeKind::FileAttributes:
      return true;
    default:
      return false;
  }
}

// The same for any two changes that SamePlace joins.
std::string PlaceKey(const Change& change) {
  std::string key = std::to_string(static_cast<int>(change.kind)) + "\t" +
                    std::to_string(static_cast<int>(change.root)) + "\t" +
                    text::UpperAscii(change.path);
  if (change.kind == ChangeKind::RegistryValue) key += "\t" + text::UpperAscii(change.name);
  return key;
}

// The run and first id of a session, from the last whole record line of the
// file's end: ids and runs only grow down the file.
struct SessionStart {
  std::uint64_t session = 1;
  std::uint64_t nextId = 1;
  bool needsLineBreak = false;
  bool found = false;
};

SessionStart StartAfter(std::string_view bytes, bool fromWithin) {
  SessionStart start;
  start.needsLineBreak = !bytes.empty() && bytes.back() != '\n';
  // A last line without its line break was cut short.
  const size_t lastBreak = bytes.rfind('\n');
  if (lastBreak == std::string_view::npos) return start;
  std::string_view rest = bytes.substr(0, lastBreak);
  for (;;) {
    const size_t before = rest.rfind('\n');
    // Read from within the file, the first line is only the end of one.
    if (before == std::string_view::npos && fromWithin) return start;
    std::string_view line = before == std::string_view::npos ? rest : rest.substr(before + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto record = ParseJournalLine(line)) {
      start.session = record->session + 1;
      start.nextId = record->id + 1;
      start.found = true;
      return start;
    }
    if (before == std::string_view::npos) return start;
    rest = rest.substr(0, before);
  }
}

void TakeNewState(Change& merged, const Change& later) {
  merged.newValue = later.newValue;
  merged.newSize = later.newSize;
  merged.newDigest = later.newDigest;
  merged.newAttributes = later.newAttributes;
}

}  // namespace

struct TJournal::Reading {
  std::atomic<bool> cancel{false};
  std::promise<SessionStart> start;
  std::future<SessionStart> started = start.get_future();
  struct Result {
    // Null when the file could not be read.
    std::unique_ptr<TJournal> journal;
    // It holds older lines than those read, which go.
    bool shortened = false;
    // Then the lines kept, as the file is to hold them.
    std::string kept;
  };
  std::promise<Result> done;
  std::future<Result> result = done.get_future();
  std::thread thread;

  ~Reading() {
    // Closed while it reads: it stops at the next line.
    cancel = true;
    if (thread.joinable()) thread.join();
  }
};

struct TJournal::Rewrite {
  // Beside the file, so that it takes the file's place in one step.
  std::string temporary;
  // The lines of the journal that `contents` holds; those after them were
  // appended while it was written.
  std::size_t lines = 0;
  std::string contents;
  bool written = false;
  std::atomic<bool> finished{false};
  std::thread thread;

  ~Rewrite() {
    if (thread.joinable()) thread.join();
  }

  void Write() noexcept {
    try {
      platform::WriteFileUnrecorded(temporary, contents);
      written = true;
    } catch (...) {
      // Refused, or out of memory: the file stays as it was.
    }
    std::string().swap(contents);
    finished = true;
  }
};

TJournal::TJournal(std::string fileName) : fileName_(std::move(fileName)) {}

TJournal::~TJournal() {
  // Closed while the file is written anew: the rest is short, wait for it.
  if (rewrite_) FinishRewrite();
}

void TJournal::Flush() {
  if (file_) file_->Flush();
}

void TJournal::StartReading() {
  if (reading_ || loaded_) return;
  // Opened first, so that the reading ends where this session's lines begin.
  file_ = std::make_unique<platform::AppendFile>(fileName_);
  const std::uint64_t end = file_->Open() ? file_->End() : UINT64_MAX;
  reading_ = std::make_unique<Reading>();
  try {
    reading_->thread =
        std::thread(&TJournal::ReadFile, fileName_, end, Ignores, std::ref(*reading_));
  } catch (const std::system_error&) {
    // No thread to be had: the file is read here.
    ReadFile(fileName_, end, Ignores, *reading_);
  }
}

void TJournal::ReadInBackground() {
  StartReading();
  TakeInIfRead();
  FinishRewriteIfWritten();
}

void TJournal::LoadOnce() const {
  if (loaded_) return;
  // A journal is never made const: loading on first use is its own business.
  auto& self = const_cast<TJournal&>(*this);
  self.StartReading();
  if (self.loaded_) return;
  Reading::Result result = self.reading_->result.get();
  self.TakeIn(std::move(result.journal), result.shortened, std::move(result.kept));
}

void TJournal::TakeInIfRead() {
  if (loaded_ || !reading_ ||
      reading_->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return;
  }
  Reading::Result result = reading_->result.get();
  TakeIn(std::move(result.journal), result.shortened, std::move(result.kept));
}

void TJournal::KnowSession() {
  if (sessionKnown_) return;
  StartReading();
  const SessionStart start = reading_->started.get();
  session_ = start.session;
  nextId_ = std::max(nextId_, start.nextId);
  needsLineBreak_ = start.needsLineBreak;
  sessionKnown_ = true;
}

void TJournal::ReadFile(const std::string& fileName, std::uint64_t end,
                        const std::function<bool(const platform::Change&)>& ignores,
                        Reading& reading) noexcept {
  bool started = false;
  try {
    platform::FilePart part;
    bool readable = true;
    const auto read = [&](std::uint64_t length) {
      try {
        part = platform::FileExists(fileName) ? platform::ReadFileTail(fileName, end, length)
                                              : platform::FilePart{};
      } catch (const platform::FileOpenError&) {
        // An unreadable journal costs its old records, not the changes to come.
        readable = false;
        part = {};
      }
    };
    // A change made meanwhile waits for the run and id of the file's last
    // record: those come first, from its end, most often a few lines.
    read(64 * 1024);
    SessionStart start = StartAfter(part.bytes, part.offset > 0);
    if (start.found || part.offset == 0) {
      reading.start.set_value(start);
      started = true;
    }
    // Only the newest kKeptBytes are ever kept: the rest is not read.
    if (part.offset > 0) read(kKeptBytes);
    if (!started) {
      start = StartAfter(part.bytes, part.offset > 0);
      if (!start.found && part.offset > 0) {
        read(UINT64_MAX);
        start = StartAfter(part.bytes, false);
      }
      reading.start.set_value(start);
      started = true;
    }
    const auto parse = [&] {
      auto journal = std::make_unique<TJournal>(fileName);
      journal->Ignores = ignores;
      std::string_view bytes = part.bytes;
      // Read from within the file, the first line is only the end of one.
      if (part.offset > 0) {
        const size_t lineBreak = bytes.find('\n');
        bytes.remove_prefix(lineBreak == std::string_view::npos ? bytes.size() : lineBreak + 1);
      }
      journal->Load(bytes, reading.cancel);
      journal->rewritable_ = readable;
      return journal;
    };
    auto journal = parse();
    bool shortened = part.offset > 0;
    // One event larger than what was read: it is kept whole.
    if (shortened && !journal->DropFirstEvent() && !reading.cancel) {
      read(UINT64_MAX);
      journal = parse();
      shortened = false;
    }
    // A file written anew is cut as a trim cuts it, a tenth below the limit,
    // so that the first change after it does not write it anew again.
    if (shortened || journal->lines_.size() > kKeptLines || journal->lineBytes_ > kKeptBytes) {
      const std::size_t first = journal->FirstKept();
      journal->DropLinesBefore(first);
      shortened = shortened || first > 0;
    }
    // Made here, off the window's thread, for the file written anew.
    std::string kept;
    if (shortened) {
      kept.reserve(journal->lineBytes_);
      for (const Line& line : journal->lines_) {
        kept += line.text;
        kept += '\n';
      }
    }
    reading.done.set_value(Reading::Result{std::move(journal), shortened, std::move(kept)});
  } catch (...) {
    // Out of memory, most likely: the old records are not to be had.
    try {
      if (!started) reading.start.set_value(SessionStart{});
      reading.done.set_value(Reading::Result{});
    } catch (...) {
      // Both were told already.
    }
  }
}

void TJournal::Load(std::string_view contents, const std::atomic<bool>& cancel) {
  needsLineBreak_ = !contents.empty() && contents.back() != '\n';
  std::uint64_t lastSession = 0;
  std::string_view rest = contents;
  while (!rest.empty() && !cancel) {
    const size_t end = rest.find('\n');
    // A last line without its line break was cut short.
    if (end == std::string_view::npos) break;
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == kWithdrawnLine) {
      if (pending_) {
        Withdraw();
        AddLine(lines_.back().session, lines_.back().action, 0, std::string(line));
      }
      continue;
    }
    if (const auto undone = ParseUndoneLine(line)) {
      Commit();
      // The mark goes with its record: one left out or dropped takes it along.
      if (!MarkRecords({*undone}).empty()) {
        AddLine(lines_.back().session, lines_.back().action, 0, std::string(line));
      }
      continue;
    }
    auto record = ParseJournalLine(line);
    if (!record) continue;
    Commit();
    lastSession = std::max(lastSession, record->session);
    nextId_ = std::max(nextId_, record->id + 1);
    // What is left out now stays out of an older file too, with the line
    // that withdraws it.
    if (Ignores && Ignores(record->change)) continue;
    AddLine(record->session, record->action, record->id, std::string(line));
    Apply(std::move(*record));
  }
  Commit();
  session_ = lastSession + 1;
}

std::deque<JournalRecord> TJournal::ReadRecords(
    const std::string& fileName, const std::function<bool(const platform::Change&)>& ignores) {
  TJournal journal(fileName);
  journal.loaded_ = true;
  journal.Ignores = ignores;
  const std::atomic<bool> never{false};
  if (platform::FileExists(fileName)) journal.Load(platform::ReadWholeFile(fileName), never);
  return std::move(journal.records_);
}

bool TJournal::DropFirstEvent() {
  std::size_t first = 0;
  while (first < lines_.size() && lines_[first].session == lines_.front().session &&
         lines_[first].action == lines_.front().action) {
    ++first;
  }
  if (first == lines_.size()) return false;
  DropLinesBefore(first);
  return true;
}

void TJournal::TakeIn(std::unique_ptr<TJournal> loaded, bool shortened, std::string kept) {
  KnowSession();
  loaded_ = true;
  reading_.reset();
  if (!loaded) {
    rewritable_ = false;
    return;
  }
  rewritable_ = loaded->rewritable_;
  nextId_ = std::max(nextId_, loaded->nextId_);
  const std::size_t count = loaded->records_.size();
  const std::size_t loadedLines = loaded->lines_.size();
  records_.insert(records_.begin(), std::make_move_iterator(loaded->records_.begin()),
                  std::make_move_iterator(loaded->records_.end()));
  if (pending_) pending_->index += count;
  lines_.insert(lines_.begin(), std::make_move_iterator(loaded->lines_.begin()),
                std::make_move_iterator(loaded->lines_.end()));
  lineBytes_ += loaded->lineBytes_;
  // This session's undos of records read only now.
  for (std::size_t i = count; i < records_.size(); ++i) {
    if (!records_[i].undoes) continue;
    for (std::size_t j = 0; j < count; ++j) {
      if (records_[j].id == records_[i].undoes) records_[j].undone = true;
    }
  }
  if (shortened) {
    StartRewrite(std::move(kept), loadedLines);
  } else if (lines_.size() > kKeptLines + kKeptLines / 10 || lineBytes_ > kKeptBytes) {
    Trim();
  }
}

void TJournal::AddLine(std::uint64_t session, std::uint64_t action, std::uint64_t id,
                       std::string text) {
  lineBytes_ += text.size() + 1;
  lines_.push_back(Line{session, action, id, std::move(text)});
}

void TJournal::DropLinesBefore(std::size_t first) {
  if (first == 0) return;
  for (std::size_t i = 0; i < first; ++i) lineBytes_ -= lines_[i].text.size() + 1;
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(first));
  // The records of the lines dropped go with them.
  std::uint64_t firstId = nextId_;
  for (const Line& line : lines_) {
    if (line.id) {
      firstId = line.id;
      break;
    }
  }
  while (!records_.empty() && records_.front().id < firstId && (!pending_ || pending_->index)) {
    records_.pop_front();
    if (pending_) --pending_->index;
  }
}

std::size_t TJournal::FirstKept() const {
  const auto eventStart = [this](std::size_t i) {
    while (i > 0 && lines_[i - 1].session == lines_[i].session &&
           lines_[i - 1].action == lines_[i].action) {
      --i;
    }
    return i;
  };
  const std::size_t count = lines_.size();
  // At least the newest kKeptLines lines: the whole event of the oldest of them.
  const std::size_t byLines = count > kKeptLines ? eventStart(count - kKeptLines) : 0;
  // At most kKeptBytes less a tenth, so that the next trim is some way off;
  // the newest event stays whatever its size.
  constexpr std::size_t kBudget = kKeptBytes - kKeptBytes / 10;
  std::size_t bySize = count;
  std::size_t bytes = 0;
  while (bySize > 0) {
    const std::size_t start = eventStart(bySize - 1);
    std::size_t eventBytes = 0;
    for (std::size_t i = start; i < bySize; ++i) eventBytes += lines_[i].text.size() + 1;
    if (bySize < count && bytes + eventBytes > kBudget) break;
    bytes += eventBytes;
    bySize = start;
  }
  return std::max(byLines, bySize);
}

bool TJournal::RewriteNow() {
  if (!recording_) return false;
  // Its lines are written here anyway, with the newest.
  if (rewrite_) {
    const std::string temporary = rewrite_->temporary;
    rewrite_.reset();
    PauseScope pause(*this);
    (void)platform::RemoveFile(temporary);
  }
  std::string contents;
  contents.reserve(lineBytes_);
  for (const Line& line : lines_) {
    contents += line.text;
    contents += '\n';
  }
  file_.reset();
  bool written = true;
  try {
    PauseScope pause(*this);
    platform::WriteFileAtomically(fileName_, contents);
    needsLineBreak_ = false;
  } catch (const platform::FileCreateError&) {
    written = false;
  }
  file_ = std::make_unique<platform::AppendFile>(fileName_);
  return written && file_->Open();
}

bool TJournal::WroteInEvent(const JournalRecord& record, const std::string& place) {
  if (placesEvent_ != std::make_pair(record.session, record.action)) {
    eventPlaces_.clear();
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
      if (it->session != record.session || it->action != record.action) break;
      eventPlaces_.insert(PlaceKey(it->change));
    }
    placesEvent_ = {record.session, record.action};
  }
  return eventPlaces_.count(place) > 0;
}

void TJournal::Apply(JournalRecord record) {
  // Only the latest write of an event to a place merges: what the event did
  // there in between was its own. Most writes go where their event has not
  // written yet, and need no look back.
  const std::string place = PlaceKey(record.change);
  for (size_t i = WroteInEvent(record, place) ? records_.size() : 0; i-- > 0;) {
    JournalRecord& earlier = records_[i];
    if (earlier.session != record.session || earlier.action != record.action) break;
    if (!SamePlace(earlier.change, record.change)) continue;
    if (earlier.undoes != record.undoes) break;
    pending_ = Pending{i, earlier};
    TakeNewState(earlier.change, record.change);
    earlier.context.shownNew = record.context.shownNew;
    return;
  }
  records_.push_back(std::move(record));
  eventPlaces_.insert(place);
  pending_ = Pending{records_.size() - 1, std::nullopt};
}

void TJournal::Commit() {
  if (!pending_) return;
  const JournalRecord& record = records_[pending_->index];
  pending_.reset();
  if (record.undoes) {
    for (JournalRecord& undone : records_) {
      if (undone.id == record.undoes) undone.undone = true;
    }
  }
  if (OnMade) OnMade(record);
}

void TJournal::Withdraw() {
  if (!pending_) return;
  if (pending_->beforeMerge) {
    records_[pending_->index] = std::move(*pending_->beforeMerge);
  } else {
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(pending_->index));
  }
  pending_.reset();
}

const JournalRecord* TJournal::Find(std::uint64_t id) const {
  LoadOnce();
  for (const JournalRecord& record : records_) {
    if (record.id == id) return &record;
  }
  return nullptr;
}

void TJournal::MarkUndone(std::uint64_t id) { MarkUndone(std::vector<std::uint64_t>{id}); }

void TJournal::MarkUndone(std::vector<std::uint64_t> ids) {
  LoadOnce();
  std::string lines;
  for (const std::uint64_t id : MarkRecords(std::move(ids))) {
    std::string line = UndoneLine(id);
    AddLine(lines_.back().session, lines_.back().action, 0, line);
    if (!lines.empty()) lines += '\n';
    lines += line;
  }
  // One write for the lot: a settings file that failed may leave thousands.
  if (!lines.empty()) AppendLine(lines);
}

std::vector<std::uint64_t> TJournal::MarkRecords(std::vector<std::uint64_t> ids) {
  std::sort(ids.begin(), ids.end());
  std::vector<std::uint64_t> marked;
  for (const std::uint64_t id : ids) {
    // Ids grow down the file; a file edited by hand is searched through.
    auto found =
        std::lower_bound(records_.begin(), records_.end(), id,
                         [](const JournalRecord& r, std::uint64_t at) { return r.id < at; });
    if (found == records_.end() || found->id != id) {
      found = std::find_if(records_.begin(), records_.end(),
                           [id](const JournalRecord& r) { return r.id == id; });
    }
    if (found == records_.end() || found->undone) continue;
    found->undone = true;
    marked.push_back(id);
  }
  return marked;
}

void TJournal::MarkCannotUndo(std::uint64_t id) {
  LoadOnce();
  for (JournalRecord& record : records_) {
    if (record.id == id) record.cannotUndo = true;
  }
}

const std::optional<RegistryValue>* TJournal::KnownValue(platform::RegistryView view,
                                                         platform::RegistryRoot root,
                                                         std::string_view path,
                                                         std::string_view name) const {
  // Only this event's records count, which need no older ones read.
  if (pending_ || records_.empty() || !ActionOf) return nullptr;
  const std::uint64_t action = ActionOf();
  // A value this event has not written to is not known: an event of
  // thousands of writes, a settings file applied, needs no look back for each.
  if (placesEvent_ == std::make_pair(session_, action) &&
      !eventPlaces_.count(PlaceKey(platform::RegistryValueChange(
          root, std::string(path), std::string(name), std::nullopt, std::nullopt)))) {
    return nullptr;
  }
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
    if (it->session != session_ || it->action != action) break;
    const Change& change = it->change;
    if (change.root != root || change.view != view) continue;
    if (change.kind == ChangeKind::RegistryValue && text::SameTextAscii(change.path, path) &&
        text::SameTextAscii(change.name, name)) {
      return &change.newValue;
    }
    // A key created or removed on the way: what was written below it is gone.
    if (change.kind != ChangeKind::RegistryValue &&
        text::SameTextAscii(path.substr(0, std::min(path.size(), change.path.size())),
                            change.path)) {
      return nullptr;
    }
  }
  return nullptr;
}

void TJournal::Changing(const Change& change) {
  ignoringChange_ = paused_ > 0 || (Ignores && Ignores(change));
  if (ignoringChange_) return;
  TakeInIfRead();
  KnowSession();
  JournalRecord record;
  record.id = nextId_++;
  record.session = session_;
  record.action = ActionOf ? ActionOf() : 0;
  record.time = NowText();
  if (undoing_) {
    record.context = undoing_->context;
    record.undoes = undoing_->id;
  } else {
    if (ContextOf) record.context = ContextOf();
    if (namedChange) {
      record.context.setting = namedChange->setting;
      // A key made on the way holds the entry; it is not the entry's state.
      const bool states = change.kind != ChangeKind::RegistryKeyCreated;
      record.context.shownOld = states ? namedChange->shownOld : "";
      record.context.shownNew = states ? namedChange->shownNew : "";
    } else if (!ShowsOwnStates(change.kind)) {
      record.context.shownOld.clear();
      record.context.shownNew.clear();
    }
  }
  record.change = change;
  const std::string line = JournalLine(record);
  AddLine(record.session, record.action, record.id, line);
  AppendLine(line);
  Apply(std::move(record));
}

void TJournal::Changed(bool made) {
  if (std::exchange(ignoringChange_, false)) return;
  if (made) {
    Commit();
  } else {
    Withdraw();
    AddLine(lines_.back().session, lines_.back().action, 0, std::string(kWithdrawnLine));
    AppendLine(std::string(kWithdrawnLine));
  }
  if (loaded_ && (lines_.size() > kKeptLines + kKeptLines / 10 || lineBytes_ > kKeptBytes)) {
    Trim();
  }
}

void TJournal::AppendLine(const std::string& line) {
  if (!recording_) return;
  if (file_ && file_->Lost()) {
    // Removed from outside while held: written anew whole, with this line.
    LoadOnce();
    if (file_->Lost() && !RewriteNow()) NotRecording();
    return;
  }
  std::string bytes = std::exchange(needsLineBreak_, false) ? "\n" : "";
  bytes += line;
  bytes += '\n';
  if (!file_ || !file_->Append(bytes)) NotRecording();
}

void TJournal::NotRecording() {
  recording_ = false;
  if (OnNotRecording) {
    OnNotRecording("Изменения не записываются в журнал: файл " + fileName_ +
                   " недоступен для записи.");
  }
}

void TJournal::Trim() {
  if (!rewritable_) return;
  FinishRewriteIfWritten();
  // One at a time: the lines it writes stay until it is in place.
  if (rewrite_) return;
  const std::size_t first = FirstKept();
  // Only the newest event is left, which stays whatever its size.
  if (first == 0) return;
  DropLinesBefore(first);
  std::string contents;
  contents.reserve(lineBytes_);
  for (const Line& line : lines_) {
    contents += line.text;
    contents += '\n';
  }
  // Refused: the file keeps its older lines until the next trim.
  StartRewrite(std::move(contents), lines_.size());
}

void TJournal::StartRewrite(std::string contents, std::size_t lines) {
  if (!recording_ || rewrite_) return;
  rewrite_ = std::make_unique<Rewrite>();
  rewrite_->temporary = fileName_ + ".new";
  rewrite_->lines = lines;
  rewrite_->contents = std::move(contents);
  try {
    rewrite_->thread = std::thread(&Rewrite::Write, rewrite_.get());
  } catch (const std::system_error&) {
    // No thread to be had: it is written here.
    rewrite_->Write();
  }
}

void TJournal::FinishRewriteIfWritten() {
  if (rewrite_ && rewrite_->finished) FinishRewrite();
}

void TJournal::FinishRewrite() noexcept {
  const std::unique_ptr<Rewrite> job = std::move(rewrite_);
  if (job->thread.joinable()) job->thread.join();
  PauseScope pause(*this);
  try {
    bool placed = job->written && recording_;
    if (placed) {
      // What was appended to the file meanwhile follows, in its order.
      std::string rest;
      for (std::size_t i = job->lines; i < lines_.size(); ++i) {
        rest += lines_[i].text;
        rest += '\n';
      }
      platform::AppendFile temporary(job->temporary);
      placed = temporary.Open() && temporary.Append(rest);
      if (placed) temporary.Flush();
    }
    if (placed) {
      // The file is let go for the moment of its replacement.
      file_.reset();
      placed = platform::ReplaceFileUnrecorded(job->temporary, fileName_);
      if (placed) needsLineBreak_ = false;
      file_ = std::make_unique<platform::AppendFile>(fileName_);
    }
    if (!placed) (void)platform::RemoveFile(job->temporary);
  } catch (...) {
    // Out of memory: the file stays as it was, and so does its handle.
    if (!file_) file_ = std::make_unique<platform::AppendFile>(fileName_);
  }
}

TJournal::UndoScope::UndoScope(TJournal& journal, const JournalRecord& record) : journal_(journal) {
  journal_.undoing_ = Undoing{record.id, record.context};
  std::swap(journal_.undoing_->context.shownOld, journal_.undoing_->context.shownNew);
}

TJournal::UndoScope::~UndoScope() { journal_.undoing_.reset(); }

JournalNameScope::JournalNameScope(JournalContext context) : previous_(std::move(namedChange)) {
  namedChange = std::move(context);
}

JournalNameScope::~JournalNameScope() { namedChange = std::move(previous_); }

}  // namespace core
