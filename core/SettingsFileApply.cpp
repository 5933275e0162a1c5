#include "core/SettingsFileApply.h"

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "core/JournalTexts.h"
#include "platform/ChangeSink.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace core {
namespace {

using platform::RegistryRoot;
using platform::RegistryTree;
using platform::RegistryValue;

// Names compare as the registry compares them.
std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

std::string KeyId(RegistryRoot root, std::string_view key) {
  return std::to_string(static_cast<int>(root)) + "\\" + Folded(key);
}

bool AtOrBelow(const std::string& id, const std::string& top) {
  return id.size() >= top.size() && id.compare(0, top.size(), top) == 0 &&
         (id.size() == top.size() || id[top.size()] == '\\');
}

std::string Parent(std::string_view key) {
  const size_t cut = key.rfind('\\');
  return cut == std::string_view::npos ? std::string() : std::string(key.substr(0, cut));
}

// The registry as the file's changes so far leave it, without writing: what
// they set or deleted first, then the keys they removed, then the machine.
class Overlay {
 public:
  std::optional<RegistryValue> Value(RegistryRoot root, const std::string& key,
                                     const std::string& name) const {
    const std::string id = KeyId(root, key);
    if (auto found = values_.find({id, Folded(name)}); found != values_.end()) {
      return found->second;
    }
    if (Removed(id)) return std::nullopt;
    platform::TRegistry registry;
    registry.SetRootKey(root);
    if (!registry.OpenKeyReadOnly(key)) return std::nullopt;
    return registry.ReadValue(name);
  }

  bool KeyExists(RegistryRoot root, const std::string& key) const {
    const std::string id = KeyId(root, key);
    if (created_.count(id)) return true;
    if (Removed(id)) return false;
    return platform::CurrentRegistryStore().OpenKey(root, key, false, true) != nullptr;
  }

  // The names of the key's values as the changes so far leave it.
  std::vector<std::string> ValueNames(RegistryRoot root, const std::string& key) const {
    const std::string id = KeyId(root, key);
    std::vector<std::string> names;
    std::set<std::string> seen;
    if (!Removed(id)) {
      platform::TRegistry registry;
      registry.SetRootKey(root);
      if (registry.OpenKeyReadOnly(key)) registry.GetValueNames(names);
    }
    for (const auto& name : names) seen.insert(Folded(name));
    for (const auto& [place, value] : values_) {
      if (place.first == id && !seen.count(place.second)) {
        names.push_back(shownNames_.at(place));
        seen.insert(place.second);
      }
    }
    return names;
  }

  std::optional<RegistryTree> Tree(RegistryRoot root, const std::string& key) const {
    if (Removed(KeyId(root, key))) return std::nullopt;
    return platform::ReadRegistryTree(platform::CurrentRegistryStore(), root, key);
  }

  void SetValue(RegistryRoot root, const std::string& key, const std::string& name,
                std::optional<RegistryValue> value) {
    const std::pair<std::string, std::string> place{KeyId(root, key), Folded(name)};
    values_[place] = std::move(value);
    shownNames_[place] = name;
    CreateKey(root, key);
  }

  void CreateKey(RegistryRoot root, const std::string& key) {
    for (std::string at = key; !at.empty(); at = Parent(at)) created_.insert(KeyId(root, at));
  }

  void RemoveKey(RegistryRoot root, const std::string& key) {
    const std::string id = KeyId(root, key);
    for (auto it = values_.begin(); it != values_.end();) {
      it = AtOrBelow(it->first.first, id) ? values_.erase(it) : std::next(it);
    }
    for (auto it = created_.begin(); it != created_.end();) {
      it = AtOrBelow(*it, id) ? created_.erase(it) : std::next(it);
    }
    removed_.push_back(id);
  }

 private:
  bool Removed(const std::string& id) const {
    for (const auto& top : removed_) {
      if (AtOrBelow(id, top)) return true;
    }
    return false;
  }

