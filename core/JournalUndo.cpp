#include "core/JournalUndo.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/JournalTexts.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Registry.h"

namespace core {
namespace {

using platform::Change;
using platform::ChangeKind;
using platform::RegistryTree;
using platform::RegistryValue;

// A change whose undo failed was told once: Ctrl+Z and the session's undo
// go on to the changes before it.
bool Offered(const JournalRecord& record, const TJournal& journal) {
  return record.session == journal.Session() && !record.undone && !record.undoes &&
         !record.cannotUndo && !record.ChangesNothing();
}

// The store of the view the change was made in.
platform::RegistryStore& StoreOf(const Change& change) {
  return platform::RegistryViewStore(change.view);
}

platform::TRegistry RegistryOf(const Change& change) {
  platform::TRegistry registry(StoreOf(change));
  registry.SetRootKey(change.root);
  return registry;
}

std::optional<RegistryValue> CurrentValue(const Change& change) {
  auto key = StoreOf(change).OpenKey(change.root, change.path, false, true);
  return key ? key->QueryValue(change.name) : std::nullopt;
}

void WriteTree(const Change& change, const std::string& path, const RegistryTree& tree) {
  platform::TRegistry registry = RegistryOf(change);
  registry.OpenKeyForWriting(path);
  for (const auto& [name, value] : tree.values) registry.WriteValue(name, value);
  registry.CloseKey();
  for (const auto& [name, key] : tree.keys) WriteTree(change, path + "\\" + name, key);
}

// What Yes would delete, named.
std::string DeletedKey(const RegistryTree& tree) {
  return "Сейчас там: " + ShownKey(tree) + "; он будет удалён";
}

struct FileState {
  bool exists = false;
  std::string bytes;
};

FileState CurrentFile(const std::string& path) {
  FileState state;
  // Existence is kept apart from the bytes, because an empty file and a missing one both have no
  // bytes.
  state.exists = platform::FileExists(path);
  if (state.exists) state.bytes = platform::ReadWholeFile(path);
  return state;
}

// WriteFileAtomically keeps a read-only file as it is; an undo puts back its
// bytes and leaves its attributes as they were.
void PutContents(const std::string& path, const std::string& bytes) {
  const auto attributes = platform::AttributesOf(path);
  const bool readOnly = attributes && attributes->Has(platform::FileAttributes::ReadOnly);
  // A missing file has no attributes and goes straight to the write. If the read-only attribute
  // cannot be cleared, the exception leaves the contents untouched.
  if (readOnly &&
      !platform::SetAttributes(path, attributes->Without(platform::FileAttributes::ReadOnly))) {
    throw platform::FileCreateError(path);
  }
  platform::WriteFileAtomically(path, bytes);
  // The result is ignored: the bytes are already back, and that is what the undo was for.
  if (readOnly) (void)platform::SetAttributes(path, *attributes);
}

enum class Outcome { Undone, Kept, Failed };

class RecordUndo {
 public:
  RecordUndo(const JournalRecord& record, UndoDialogs& dialogs)
      : record_(record), change_(record.change), dialogs_(dialogs) {}

  // Kept: the user keeps what is there now. Failed: Failure() says why.
  Outcome Run() {
    switch (change_.kind) {
      case ChangeKind::RegistryValue:
        return UndoValue();
      case ChangeKind::RegistryKeyCreated:
        return UndoKeyCreated();
      case ChangeKind::RegistryKeyRemoved:
        return UndoKeyRemoved();
      case ChangeKind::FileContents:
        return UndoContents();
      case ChangeKind::FileAttributes:
        return UndoAttributes();
      case ChangeKind::FileMoved:
        return UndoMove();
      case ChangeKind::FileCopied:
        return UndoCopy();
      case ChangeKind::FileRemoved:
        return UndoRemoval();
    }
    return Outcome::Failed;
  }
  const std::string& Failure() const { return failure_; }

 private:
  // `now` names what the place holds, and what Yes does to it.
  bool Ask(const std::string& now) {
    return dialogs_.AskOverwrite(ShownPlace(change_) + "\nизменено после записи в журнале (" +
                                 ShownTime(record_.time) + ").\n" + now +
                                 "\nЗаписано журналом: " + ShownState(record_, false) +
                                 "\nВернуть прежнее (" + ShownState(record_, true) + ")?");
  }

