#include "platform/Files.h"

#include <utility>

#include "platform/ChangeSink.h"
#include "platform/Exception.h"

namespace platform {
namespace {

std::optional<std::string> replacedWindowsDirectory;

// The bytes of a file as a change keeps them: nothing for no file, and not
// kept above the limit (or when unreadable).
void KeepContents(std::string_view path, Change& change) {
  if (!FileExists(path)) return;
  change.oldContents.emplace();
  try {
    std::string bytes = ReadWholeFile(path);
    if (bytes.size() <= kKeptFileLimit) {
      change.oldContents = std::move(bytes);
      return;
    }
  } catch (const FileOpenError&) {
  }
  change.oldContentsKept = false;
}

// Nothing is recorded for a set that changes nothing.
void RecordAttributes(std::string_view path, FileAttributes wanted,
                      std::optional<RecordedChange>& change) {
  ChangeSink* sink = CurrentChangeSink();
  const auto old = sink ? AttributesOf(path) : std::nullopt;
  if (!old) return;
  // A folder stays one whatever the set asks.
  const FileAttributes after = old->Has(FileAttributes::Directory)
                                   ? wanted.With(FileAttributes::Directory)
                                   : wanted.Without(FileAttributes::Directory);
  if (after == *old) return;
  Change recorded = FileChange(ChangeKind::FileAttributes, std::string(path));
  recorded.oldAttributes = *old;
  recorded.newAttributes = after;
  change.emplace(*sink, recorded);
}

}  // namespace

void WriteFileAtomically(std::string_view path, std::string_view contents) {
  std::optional<RecordedChange> change;
  if (ChangeSink* sink = CurrentChangeSink()) {
    Change recorded = FileChange(ChangeKind::FileContents, std::string(path));
    recorded.newSize = contents.size();
    recorded.newDigest = ContentsDigest(contents);
    KeepContents(path, recorded);
    change.emplace(*sink, recorded);
  }
  detail::SystemWriteFileAtomically(path, contents);
  if (change) change->Made(true);
}

bool RemoveFile(std::string_view path) {
  ChangeSink* sink = CurrentChangeSink();
  const auto attributes = sink ? AttributesOf(path) : std::nullopt;
  if (!attributes) return detail::SystemRemoveFile(path);
  Change recorded = FileChange(ChangeKind::FileRemoved, std::string(path));
  recorded.oldAttributes = *attributes;
  KeepContents(path, recorded);
  RecordedChange change(*sink, recorded);
  return change.Made(detail::SystemRemoveFile(path));
}

bool RenameFile(std::string_view from, std::string_view to) {
  ChangeSink* sink = CurrentChangeSink();
  if (!sink) return detail::SystemRenameFile(from, to);
  RecordedChange change(*sink,
                        FileChange(ChangeKind::FileMoved, std::string(from), std::string(to)));
  return change.Made(detail::SystemRenameFile(from, to));
}

bool SetReadOnly(std::string_view path, bool readOnly) {
  const auto old = CurrentChangeSink() ? AttributesOf(path) : std::nullopt;
  if (!old) return detail::SystemSetReadOnly(path, readOnly);
  std::optional<RecordedChange> change;
  RecordAttributes(
      path, readOnly ? old->With(FileAttributes::ReadOnly) : old->Without(FileAttributes::ReadOnly),
      change);
  const bool made = detail::SystemSetReadOnly(path, readOnly);
  if (change) change->Made(made);
  return made;
}

bool SetAttributes(std::string_view path, FileAttributes attributes) {
  std::optional<RecordedChange> change;
  RecordAttributes(path, attributes, change);
  const bool made = detail::SystemSetAttributes(path, attributes);
  if (change) change->Made(made);
  return made;
}

CopyResult CopyNewFile(std::string_view from, std::string_view to) {
  ChangeSink* sink = CurrentChangeSink();
  if (!sink) return detail::SystemCopyNewFile(from, to);
  RecordedChange change(*sink,
                        FileChange(ChangeKind::FileCopied, std::string(from), std::string(to)));
  const CopyResult result = detail::SystemCopyNewFile(from, to);
  change.Made(result == CopyResult::Copied);
  return result;
}

std::string WindowsDirectory() {
  return replacedWindowsDirectory ? *replacedWindowsDirectory : detail::SystemWindowsDirectory();
}

ScopedWindowsDirectory::ScopedWindowsDirectory(std::string path)
    : previous_(std::exchange(replacedWindowsDirectory, std::move(path))) {}

ScopedWindowsDirectory::~ScopedWindowsDirectory() { replacedWindowsDirectory = previous_; }

}  // namespace platform
