#include "platform/MemoryRegistry.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/Text.h"

namespace platform {
namespace {

// Lower case for the scripts that the program's names can hold (ASCII,
// Latin-1, Greek, Cyrillic); the real registry folds every script.
char16_t LowerUnit(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
  if (c < 0xC0) return c;
  if (c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<char16_t>(c + 0x20);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
  if (c == 0x490) return 0x491;
  return c;
}

// The form in which names are compared and ordered.
std::u16string Fold(std::string_view name) {
  const std::wstring wide = text::Widen(name);
  std::u16string folded;
  folded.reserve(wide.size());
  for (const wchar_t unit : wide) folded.push_back(LowerUnit(static_cast<char16_t>(unit)));
  return folded;
}

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const size_t slash = path.find('\\');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

}  // namespace

struct MemoryRegistryStore::Node {
  struct Value {
    std::string name;
    std::u16string folded;
    RegistryValue value;
  };

  std::string name;
  std::weak_ptr<Node> parent;
  // Raised by every change here or below; a watch that ended has expired.
  std::vector<std::weak_ptr<bool>> watchers;
  std::map<std::u16string, std::shared_ptr<Node>> children;  // ordered as the registry enumerates
  std::vector<Value> values;                                 // in creation order
  bool readOnly = false;
  bool deleted = false;

  Value* FindValue(std::string_view valueName) {
    const std::u16string folded = Fold(valueName);
    for (Value& v : values) {
      if (v.folded == folded) return &v;
    }
    return nullptr;
  }

  bool AnyReadOnly() const {
    if (readOnly) return true;
    return std::any_of(children.begin(), children.end(),
                       [](const auto& child) { return child.second->AnyReadOnly(); });
  }

  void MarkDeleted() {
    deleted = true;
    RaiseOwnWatchers();
    for (auto& child : children) child.second->MarkDeleted();
  }

  void RaiseOwnWatchers() {
    std::erase_if(watchers, [](const std::weak_ptr<bool>& watcher) { return watcher.expired(); });
    for (const auto& watcher : watchers) *watcher.lock() = true;
  }

  // A change of this key is a change of every key above it.
  void Changed() {
    for (Node* node = this; node;) {
      node->RaiseOwnWatchers();
      const auto up = node->parent.lock();
      node = up.get();
    }
  }
};

namespace {

using Node = MemoryRegistryStore::Node;

// Notes why the store refuses, as the Windows registry would answer: a key
// the user may only read denies access. Always false.
bool Refuse(RegistryRefusal why) {
  NoteRegistryRefusal(why);
  return false;
}

// Anything refused to a key that is not read-only.
bool Refuse() { return Refuse(RegistryRefusal::Other); }
bool Deny() { return Refuse(RegistryRefusal::AccessDenied); }

// The Windows registry's limit for the name of one key, in UTF-16 units.
constexpr std::size_t kKeyNameLimit = 255;

class MemoryKey : public RegistryKey {
 public:
  MemoryKey(std::shared_ptr<Node> node, bool readOnly)
      : node_(std::move(node)), readOnly_(readOnly) {}

  std::optional<RegistryValue> QueryValue(std::string_view name) override {
    if (node_->deleted) return std::nullopt;
    const Node::Value* found = node_->FindValue(name);
    if (!found) return std::nullopt;
    return found->value;
  }

  bool SetValue(std::string_view name, std::uint32_t type,
                std::span<const std::uint8_t> data) override {
    if (readOnly_) return Deny();
    if (node_->deleted) return Refuse();
    RegistryValue value{type, std::vector<std::uint8_t>(data.begin(), data.end())};
    if (Node::Value* found = node_->FindValue(name)) {
      // Rewriting keeps the value's place and the letter case of its name.
      found->value = std::move(value);
    } else {
      node_->values.push_back({std::string(name), Fold(name), std::move(value)});
    }
    node_->Changed();
    return true;
  }

  bool DeleteValue(std::string_view name) override {
    if (readOnly_) return Deny();
    if (node_->deleted) return Refuse();
    const std::u16string folded = Fold(name);
    const auto found = std::find_if(node_->values.begin(), node_->values.end(),
                                    [&](const Node::Value& v) { return v.folded == folded; });
    if (found == node_->values.end()) return Refuse();
    node_->values.erase(found);
    node_->Changed();
    return true;
  }