  Outcome CannotUndo(const std::string& why) {
    failure_ = "Изменение нельзя отменить: " + ShownPlace(change_) + "\n" + why;
    return Outcome::Failed;
  }

  Outcome UndoValue() {
    const auto now = CurrentValue(change_);
    if (now != change_.newValue && !Ask("Сейчас: " + ShownValue(now))) return Outcome::Kept;
    platform::TRegistry registry = RegistryOf(change_);
    if (change_.oldValue) {
      registry.OpenKeyForWriting(change_.path);
      registry.WriteValue(change_.name, *change_.oldValue);
    } else if (now && registry.OpenKey(change_.path, false)) {
      (void)registry.DeleteValue(change_.name);
    }
    return Outcome::Undone;
  }

  Outcome UndoKeyCreated() {
    const auto now = platform::ReadRegistryTree(StoreOf(change_), change_.root, change_.path);
    if (!now) return Outcome::Undone;
    if (now->HasValues() && !Ask(DeletedKey(*now))) return Outcome::Kept;
    platform::TRegistry registry = RegistryOf(change_);
    if (!registry.DeleteKey(change_.path)) return CannotUndo("раздел не удаётся удалить.");
    return Outcome::Undone;
  }

  Outcome UndoKeyRemoved() {
    if (!change_.oldTree) return CannotUndo("прежнее содержимое раздела не записано.");
    const auto now = platform::ReadRegistryTree(StoreOf(change_), change_.root, change_.path);
    platform::TRegistry registry = RegistryOf(change_);
    if (now) {
      if (!Ask(DeletedKey(*now))) return Outcome::Kept;
      if (!registry.DeleteKey(change_.path)) return CannotUndo("раздел не удаётся удалить.");
    }
    WriteTree(change_, change_.path, *change_.oldTree);
    return Outcome::Undone;
  }

  Outcome UndoContents() {
    if (!change_.oldContentsKept) return CannotUndo("прежнее содержимое файла больше 1 МБ.");
    const FileState now = CurrentFile(change_.path);
    const bool asRecorded = now.exists && now.bytes.size() == change_.newSize &&
                            platform::ContentsDigest(now.bytes) == change_.newDigest;
    if (!asRecorded) {
      std::string shown =
          now.exists ? "Сейчас: " + std::to_string(now.bytes.size()) + " байт, другое содержимое"
                     : "Сейчас: нет файла";
      if (now.exists && !change_.oldContents) shown += "; файл будет удалён";
      if (!Ask(shown)) return Outcome::Kept;
    }
    if (!change_.oldContents) {
      if (now.exists && !platform::RemoveFile(change_.path)) {
        return CannotUndo("файл не удаётся удалить.");
      }
      return Outcome::Undone;
    }
    PutContents(change_.path, *change_.oldContents);
    return Outcome::Undone;
  }

  Outcome UndoAttributes() {
    const auto now = platform::AttributesOf(change_.path);
    if (!now) return CannotUndo("файла нет.");
    // The system sets the archive bit on its own at every write of a file
    // (Wine reports it on every file): it tells nothing about who changed what.
    const auto withoutArchive = [](platform::FileAttributes attributes) {
      return attributes.Without(platform::FileAttributes::Archive);
    };
    if (withoutArchive(*now) != withoutArchive(change_.newAttributes)) {
      JournalRecord current = record_;
      current.change.newAttributes = *now;
      current.context.shownNew.clear();
      if (!Ask("Сейчас: " + ShownState(current, false))) return Outcome::Kept;
    }
    if (!platform::SetAttributes(change_.path, change_.oldAttributes)) {
      return CannotUndo("атрибуты не удаётся установить.");
    }
    return Outcome::Undone;
  }

  Outcome UndoMove() {
    if (!platform::FileExists(change_.target))
      return CannotUndo("файла " + change_.target + " нет.");
    if (platform::FileExists(change_.path))
      return CannotUndo("файл " + change_.path + " уже есть.");
    if (!platform::RenameFile(change_.target, change_.path)) {
      return CannotUndo("файл не удаётся переместить.");
    }
    return Outcome::Undone;
  }

  Outcome UndoCopy() {
    if (!platform::FileExists(change_.target)) return Outcome::Undone;
    if (!platform::RemoveFile(change_.target)) return CannotUndo("копию не удаётся удалить.");
    return Outcome::Undone;
  }