  std::map<std::pair<std::string, std::string>, std::optional<RegistryValue>> values_;
  std::map<std::pair<std::string, std::string>, std::string> shownNames_;
  std::set<std::string> created_;
  std::vector<std::string> removed_;
};

ApplyRow RowOf(const PlaceChange& change, std::string now, std::string becomes) {
  ApplyRow row;
  row.change = change;
  row.place = ShownChangePlace(change);
  row.now = std::move(now);
  row.becomes = std::move(becomes);
  return row;
}

class Previewer {
 public:
  explicit Previewer(ApplyPreview& preview) : preview_(preview) {}

  void Take(const FileChange& fileChange) {
    const PlaceChange& change = fileChange.change;
    switch (change.action) {
      case PlaceAction::SetValue: {
        const auto now = overlay_.Value(change.root, change.key, change.name);
        if ((fileChange.onlyWhereAbsent && now) || now == change.value) {
          Unchanged();
          return;
        }
        Add(RowOf(change, ShownValue(now), ShownValue(change.value)));
        overlay_.SetValue(change.root, change.key, change.name, change.value);
        return;
      }
      case PlaceAction::DeleteValue: {
        if (!fileChange.allValues) {
          DeleteValue(change);
          return;
        }
        const auto names = overlay_.ValueNames(change.root, change.key);
        if (names.empty()) Unchanged();
        for (const auto& name : names) {
          PlaceChange one = change;
          one.name = name;
          DeleteValue(one);
        }
        return;
      }
      case PlaceAction::CreateKey:
        if (overlay_.KeyExists(change.root, change.key)) {
          Unchanged();
          return;
        }
        Add(RowOf(change, "нет раздела", "раздел создан"));
        overlay_.CreateKey(change.root, change.key);
        return;
      case PlaceAction::RemoveKey: {
        const auto tree = overlay_.KeyExists(change.root, change.key)
                              ? overlay_.Tree(change.root, change.key)
                              : std::nullopt;
        if (!overlay_.KeyExists(change.root, change.key)) {
          Unchanged();
          return;
        }
        Add(RowOf(change, tree ? ShownKey(*tree) : "раздел", "нет раздела"));
        overlay_.RemoveKey(change.root, change.key);
        return;
      }
    }
  }

 private:
  void DeleteValue(const PlaceChange& change) {
    const auto now = overlay_.Value(change.root, change.key, change.name);
    if (!now) {
      Unchanged();
      return;
    }
    Add(RowOf(change, ShownValue(now), ShownValue(std::nullopt)));
    overlay_.SetValue(change.root, change.key, change.name, std::nullopt);
  }

  void Unchanged() { ++preview_.unchanged; }

  void Add(ApplyRow row) {
    const std::string id = KeyId(row.change.root, row.change.key);
    auto probed = mayWrite_.find(id);
    if (probed == mayWrite_.end()) {
      probed = mayWrite_.emplace(id, MayWriteKey(row.change.root, row.change.key)).first;
    }
    row.mayWrite = probed->second;
    preview_.rows.push_back(std::move(row));
  }