  std::vector<std::string> SubKeyNames() override {
    std::vector<std::string> names;
    if (node_->deleted) return names;
    for (const auto& child : node_->children) names.push_back(child.second->name);
    return names;
  }

  std::vector<std::string> ValueNames() override {
    std::vector<std::string> names;
    if (node_->deleted) return names;
    for (const Node::Value& v : node_->values) names.push_back(v.name);
    return names;
  }

 private:
  std::shared_ptr<Node> node_;
  bool readOnly_;
};

// The key named by the first `count` parts of a path.
std::shared_ptr<Node> Find(const std::shared_ptr<Node>& root,
                           const std::vector<std::string_view>& parts, size_t count) {
  std::shared_ptr<Node> node = root;
  for (size_t i = 0; i < count; ++i) {
    const auto child = node->children.find(Fold(parts[i]));
    if (child == node->children.end()) return nullptr;
    node = child->second;
  }
  return node;
}

}  // namespace

MemoryRegistryStore::MemoryRegistryStore() {
  for (auto& root : roots_) root = std::make_shared<Node>();
}

MemoryRegistryStore::~MemoryRegistryStore() = default;

std::unique_ptr<RegistryKey> MemoryRegistryStore::OpenKey(RegistryRoot root, std::string_view path,
                                                          bool create, bool readOnly) {
  std::shared_ptr<Node> node = roots_[static_cast<size_t>(root)];
  for (const std::string_view part : SplitPath(path)) {
    std::u16string folded = Fold(part);
    const auto child = node->children.find(folded);
    if (child != node->children.end()) {
      node = child->second;
      continue;
    }
    if (!create || node->readOnly || text::Widen(part).size() > kKeyNameLimit) {
      (void)(node->readOnly && create ? Deny() : Refuse());
      return nullptr;
    }
    auto created = std::make_shared<Node>();
    created->name = std::string(part);
    created->parent = node;
    node->children.emplace(std::move(folded), created);
    node->Changed();
    node = std::move(created);
  }
  if (node->readOnly && !readOnly) {
    (void)Deny();
    return nullptr;
  }
  return std::make_unique<MemoryKey>(node, readOnly);
}

bool MemoryRegistryStore::DeleteKey(RegistryRoot root, std::string_view path) {
  const std::vector<std::string_view> parts = SplitPath(path);
  if (parts.empty()) return false;
  const std::shared_ptr<Node> parent =
      Find(roots_[static_cast<size_t>(root)], parts, parts.size() - 1);
  if (!parent) return Refuse();
  const auto child = parent->children.find(Fold(parts.back()));
  if (child == parent->children.end()) return Refuse();
  if (child->second->AnyReadOnly()) return Deny();
  child->second->MarkDeleted();
  parent->children.erase(child);
  parent->Changed();
  return true;
}

namespace {

class MemoryKeyWatch : public RegistryKeyWatch {
 public:
  explicit MemoryKeyWatch(Node& node) : raised_(std::make_shared<bool>(false)) {
    node.watchers.push_back(raised_);
  }
  bool Changed() override { return std::exchange(*raised_, false); }

 private:
  std::shared_ptr<bool> raised_;
};

}  // namespace

std::unique_ptr<RegistryKeyWatch> MemoryRegistryStore::WatchKey(RegistryRoot root,
                                                                std::string_view path) {
  const std::vector<std::string_view> parts = SplitPath(path);
  const std::shared_ptr<Node> node = Find(roots_[static_cast<size_t>(root)], parts, parts.size());
  if (!node) return nullptr;
  return std::make_unique<MemoryKeyWatch>(*node);
}

bool MemoryRegistryStore::SetKeyReadOnly(RegistryRoot root, std::string_view path, bool readOnly) {
  const std::vector<std::string_view> parts = SplitPath(path);
  const std::shared_ptr<Node> node = Find(roots_[static_cast<size_t>(root)], parts, parts.size());
  if (!node) return false;
  node->readOnly = readOnly;
  return true;
}

}  // namespace platform
