#include "platform/Registry.h"

#include <cstring>
#include <utility>

#include "platform/ChangeSink.h"
#include "platform/Text.h"

namespace platform {
namespace {

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

[[noreturn]] void ThrowWrongType(std::string_view name) {
  throw RegistryError("Registry value " + Quoted(name) + " has the wrong data type");
}

std::vector<std::uint8_t> EncodeString(std::string_view value) {
  const std::wstring wide = text::Widen(value);
  std::vector<std::uint8_t> data;
  data.reserve((wide.size() + 1) * 2);
  for (const wchar_t unit : wide) {
    data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    data.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
  }
  data.push_back(0);
  data.push_back(0);
  return data;
}

// Stops at the first NUL: data written by other programs may carry several, or none.
std::string DecodeString(const std::vector<std::uint8_t>& data) {
  std::wstring wide;
  wide.reserve(data.size() / 2);
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    const wchar_t unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;
    wide.push_back(unit);
  }
  return text::Narrow(wide);
}

}  // namespace

std::string RootKeyName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::CurrentUser:
      return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::ClassesRoot:
      return "HKEY_CLASSES_ROOT";
    case RegistryRoot::Users:
      return "HKEY_USERS";
    case RegistryRoot::CurrentConfig:
      return "HKEY_CURRENT_CONFIG";
    case RegistryRoot::DynData:
      return "HKEY_DYN_DATA";
  }
  return {};
}

WriteRefusal WriteRefused(RegistryRoot root, std::string_view path) {
  std::string message =
      "Не удалось записать в реестр: " + RootKeyName(root) + "\\" + std::string(path);
  // Only the user's rights are an administrator's matter: a name too long or
  // a key deleted meanwhile is not, whatever the root.
  const bool denied = LastRegistryRefusal() == RegistryRefusal::AccessDenied;
  if (denied) message += "\nДля этого изменения нужны права администратора.";
  return WriteRefusal(std::move(message), root, denied);
}

TRegistry::TRegistry() : TRegistry(CurrentRegistryStore()) {}

TRegistry::TRegistry(RegistryStore& store) : store_(store) {}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(RegistryRoot root) {
  CloseKey();
  root_ = root;
}

// A path never depends on the key that happens to be open: writing to the
// wrong key because a caller forgot CloseKey would go unnoticed.
std::string_view TrimBackslashes(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return path;
}

bool TRegistry::Open(std::string_view path, bool create, bool readOnly) {
  CloseKey();
  const std::string_view trimmed = TrimBackslashes(path);
  ChangeSink* sink = create && !readOnly ? CurrentChangeSink() : nullptr;
  std::optional<RecordedChange> change;
  // A key that is there opens as creating would open it, with no call more.
  if (sink) key_ = store_.OpenKey(root_, trimmed, false, false);
  if (std::string created = sink && !key_ ? FirstMissingKey(trimmed) : std::string();
      !created.empty()) {
    change.emplace(*sink, InView(RegistryKeyChange(ChangeKind::RegistryKeyCreated, root_,
                                                   std::move(created))));
  }
  if (!key_) key_ = store_.OpenKey(root_, trimmed, create, readOnly);
  if (change) change->Made(key_ != nullptr);
  if (key_) currentPath_ = std::string(trimmed);
  return key_ != nullptr;
}

std::optional<RegistryValue> TRegistry::OldValue(const ChangeSink& sink,
                                                 std::string_view name) const {
  if (seenValue_ && seenValue_->first == name) return seenValue_->second;
  if (const auto* known = sink.KnownValue(ViewOf(store_), root_, currentPath_, name)) {
    return *known;
  }
  return key_->QueryValue(name);
}

Change TRegistry::InView(Change change) const {
  change.view = ViewOf(store_);
  return change;
}

