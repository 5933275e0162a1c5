#pragma once
// The store behind TRegistry: the Windows registry itself, or an in-memory
// registry that behaves like it. A store deals in names and raw data only;
// TRegistry gives the data its meaning.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Not the HKEY_* names: <windows.h> defines those as macros.
enum class RegistryRoot {
  CurrentUser,
  LocalMachine,
  ClassesRoot,
  Users,
  CurrentConfig,
  DynData,
};

// The registry's own type codes; any other code is kept as it is.
namespace registry_type {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t String = 1;        // REG_SZ
inline constexpr std::uint32_t ExpandString = 2;  // REG_EXPAND_SZ
inline constexpr std::uint32_t Binary = 3;        // REG_BINARY
inline constexpr std::uint32_t Integer = 4;       // REG_DWORD, little-endian
inline constexpr std::uint32_t MultiString = 7;   // REG_MULTI_SZ
inline constexpr std::uint32_t Qword = 11;        // REG_QWORD, little-endian
}  // namespace registry_type

// Data as the registry keeps it: strings are UTF-16LE with their NUL.
struct RegistryValue {
  std::uint32_t type = registry_type::None;
  std::vector<std::uint8_t> data;
  bool operator==(const RegistryValue&) const = default;
};

// An open key. Names are UTF-8; the empty value name is the default value.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;

  virtual std::optional<RegistryValue> QueryValue(std::string_view name) = 0;
  // False when refused: a key opened for reading, a deleted key.
  [[nodiscard]] virtual bool SetValue(std::string_view name, std::uint32_t type,
                                      std::span<const std::uint8_t> data) = 0;
  // False when the value is absent or the key refuses.
  [[nodiscard]] virtual bool DeleteValue(std::string_view name) = 0;
  // In the store's enumeration order.
  virtual std::vector<std::string> SubKeyNames() = 0;
  // At most `count` of them from the `first`, for a listing read a piece at
  // a time; by default cut out of the whole list.
  virtual std::vector<std::string> SubKeyNamesFrom(std::size_t first, std::size_t count);
  virtual std::vector<std::string> ValueNames() = 0;
};

// Reports changes to a key's values and sub-keys, at any depth below it.
class RegistryKeyWatch {
 public:
  virtual ~RegistryKeyWatch() = default;
  // True once after one or more changes since the last report; asks without
  // waiting, and keeps watching.
  virtual bool Changed() = 0;
};

// Why the store last refused to open, change or remove something on this
// thread: the user's rights, or anything else (a name too long, a key
// missing or deleted meanwhile). Each store notes every refusal it makes.
enum class RegistryRefusal { AccessDenied, Other };
RegistryRefusal LastRegistryRefusal();
void NoteRegistryRefusal(RegistryRefusal refusal);

class RegistryStore {
 public:
  virtual ~RegistryStore() = default;

  // `path` is relative to the root, its parts separated by backslashes. With
  // `create`, every missing key on the path is created. Without `readOnly` the
  // key opens with full access. Null when the key cannot be opened.
  virtual std::unique_ptr<RegistryKey> OpenKey(RegistryRoot root, std::string_view path,
                                               bool create, bool readOnly) = 0;
  // Removes the key with all its sub-keys, deepest first.
  [[nodiscard]] virtual bool DeleteKey(RegistryRoot root, std::string_view path) = 0;
  // Null when the key is missing or may not be watched.
  virtual std::unique_ptr<RegistryKeyWatch> WatchKey(RegistryRoot root, std::string_view path) = 0;
};

// The store that TRegistry uses by default: the Windows registry on Windows,
// a process-wide in-memory registry elsewhere.
RegistryStore& CurrentRegistryStore();

// 64-bit Windows keeps two registries for the machine's software keys
// (HKEY_LOCAL_MACHINE\Software and the classes below it): the native one, and
// the one that 32-bit programs are redirected to. Windows reads both (both Run
// keys start programs, both Uninstall keys list them), so a place that stands
// in both is read in each view. A 32-bit system keeps one.
enum class RegistryView { Native, Redirected32 };

// Native first, then Redirected32 where the system keeps it. A store that a
// test swapped in stands for the native view alone, unless a store for the
// redirected view was given as well.
std::vector<RegistryView> RegistryViews();
// Native: the current store. Redirected32: its store where the system keeps
// one, else the current store.
RegistryStore& RegistryViewStore(RegistryView view);
// The view that `store` stands for: Redirected32 only for the redirected
// view's own store where the system keeps two.
RegistryView ViewOf(const RegistryStore& store);

// Uses `store` as the current one for its lifetime; afterwards the store
// before it is current again, or the platform's own, with its second view.
class ScopedRegistryStore {
 public:
  explicit ScopedRegistryStore(RegistryStore& store);
  ~ScopedRegistryStore();
  ScopedRegistryStore(const ScopedRegistryStore&) = delete;
  ScopedRegistryStore& operator=(const ScopedRegistryStore&) = delete;

 private:
  RegistryStore* previous_;
};

// Uses `store` as the redirected view's store for its lifetime.
class ScopedRedirected32Store {
 public:
  explicit ScopedRedirected32Store(RegistryStore& store);
  ~ScopedRedirected32Store();
  ScopedRedirected32Store(const ScopedRedirected32Store&) = delete;
  ScopedRedirected32Store& operator=(const ScopedRedirected32Store&) = delete;

 private:
  RegistryStore* previous_;
};

}  // namespace platform