  ApplyPreview& preview_;
  Overlay overlay_;
  std::map<std::string, bool> mayWrite_;
};

// What one row's write changes, taken before it, to be put back exactly.
struct Before {
  const ApplyRow* row = nullptr;
  // The topmost key the write creates; empty when the key is there.
  std::string createdKey;
  std::optional<RegistryValue> value;
  std::optional<RegistryTree> tree;
};

std::string FirstMissingKey(RegistryRoot root, const std::string& key) {
  auto& store = platform::CurrentRegistryStore();
  if (key.empty() || store.OpenKey(root, key, false, true)) return {};
  std::string missing = key;
  for (std::string at = Parent(key); !at.empty(); at = Parent(at)) {
    if (store.OpenKey(root, at, false, true)) break;
    missing = at;
  }
  return missing;
}

Before TakeBefore(const ApplyRow& row) {
  const PlaceChange& change = row.change;
  Before before;
  before.row = &row;
  before.createdKey = FirstMissingKey(change.root, change.key);
  if (change.action == PlaceAction::RemoveKey) {
    before.tree =
        platform::ReadRegistryTree(platform::CurrentRegistryStore(), change.root, change.key);
  } else if (before.createdKey.empty()) {
    platform::TRegistry registry;
    registry.SetRootKey(change.root);
    if (registry.OpenKeyReadOnly(change.key)) before.value = registry.ReadValue(change.name);
  }
  return before;
}

// Throws the registry's refusal, which names the place.
void Write(const PlaceChange& change) {
  platform::TRegistry registry;
  registry.SetRootKey(change.root);
  switch (change.action) {
    case PlaceAction::SetValue:
      registry.OpenKeyForWriting(change.key);
      registry.WriteValue(change.name, change.value);
      return;
    case PlaceAction::DeleteValue:
      if (!registry.OpenKey(change.key, false) || !registry.DeleteValue(change.name)) {
        if (registry.OpenKeyReadOnly(change.key) && !registry.ValueExists(change.name)) return;
        throw platform::WriteRefused(change.root, change.key);
      }
      return;
    case PlaceAction::CreateKey:
      registry.OpenKeyForWriting(change.key);
      return;
    case PlaceAction::RemoveKey:
      if (!platform::CurrentRegistryStore().OpenKey(change.root, change.key, false, true)) return;
      if (!registry.DeleteKey(change.key)) {
        throw platform::WriteRefused(change.root, change.key);
      }
      return;
  }
}

// The key of a run of value rows stays open for writing: a file's values come
// key by key, and opening the key again for each would double the apply.
class KeyWriter {
 public:
  bool Holds(const PlaceChange& change) const {
    return !openId_.empty() && openId_ == KeyId(change.root, change.key);
  }
  platform::TRegistry& Open(const PlaceChange& change) {
    if (!Holds(change)) {
      openId_.clear();
      registry_.SetRootKey(change.root);
      registry_.OpenKeyForWriting(change.key);
      openId_ = KeyId(change.root, change.key);
    }
    return registry_;
  }
  void Close() {
    openId_.clear();
    registry_.CloseKey();
  }

 private:
  platform::TRegistry registry_;
  std::string openId_;
};

bool IsValueRow(const PlaceChange& change) {
  return change.action == PlaceAction::SetValue || change.action == PlaceAction::DeleteValue;
}

// Throws the registry's refusal, which names the key.
void WriteValue(KeyWriter& writer, const PlaceChange& change) {
  platform::TRegistry& registry = writer.Open(change);
  if (change.action == PlaceAction::SetValue) {
    registry.WriteValue(change.name, change.value);
  } else if (!registry.DeleteValue(change.name) && registry.ValueExists(change.name)) {
    throw platform::WriteRefused(change.root, change.key);
  }
}

void WriteTree(RegistryRoot root, const std::string& key, const RegistryTree& tree) {
  platform::TRegistry registry;
  registry.SetRootKey(root);
  registry.OpenKeyForWriting(key);
  for (const auto& [name, value] : tree.values) registry.WriteValue(name, value);
  registry.CloseKey();
  for (const auto& [name, below] : tree.keys) WriteTree(root, key + "\\" + name, below);
}

// Puts back one written row; best effort, the rows before it go on.
void PutBack(const Before& before) {
  const PlaceChange& change = before.row->change;
  try {
    platform::TRegistry registry;
    registry.SetRootKey(change.root);
    if (!before.createdKey.empty()) {
      (void)registry.DeleteKey(before.createdKey);
      return;
    }
    switch (change.action) {
      case PlaceAction::SetValue:
      case PlaceAction::DeleteValue:
        if (before.value) {
          registry.OpenKeyForWriting(change.key);
          registry.WriteValue(change.name, *before.value);
        } else if (registry.OpenKey(change.key, false)) {
          (void)registry.DeleteValue(change.name);
        }
        return;
      case PlaceAction::CreateKey:
        return;
      case PlaceAction::RemoveKey:
        if (before.tree) WriteTree(change.root, change.key, *before.tree);
        return;
    }
  } catch (const std::exception&) {
    // The place refuses its old state as well: the rest is put back all the same.
  }
}

}  // namespace

