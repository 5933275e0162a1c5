#pragma once
// What a write of the registry or file services is about to change. They
// tell an installed sink before they write, with the state before and the
// state to come, and whether the write was made afterwards. A higher layer
// installs the sink (the change journal); without one the services read and
// record nothing more than their write needs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/RegistryStore.h"

namespace platform {

// A key with everything below it, each list in the registry's order.
struct RegistryTree {
  std::vector<std::pair<std::string, RegistryValue>> values;
  std::vector<std::pair<std::string, RegistryTree>> keys;
  bool HasValues() const;
  bool operator==(const RegistryTree&) const = default;
};

// The key `path` below `root` with everything below it; nothing when it is missing.
std::optional<RegistryTree> ReadRegistryTree(RegistryStore& store, RegistryRoot root,
                                             std::string_view path);

enum class ChangeKind {
  RegistryValue,       // a value written or deleted
  RegistryKeyCreated,  // `path` is the topmost key that the write creates
  RegistryKeyRemoved,  // with everything below it
  FileContents,        // a file replaced or created
  FileAttributes,
  FileMoved,  // from `path` to `target`
  FileCopied,
  FileRemoved,
};

// A removed or replaced file's bytes are kept up to this size.
inline constexpr std::size_t kKeptFileLimit = 1024 * 1024;

// Tells apart two contents cheaply; not a protection against anyone.
std::uint64_t ContentsDigest(std::string_view bytes);

struct Change {
  ChangeKind kind = ChangeKind::RegistryValue;
  RegistryRoot root = RegistryRoot::CurrentUser;
  // The registry view the write went to: its way back goes to the same one.
  RegistryView view = RegistryView::Native;
  // The key below the root, or the file.
  std::string path;
  // The value's name (empty: the default value).
  std::string name;
  // Where a file is moved or copied to.
  std::string target;
  // Nothing: the value is absent.
  std::optional<RegistryValue> oldValue;
  std::optional<RegistryValue> newValue;
  std::optional<RegistryTree> oldTree;
  // A file's bytes before; nothing when there was no file. Not kept above
  // kKeptFileLimit: oldContentsKept is then false.
  std::optional<std::string> oldContents;
  bool oldContentsKept = true;
  // The file after a change of its contents, by size and digest.
  std::uint64_t newSize = 0;
  std::uint64_t newDigest = 0;
  FileAttributes oldAttributes;
  FileAttributes newAttributes;
};

Change RegistryValueChange(RegistryRoot root, std::string path, std::string name,
                           std::optional<RegistryValue> oldValue,
                           std::optional<RegistryValue> newValue);
// A key created, or removed with `oldTree`.
Change RegistryKeyChange(ChangeKind kind, RegistryRoot root, std::string path,
                         std::optional<RegistryTree> oldTree = std::nullopt);
Change FileChange(ChangeKind kind, std::string path, std::string target = {});

class ChangeSink {
 public:
  virtual ~ChangeSink() = default;
  // Before the write.
  virtual void Changing(const Change& change) = 0;
  // After it: whether it was made.
  virtual void Changed(bool made) = 0;
  // What the value holds, when the sink knows it for sure from a write it
  // saw made just before; null when it does not, and the service reads it.
  virtual const std::optional<RegistryValue>* KnownValue(RegistryView view, RegistryRoot root,
                                                         std::string_view path,
                                                         std::string_view name) const {
    (void)view;
    (void)root;
    (void)path;
    (void)name;
    return nullptr;
  }
};

// Null when none is installed.
ChangeSink* CurrentChangeSink();
void SetChangeSink(ChangeSink* sink);

// Installs `sink` for its lifetime.
class ScopedChangeSink {
 public:
  explicit ScopedChangeSink(ChangeSink& sink) : previous_(CurrentChangeSink()) {
    SetChangeSink(&sink);
  }
  ~ScopedChangeSink() { SetChangeSink(previous_); }
  ScopedChangeSink(const ScopedChangeSink&) = delete;
  ScopedChangeSink& operator=(const ScopedChangeSink&) = delete;

 private:
  ChangeSink* previous_;
};

// One write told to the sink: before at construction, after at the end of
// its scope, made only when Made(true) said so (a write that throws was not).
class RecordedChange {
 public:
  // Records nothing.
  RecordedChange() = default;
  RecordedChange(ChangeSink& sink, const Change& change) : sink_(&sink) { sink.Changing(change); }
  ~RecordedChange() {
    if (sink_) sink_->Changed(made_);
  }
  RecordedChange(const RecordedChange&) = delete;
  RecordedChange& operator=(const RecordedChange&) = delete;

  bool Made(bool made) {
    made_ = made;
    return made;
  }

 private:
  ChangeSink* sink_ = nullptr;
  bool made_ = false;
};

}  // namespace platform