  Outcome UndoRemoval() {
    if (!change_.oldContentsKept || !change_.oldContents) {
      return CannotUndo("удалённый файл больше 1 МБ, его содержимое не сохранено.");
    }
    if (platform::FileExists(change_.path)) {
      const FileState now = CurrentFile(change_.path);
      if (!Ask("Сейчас там: файл, " + std::to_string(now.bytes.size()) +
               " байт; он будет заменён")) {
        return Outcome::Kept;
      }
      if (!platform::RemoveFile(change_.path)) return CannotUndo("файл не удаётся заменить.");
    }
    platform::WriteFileAtomically(change_.path, *change_.oldContents);
    (void)platform::SetAttributes(change_.path, change_.oldAttributes);
    return Outcome::Undone;
  }

  const JournalRecord& record_;
  const Change& change_;
  UndoDialogs& dialogs_;
  std::string failure_;
};

// The failures of one command, told in one message.
std::string FailuresText(const std::vector<std::string>& failures) {
  constexpr std::size_t kShown = 5;
  std::string text;
  for (std::size_t i = 0; i < failures.size() && i < kShown; ++i) {
    text += (i ? "\n\n" : "") + failures[i];
  }
  if (failures.size() > kShown) {
    text += "\n\nИ ещё не отменено изменений: " + std::to_string(failures.size() - kShown) + ".";
  }
  return text;
}

}  // namespace

int UndoRecords(TJournal& journal, std::vector<std::uint64_t> ids, UndoDialogs& dialogs) {
  // Newest first: a click that created a key and wrote a value in it gives
  // the value back before it removes the key.
  std::sort(ids.begin(), ids.end(), std::greater<>());
  int undone = 0;
  std::vector<std::string> failures;
  // The event of the last change that could not be undone: the rest of that
  // event stays as it is too, since half of an event undone (an entry put
  // back in one place and taken from the other) could lose it.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> failedEvent;
  for (const std::uint64_t id : ids) {
    const JournalRecord* found = journal.Find(id);
    if (!found || found->undone) continue;
    // The undo's own records may move the journal's storage.
    const JournalRecord record = *found;
    if (failedEvent == std::pair(record.session, record.action)) {
      journal.MarkCannotUndo(id);
      continue;
    }
    Outcome outcome = Outcome::Failed;
    {
      TJournal::UndoScope scope(journal, record);
      RecordUndo undo(record, dialogs);
      try {
        outcome = undo.Run();
        if (outcome == Outcome::Failed) failures.push_back(undo.Failure());
      } catch (const platform::Exception& error) {
        failures.push_back("Изменение не отменено: " + error.Message());
      }
    }
    if (outcome == Outcome::Kept) break;
    // A change that cannot be put back is passed by, and told once: the
    // events before it may still be undone.
    if (outcome == Outcome::Failed) {
      journal.MarkCannotUndo(id);
      failedEvent = std::pair(record.session, record.action);
      continue;
    }
    journal.MarkUndone(id);
    ++undone;
  }
  if (!failures.empty()) dialogs.ShowMessage(FailuresText(failures));
  return undone;
}

// Gives the ids of the newest event that still has something to undo, newest first, or an empty
// list if this session has none.
std::vector<std::uint64_t> LastSessionChange(const TJournal& journal) {
  std::vector<std::uint64_t> ids;
  const auto& records = journal.Records();
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    // Records stand oldest first, so going backwards the first one of another session ends this
    // session's part.
    if (it->session != journal.Session()) break;
    // Passed over before the events are compared, so undo records and undone events do not end the
    // search. With events 5, 6 and 7, where 7 is undone, the answer is event 6; after that is
    // undone too, it is 5.
    if (!Offered(*it, journal)) continue;
    // The first id found fixes the event. Find cannot return null for it, as the id was just read
    // from these same records.
    if (!ids.empty() && it->action != journal.Find(ids.front())->action) break;
    ids.push_back(it->id);
  }
  return ids;
}

std::vector<std::uint64_t> SessionChanges(const TJournal& journal) {
  std::vector<std::uint64_t> ids;
  const auto& records = journal.Records();
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (it->session != journal.Session()) break;
    // Unlike LastSessionChange, this takes the records of all events in the session, so one call
    // of UndoRecords with the result can go back to its start.
    if (Offered(*it, journal)) ids.push_back(it->id);
  }
  return ids;
}

}  // namespace core