ApplyPreview PreviewSettingsFile(const SettingsFileContents& contents) {
  ApplyPreview preview;
  preview.notApplied = contents.notApplied;
  Previewer previewer(preview);
  for (const auto& change : contents.changes) previewer.Take(change);
  return preview;
}

class SlicedPreview::Previewer : public core::Previewer {
 public:
  using core::Previewer::Previewer;
};

SlicedPreview::SlicedPreview(SettingsFileContents contents)
    : contents_(std::move(contents)), previewer_(std::make_unique<Previewer>(preview_)) {
  preview_.notApplied = contents_.notApplied;
}

SlicedPreview::~SlicedPreview() = default;

bool SlicedPreview::Step(std::chrono::milliseconds budget) {
  const auto until = std::chrono::steady_clock::now() + budget;
  // The clock is read every few changes: each costs a registry read or two.
  constexpr std::size_t kBetweenClockReads = 32;
  while (next_ < contents_.changes.size()) {
    previewer_->Take(contents_.changes[next_++]);
    if (next_ % kBetweenClockReads == 0 && std::chrono::steady_clock::now() >= until) break;
  }
  return next_ == contents_.changes.size();
}

bool MayWriteKey(RegistryRoot root, const std::string& key) {
  auto& store = platform::CurrentRegistryStore();
  for (std::string at = key;; at = Parent(at)) {
    if (store.OpenKey(root, at, false, true))
      return store.OpenKey(root, at, false, false) != nullptr;
    if (at.empty()) return false;
  }
}

std::string AppliedFileName(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return "Применён файл " + (cut == std::string::npos ? path : path.substr(cut + 1));
}

namespace {

// The newest record's id; 0 for an empty journal.
std::uint64_t LastId(const TJournal* journal) {
  if (!journal || journal->Records().empty()) return 0;
  return journal->Records().back().id;
}

}  // namespace

ApplyOutcome ApplyRows(const std::vector<ApplyRow>& rows, const std::string& path,
                       TJournal* journal) {
  const std::uint64_t lastBefore = LastId(journal);
  JournalContext context;
  context.setting = AppliedFileName(path);
  JournalNameScope named(context);
  ApplyOutcome outcome;
  std::vector<Before> written;
  written.reserve(rows.size());
  KeyWriter writer;
  for (const auto& row : rows) {
    const bool value = IsValueRow(row.change);
    Before before;
    if (value && writer.Holds(row.change)) {
      // The key is there, open: the value's state is read where it is written.
      before.row = &row;
      before.value = writer.Open(row.change).ReadValue(row.change.name);
    } else {
      writer.Close();
      before = TakeBefore(row);
    }
    try {
      if (value) {
        WriteValue(writer, row.change);
      } else {
        Write(row.change);
      }
    } catch (const std::exception& error) {
      writer.Close();
      // The refused write may have made keys on its way.
      PutBack(before);
      for (auto it = written.rbegin(); it != written.rend(); ++it) PutBack(*it);
      if (journal) {
        std::vector<std::uint64_t> ids;
        for (const JournalRecord& record : journal->Records()) {
          if (record.id > lastBefore) ids.push_back(record.id);
        }
        journal->MarkUndone(std::move(ids));
      }
      outcome.refusedPlace = row.place;
      outcome.message = "Файл не применён: не удалось изменить " + row.place + ".\n" +
                        error.what() +
                        "\nВсё, что уже было записано из этого файла, возвращено как было.";
      return outcome;
    }
    written.push_back(std::move(before));
  }
  outcome.applied = true;
  outcome.written = written.size();
  return outcome;
}

}  // namespace core
