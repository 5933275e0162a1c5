#pragma once
// A journal record and its line in the journal file: tab-separated fields
// with %XX escapes and a CRC, one record a line, so that a line cut short or
// damaged is known and passed by.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ChangeSink.h"

namespace core {

// Where a record was made, as the user knows it.
struct JournalContext {
  // The frame on show and the item's title.
  std::string frame;
  std::string setting;
  // What the control showed before and after ("включено", a text); empty:
  // the record shows its values.
  std::string shownOld;
  std::string shownNew;
  // The item's own Effect= key, for a write through an item that names when
  // it takes effect; empty: its place's rule. Not kept in the file.
  std::string effect = {};
};

struct JournalRecord {
  std::uint64_t id = 0;
  // The program's start that made it.
  std::uint64_t session = 0;
  // The event that made it: the writes of one event are undone together.
  std::uint64_t action = 0;
  // Local time, "2026-12-22 10:31:05".
  std::string time;
  JournalContext context;
  // The record that this one undid; 0 for a change of the user's own.
  std::uint64_t undoes = 0;
  platform::Change change;
  // An undo of it was made.
  bool undone = false;
  // This session, its undo failed and the user was told: Ctrl+Z and the
  // session's undo pass it by. Not kept in the file.
  bool cannotUndo = false;

  // Merged writes that end where they began.
  bool ChangesNothing() const;
};

// The text of one record, as a line of the file (without its line break);
// and back, nothing for a line that is not whole.
std::string JournalLine(const JournalRecord& record);
std::optional<JournalRecord> ParseJournalLine(std::string_view line);

// The text of a string value whose bytes are that text and one closing NUL,
// exactly, so that writing the text back gives the same bytes; nothing else.
std::optional<std::string> CleanText(const platform::RegistryValue& value);

// The whole of the line that says the write before it was not made.
inline constexpr std::string_view kWithdrawnLine = "X";

// The line that says a record counts as undone although no undo of it is
// recorded: its place held the old state already, or a settings file that
// failed midway put it back itself. And back, nothing for any other line.
std::string UndoneLine(std::uint64_t id);
std::optional<std::uint64_t> ParseUndoneLine(std::string_view line);

// What a control showed stands for the value or contents it wrote; for a
// key or a file's attributes only a frame that names its change knows it.
bool ShowsOwnStates(platform::ChangeKind kind);

// Bytes as upper-case hex digits, two a byte, as a line holds them.
std::string UpperHex(std::string_view bytes);

}  // namespace core