std::string TRegistry::FirstMissingKey(std::string_view path) const {
  if (path.empty() || store_.OpenKey(root_, path, false, true)) return {};
  for (size_t end = path.find('\\');; end = path.find('\\', end + 1)) {
    const std::string_view prefix = path.substr(0, end);
    if (end == std::string_view::npos || !store_.OpenKey(root_, prefix, false, true)) {
      return std::string(prefix);
    }
  }
}

bool TRegistry::OpenKey(std::string_view path, bool create) { return Open(path, create, false); }

bool TRegistry::OpenKeyReadOnly(std::string_view path) { return Open(path, false, true); }

// The refusal is told as the store explains it; a store that does not
// explain leaves it at Other, never at a refusal seen before.
void TRegistry::OpenKeyForWriting(std::string_view path) {
  NoteRegistryRefusal(RegistryRefusal::Other);
  if (!OpenKey(path, true)) throw WriteRefused(root_, TrimBackslashes(path));
}

void TRegistry::CloseKey() {
  seenValue_.reset();
  key_.reset();
  currentPath_.clear();
}

bool TRegistry::ValueExists(std::string_view name) const {
  return key_ && key_->QueryValue(name).has_value();
}

int TRegistry::GetDataSize(std::string_view name) const {
  if (!key_) return -1;
  const auto value = key_->QueryValue(name);
  return value ? static_cast<int>(value->data.size()) : -1;
}

std::optional<RegistryDataType> TRegistry::GetDataType(std::string_view name) const {
  if (!key_) return std::nullopt;
  const auto value = key_->QueryValue(name);
  if (!value) return std::nullopt;
  switch (value->type) {
    case registry_type::String:
      return RegistryDataType::String;
    case registry_type::ExpandString:
      return RegistryDataType::ExpandString;
    case registry_type::Integer:
      return RegistryDataType::Integer;
    case registry_type::Binary:
      return RegistryDataType::Binary;
    default:
      return RegistryDataType::Other;
  }
}

std::string TRegistry::ReadString(std::string_view name) const {
  if (!key_) return {};
  const auto value = key_->QueryValue(name);
  if (!value) return {};
  if (value->type != registry_type::String && value->type != registry_type::ExpandString) {
    ThrowWrongType(name);
  }
  return DecodeString(value->data);
}

std::optional<TRegistry::StringValue> TRegistry::ReadStringValue(std::string_view name) const {
  const auto value = key_ ? key_->QueryValue(name) : std::nullopt;
  if (!value) return std::nullopt;
  if (value->type != registry_type::String && value->type != registry_type::ExpandString) {
    return std::nullopt;
  }
  return StringValue{DecodeString(value->data), value->type == registry_type::ExpandString};
}

std::int32_t TRegistry::ReadInteger(std::string_view name) const {
  const auto value = key_ ? key_->QueryValue(name) : std::nullopt;
  if (!value) throw RegistryError("Registry value " + Quoted(name) + " not found");
  if (value->type != registry_type::Integer || value->data.size() > 4) ThrowWrongType(name);
  std::uint32_t bits = 0;
  for (size_t i = 0; i < value->data.size(); ++i) bits |= std::uint32_t{value->data[i]} << (8 * i);
  return static_cast<std::int32_t>(bits);
}

bool TRegistry::ReadBool(std::string_view name) const { return ReadInteger(name) != 0; }

int TRegistry::ReadBinaryData(std::string_view name, std::span<std::uint8_t> buffer) const {
  if (!key_) return 0;
  const auto value = key_->QueryValue(name);
  if (!value) return 0;
  if (value->type == registry_type::String || value->type == registry_type::ExpandString ||
      value->type == registry_type::Integer) {
    ThrowWrongType(name);
  }
  if (value->data.size() > buffer.size()) {
    throw RegistryError("Registry value " + Quoted(name) + " does not fit the buffer");
  }
  if (!value->data.empty()) std::memcpy(buffer.data(), value->data.data(), value->data.size());
  return static_cast<int>(value->data.size());
}

