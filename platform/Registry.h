#pragma once
// The registry object: created for one read or one change, released at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exception.h"
#include "platform/RegistryStore.h"

namespace platform {

class ChangeSink;
struct Change;

// What a value holds, as the registry's type code says; Other for every code
// without a meaning here (multi-strings, big-endian integers, links).
enum class RegistryDataType { String, ExpandString, Integer, Binary, Other };

// The root's full name, as the user knows it: HKEY_LOCAL_MACHINE.
std::string RootKeyName(RegistryRoot root);
// The error of a change that the registry refused in the key `path` below
// `root`, just after the store's refusal: when the store denied access, the
// text says that the change needs an administrator.
class WriteRefusal : public RegistryError {
 public:
  WriteRefusal(std::string message, RegistryRoot root, bool accessDenied)
      : RegistryError(std::move(message)), root_(root), accessDenied_(accessDenied) {}
  RegistryRoot Root() const { return root_; }
  // The store denied access: the user's rights, not the place, stood in the way.
  bool AccessDenied() const { return accessDenied_; }

 private:
  RegistryRoot root_;
  bool accessDenied_;
};
WriteRefusal WriteRefused(RegistryRoot root, std::string_view path);

// Names and texts are UTF-8. Reads and writes that cannot be done as asked
// throw RegistryError, whose text names the value.
class TRegistry {
 public:
  // Root CurrentUser, on the current store.
  TRegistry();
  explicit TRegistry(RegistryStore& store);
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;
  TRegistry(TRegistry&&) noexcept = default;

  RegistryRoot RootKey() const { return root_; }
  // Closes the open key.
  void SetRootKey(RegistryRoot root);

  // Paths are relative to the root, whatever key is open (a leading backslash
  // changes nothing); the key opened before is closed. With `create`, every
  // missing key on the path is created. OpenKey asks for write access, which a
  // user who may only read the key is refused: reads use OpenKeyReadOnly.
  [[nodiscard]] bool OpenKey(std::string_view path, bool create);
  [[nodiscard]] bool OpenKeyReadOnly(std::string_view path);
  // OpenKey with `create` for a change about to be made; a refusal throws
  // WriteRefused.
  void OpenKeyForWriting(std::string_view path);
  void CloseKey();
  // Path of the open key below the root; empty when none is open.
  const std::string& CurrentPath() const { return currentPath_; }

  bool ValueExists(std::string_view name) const;
  // Size in bytes; -1 when the value is absent or no key is open.
  int GetDataSize(std::string_view name) const;
  // Empty when the value is absent or no key is open.
  std::optional<RegistryDataType> GetDataType(std::string_view name) const;

  // REG_SZ, or REG_EXPAND_SZ unexpanded; empty when the value is absent or no
  // key is open.
  std::string ReadString(std::string_view name) const;
  // A string value with its type, in one read: REG_SZ, or REG_EXPAND_SZ
  // unexpanded. Nothing when the value is absent, holds another type, or no
  // key is open.
  struct StringValue {
    std::string text;
    bool expand = false;
  };
  std::optional<StringValue> ReadStringValue(std::string_view name) const;
  // REG_DWORD only; an absent value throws as well.
  std::int32_t ReadInteger(std::string_view name) const;
  bool ReadBool(std::string_view name) const;
  // Bytes copied into `buffer`; 0 when the value is absent. Binary data and
  // types without a meaning of their own are read; strings and integers, or
  // data larger than the buffer, throw.
  int ReadBinaryData(std::string_view name, std::span<std::uint8_t> buffer) const;
  // The value as stored, of any type, for putting it back exactly; nothing
  // when absent or no key is open.
  std::optional<RegistryValue> ReadValue(std::string_view name) const;

  // A key that refuses the change throws WriteRefused.
  void WriteString(std::string_view name, std::string_view value);
  // REG_EXPAND_SZ: the system expands %NAME% when it uses the value; ReadString
  // gives it back as written.
  void WriteExpandString(std::string_view name, std::string_view value);
  void WriteInteger(std::string_view name, std::int32_t value);
  void WriteBool(std::string_view name, bool value);
  void WriteBinaryData(std::string_view name, std::span<const std::uint8_t> data);
  // Any type, the bytes as they are: how a recorded value is put back.
  void WriteValue(std::string_view name, const RegistryValue& value);

  // Never throws; false when the value was not there or could not be deleted.
  [[nodiscard]] bool DeleteValue(std::string_view name);
  // Removes the key with all its sub-keys; the path is relative to the root.
  [[nodiscard]] bool DeleteKey(std::string_view path);

  // Names of the open key's sub-keys or values in the registry's order; empty
  // when no key is open.
  void GetKeyNames(std::vector<std::string>& list) const;
  void GetValueNames(std::vector<std::string>& list) const;

 private:
  bool Open(std::string_view path, bool create, bool readOnly);
  // The first key on `path` that is missing; empty when the whole path exists.
  std::string FirstMissingKey(std::string_view path) const;
  // What the value of the open key holds before a change.
  std::optional<RegistryValue> OldValue(const ChangeSink& sink, std::string_view name) const;
  void Write(std::string_view name, std::uint32_t type, std::span<const std::uint8_t> data);
  // The change, told in the view of this object's store.
  Change InView(Change change) const;

  RegistryStore& store_;
  RegistryRoot root_ = RegistryRoot::CurrentUser;
  std::unique_ptr<RegistryKey> key_;
  std::string currentPath_;
  // A value of the open key as this object last read or wrote it, for the
  // change sink: a delete and the write after it need one read, not two.
  std::optional<std::pair<std::string, std::optional<RegistryValue>>> seenValue_;
};

// Tells a caller that keeps what it read from a key whether that key or any
// key below it has changed since. A key that cannot be watched is not
// Watching(): its caller reads it each time instead.
class TRegistryWatch {
 public:
  TRegistryWatch();
  explicit TRegistryWatch(RegistryStore& store);

  // Stops the watch before; false when the key cannot be watched.
  bool Open(RegistryRoot root, std::string_view path);
  bool Watching() const { return watch_ != nullptr; }
  // True once for the changes since the last report; never waits.
  bool Changed();

 private:
  RegistryStore& store_;
  std::unique_ptr<RegistryKeyWatch> watch_;
};

}  // namespace platform
