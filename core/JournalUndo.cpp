/*
 * Puts back the state that journal records saved, and picks which records of the running session
 * can be undone. UndoRecords works through the ids newest first and hands each record to a
 * RecordUndo, which looks at the place as it is now, asks through UndoDialogs where it finds a
 * state that needs the user's consent, and writes the old state. The writes happen inside a
 * TJournal::UndoScope, so the journal records them as the undo of that record. The first refusal
 * or failure ends the run, and what was undone before it stays undone.
 */
#include "core/JournalUndo.h"

#include <algorithm>

#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Registry.h"

namespace app {
namespace {

using platform::Change;
using platform::ChangeKind;
using platform::RegistryTree;
using platform::RegistryValue;

// An undo is not offered for undoing, nor is a record whose merged writes ended where they began,
// as there is nothing to give back.
bool Offered(const JournalRecord& record, const TJournal& journal) {
  return record.session == journal.Session() && !record.undone && !record.undoes &&
         !record.ChangesNothing();
}

std::optional<RegistryValue> CurrentValue(const Change& change) {
  auto key = platform::CurrentRegistryStore().OpenKey(change.root, change.path, false, true);
  // A key that does not open reads as no value, so it matches a record that left the value
  // deleted.
  return key ? key->QueryValue(change.name) : std::nullopt;
}

void WriteTree(platform::RegistryRoot root, const std::string& path, const RegistryTree& tree) {
  platform::TRegistry registry;
  registry.SetRootKey(root);
  registry.OpenKeyForWriting(path);
  for (const auto& [name, value] : tree.values) registry.WriteValue(name, value);
  // Closed before the recursion, so a deep tree does not hold a key open at each level.
  registry.CloseKey();
  for (const auto& [name, key] : tree.keys) WriteTree(root, path + "\\" + name, key);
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

// Undoes one record. It keeps references to the record and the dialogs, so both must outlive it;
// UndoRecords passes its own copy of the record for this.
class RecordUndo {
 public:
  RecordUndo(const JournalRecord& record, UndoDialogs& dialogs)
      : record_(record), change_(record.change), dialogs_(dialogs) {}

  // False when the record stays as it is.
  bool Run() {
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
    return false;
  }

 private:
  // Shows the state found now, the state the record left and the one to be restored, so the user
  // can see what a yes would overwrite.
  bool Ask(const std::string& now) {
    return dialogs_.AskOverwrite(ShownPlace(change_) + "\nизменено после записи в журнале (" +
                                 record_.time + ").\nСейчас: " + now +
                                 "\nЗаписано журналом: " + ShownState(record_, false) +
                                 "\nВернуть прежнее (" + ShownState(record_, true) + ")?");
  }

  // Returns false so that a caller can report the reason and stop in one return statement.
  bool CannotUndo(const std::string& why) {
    dialogs_.ShowMessage("Изменение нельзя отменить: " + ShownPlace(change_) + "\n" + why);
    return false;
  }

  bool UndoValue() {
    const auto now = CurrentValue(change_);
    // For a record of 1 to 2, finding 2 goes ahead without a question. Finding 3, or no value at
    // all, asks first, because a yes replaces what was set later.
    if (now != change_.newValue && !Ask(ShownValue(now))) return false;
    platform::TRegistry registry;
    registry.SetRootKey(change_.root);
    // An old value is written back; an empty one means the value did not exist, so the undo
    // deletes it, unless it is already gone.
    if (change_.oldValue) {
      registry.OpenKeyForWriting(change_.path);
      registry.WriteValue(change_.name, *change_.oldValue);
    } else if (now && registry.OpenKey(change_.path, false)) {
      (void)registry.DeleteValue(change_.name);
    }
    return true;
  }

  bool UndoKeyCreated() {
    const auto now =
        platform::ReadRegistryTree(platform::CurrentRegistryStore(), change_.root, change_.path);
    // The key is gone already, which is the state wanted, so this counts as success.
    if (!now) return true;
    // Records of the same click made after the key are undone before it, so values still here are
    // ones those undos did not remove, and deleting the key would lose them.
    if (now->HasValues() && !Ask("в разделе есть значения")) return false;
    platform::TRegistry registry;
    registry.SetRootKey(change_.root);
    if (!registry.DeleteKey(change_.path)) return CannotUndo("раздел не удаётся удалить.");
    return true;
  }

  bool UndoKeyRemoved() {
    // Checked before anything is touched: deleting the present key without a tree to write would
    // leave nothing in its place.
    if (!change_.oldTree) return CannotUndo("прежнее содержимое раздела не записано.");
    const auto now =
        platform::ReadRegistryTree(platform::CurrentRegistryStore(), change_.root, change_.path);
    platform::TRegistry registry;
    registry.SetRootKey(change_.root);
    if (now) {
      if (!Ask("раздел есть")) return false;
      // The present key is deleted, not merged into, so that values added since do not survive
      // among the restored ones.
      if (!registry.DeleteKey(change_.path)) return CannotUndo("раздел не удаётся удалить.");
    }
    WriteTree(change_.root, change_.path, *change_.oldTree);
    return true;
  }

  bool UndoContents() {
    if (!change_.oldContentsKept) return CannotUndo("прежнее содержимое файла больше 1 МБ.");
    const FileState now = CurrentFile(change_.path);
    // The journal keeps just the size and digest of the new contents. The size is compared first,
    // so the digest is computed only when the sizes agree.
    const bool asRecorded = now.exists && now.bytes.size() == change_.newSize &&
                            platform::ContentsDigest(now.bytes) == change_.newDigest;
    if (!asRecorded &&
        !Ask(now.exists ? std::to_string(now.bytes.size()) + " байт, другое содержимое"
                        : "нет файла")) {
      return false;
    }
    // The old state is known here, so missing contents mean that there was no file before, and the
    // undo removes the one that the change created.
    if (!change_.oldContents) {
      if (now.exists && !platform::RemoveFile(change_.path)) {
        return CannotUndo("файл не удаётся удалить.");
      }
      return true;
    }
    PutContents(change_.path, *change_.oldContents);
    return true;
  }

  bool UndoAttributes() {
    const auto now = platform::AttributesOf(change_.path);
    if (!now) return CannotUndo("файла нет.");
    // The system sets the archive bit on its own at every write of a file
    // (Wine reports it on every file): it tells nothing about who changed what.
    const auto withoutArchive = [](platform::FileAttributes attributes) {
      return attributes.Without(platform::FileAttributes::Archive);
    };
    // A file recorded as read-only that now has the archive bit as well still counts as unchanged
    // and raises no question.
    if (withoutArchive(*now) != withoutArchive(change_.newAttributes)) {
      // A copy of the record with the present attributes put in lets ShownState word them just
      // like the recorded ones in the question.
      JournalRecord current = record_;
      current.change.newAttributes = *now;
      if (!Ask(ShownState(current, false))) return false;
    }
    if (!platform::SetAttributes(change_.path, change_.oldAttributes)) {
      return CannotUndo("атрибуты не удаётся установить.");
    }
    return true;
  }

  bool UndoMove() {
    if (!platform::FileExists(change_.target))
      return CannotUndo("файла " + change_.target + " нет.");
    // An occupied old place is refused without a question, so moving the file back does not
    // replace another one.
    if (platform::FileExists(change_.path))
      return CannotUndo("файл " + change_.path + " уже есть.");
    if (!platform::RenameFile(change_.target, change_.path)) {
      return CannotUndo("файл не удаётся переместить.");
    }
    return true;
  }

  bool UndoCopy() {
    // With the copy gone there is nothing to remove, and the record still counts as undone.
    if (!platform::FileExists(change_.target)) return true;
    if (!platform::RemoveFile(change_.target)) return CannotUndo("копию не удаётся удалить.");
    return true;
  }

  bool UndoRemoval() {
    // A removed file did exist, so missing contents cannot mean "no file before" as they do in
    // UndoContents; here they leave nothing to restore.
    if (!change_.oldContentsKept || !change_.oldContents) {
      return CannotUndo("удалённый файл больше 1 МБ, его содержимое не сохранено.");
    }
    if (platform::FileExists(change_.path)) {
      if (!Ask("файл есть")) return false;
      if (!platform::RemoveFile(change_.path)) return CannotUndo("файл не удаётся заменить.");
    }
    // The attributes follow the contents: they need an existing file, and a read-only one set
    // earlier would stand in the way of the write.
    platform::WriteFileAtomically(change_.path, *change_.oldContents);
    (void)platform::SetAttributes(change_.path, change_.oldAttributes);
    return true;
  }

  const JournalRecord& record_;
  const Change& change_;
  UndoDialogs& dialogs_;
};

}  // namespace

// Returns how many records were undone, which is fewer than the ids given when some are skipped or
// the run stops early.
int UndoRecords(TJournal& journal, std::vector<std::uint64_t> ids, UndoDialogs& dialogs) {
  // Newest first: a click that created a key and wrote a value in it gives
  // the value back before it removes the key.
  std::sort(ids.begin(), ids.end(), std::greater<>());
  int undone = 0;
  for (const std::uint64_t id : ids) {
    const JournalRecord* found = journal.Find(id);
    // Skips ids that the journal no longer holds and records undone before. An id given twice is
    // undone once, since the second pass finds it marked.
    if (!found || found->undone) continue;
    // The undo's own records may move the journal's storage.
    const JournalRecord record = *found;
    // Opened before the first write, because the journal is told of a change as it is made, and
    // closed at the end of each pass so the next record gets its own scope.
    TJournal::UndoScope scope(journal, record);
    try {
      // Older records are left alone after a refusal: if the user keeps a changed value, going on
      // could remove the key that holds it.
      if (!RecordUndo(record, dialogs).Run()) break;
    } catch (const platform::Exception& error) {
      dialogs.ShowMessage("Изменение не отменено: " + error.Message());
      break;
    }
    // Needed even after a successful Run, because one that found the old state in place wrote
    // nothing and so made no record to mark this one.
    journal.MarkUndone(id);
    ++undone;
  }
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

}  // namespace app