std::optional<RegistryValue> TRegistry::ReadValue(std::string_view name) const {
  return key_ ? key_->QueryValue(name) : std::nullopt;
}

void TRegistry::Write(std::string_view name, std::uint32_t type,
                      std::span<const std::uint8_t> data) {
  if (!key_) throw RegistryError("Cannot write registry value " + Quoted(name));
  std::optional<RecordedChange> change;
  if (ChangeSink* sink = CurrentChangeSink()) {
    change.emplace(*sink, InView(RegistryValueChange(
                              root_, currentPath_, std::string(name), OldValue(*sink, name),
                              RegistryValue{type, {data.begin(), data.end()}})));
  }
  NoteRegistryRefusal(RegistryRefusal::Other);
  const bool made = key_->SetValue(name, type, data);
  seenValue_.reset();
  if (change) {
    change->Made(made);
    if (made) seenValue_.emplace(name, RegistryValue{type, {data.begin(), data.end()}});
  }
  if (!made) throw WriteRefused(root_, currentPath_);
}

void TRegistry::WriteValue(std::string_view name, const RegistryValue& value) {
  Write(name, value.type, value.data);
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
  Write(name, registry_type::String, EncodeString(value));
}

void TRegistry::WriteExpandString(std::string_view name, std::string_view value) {
  Write(name, registry_type::ExpandString, EncodeString(value));
}

void TRegistry::WriteInteger(std::string_view name, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  const std::uint8_t data[4] = {
      static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
      static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
  Write(name, registry_type::Integer, data);
}

void TRegistry::WriteBool(std::string_view name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TRegistry::WriteBinaryData(std::string_view name, std::span<const std::uint8_t> data) {
  Write(name, registry_type::Binary, data);
}

bool TRegistry::DeleteValue(std::string_view name) {
  if (!key_) return false;
  ChangeSink* sink = CurrentChangeSink();
  if (!sink) {
    seenValue_.reset();
    return key_->DeleteValue(name);
  }
  // An absent value changes nothing, and a record of it would be noise.
  auto old = OldValue(*sink, name);
  seenValue_.emplace(name, std::nullopt);
  if (!old) return false;
  RecordedChange change(*sink, InView(RegistryValueChange(root_, currentPath_, std::string(name),
                                                          std::move(old), {})));
  if (change.Made(key_->DeleteValue(name))) return true;
  seenValue_.reset();
  return false;
}

bool TRegistry::DeleteKey(std::string_view path) {
  const std::string_view trimmed = TrimBackslashes(path);
  // An empty path would name the root itself.
  if (trimmed.empty()) return false;
  ChangeSink* sink = CurrentChangeSink();
  if (!sink) return store_.DeleteKey(root_, trimmed);
  auto old = ReadRegistryTree(store_, root_, trimmed);
  if (!old) return false;
  RecordedChange change(*sink, InView(RegistryKeyChange(ChangeKind::RegistryKeyRemoved, root_,
                                                        std::string(trimmed), std::move(old))));
  return change.Made(store_.DeleteKey(root_, trimmed));
}

void TRegistry::GetKeyNames(std::vector<std::string>& list) const {
  list = key_ ? key_->SubKeyNames() : std::vector<std::string>{};
}

void TRegistry::GetValueNames(std::vector<std::string>& list) const {
  list = key_ ? key_->ValueNames() : std::vector<std::string>{};
}

TRegistryWatch::TRegistryWatch() : TRegistryWatch(CurrentRegistryStore()) {}

TRegistryWatch::TRegistryWatch(RegistryStore& store) : store_(store) {}

bool TRegistryWatch::Open(RegistryRoot root, std::string_view path) {
  watch_.reset();
  watch_ = store_.WatchKey(root, TrimBackslashes(path));
  return watch_ != nullptr;
}

bool TRegistryWatch::Changed() { return watch_ && watch_->Changed(); }

}  // namespace platform
