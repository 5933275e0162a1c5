#pragma once
// Undo of journal records: the recorded old state put back exactly, through
// the same services, so that the undo is journaled in its turn. A place that
// no longer holds what the record left there is overwritten only when the
// user agrees.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Journal.h"

namespace core {

class UndoDialogs {
 public:
  virtual ~UndoDialogs() = default;
  // The place changed since the record: true overwrites what it holds now.
  virtual bool AskOverwrite(const std::string& text) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
};

// Puts back the old state of each record, newest first. Stops at the first
// that the user keeps. One that cannot be put back is marked so, with the
// rest of its event, and passed by; what could not be undone is told in one
// message at the end. How many were undone.
int UndoRecords(TJournal& journal, std::vector<std::uint64_t> ids, UndoDialogs& dialogs);

// The records of this session's last change that is not undone yet, newest
// first; undos themselves, and changes that could not be undone, are not
// offered again. Empty when none is left.
std::vector<std::uint64_t> LastSessionChange(const TJournal& journal);
// Every record of this session that is not undone yet and is no undo.
std::vector<std::uint64_t> SessionChanges(const TJournal& journal);

}  // namespace core
