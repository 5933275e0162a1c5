#include <windows.h>

#include "platform/win32/Win32Registry.h"

#include <algorithm>

#include "platform/Text.h"
#include "platform/win32/Handles.h"

namespace platform {
namespace {

HKEY RootHandle(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::CurrentUser:
      return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine:
      return HKEY_LOCAL_MACHINE;
    case RegistryRoot::ClassesRoot:
      return HKEY_CLASSES_ROOT;
    case RegistryRoot::Users:
      return HKEY_USERS;
    case RegistryRoot::CurrentConfig:
      return HKEY_CURRENT_CONFIG;
    case RegistryRoot::DynData:
      return HKEY_DYN_DATA;
  }
  return HKEY_CURRENT_USER;
}

// True for ERROR_SUCCESS; anything else is noted as the store's last refusal.
bool Succeeded(LONG result) {
  if (result == ERROR_SUCCESS) return true;
  NoteRegistryRefusal(result == ERROR_ACCESS_DENIED ? RegistryRefusal::AccessDenied
                                                    : RegistryRefusal::Other);
  return false;
}

std::vector<std::string> EnumerateSubKeys(HKEY key, DWORD first = 0, DWORD count = MAXDWORD) {
  std::vector<std::string> names;
  wchar_t name[256];  // the registry's limit for a key name
  for (DWORD index = first; index - first < count; ++index) {
    DWORD length = 256;
    if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.push_back(text::Narrow(std::wstring_view(name, length)));
  }
  return names;
}

class Win32Key : public RegistryKey {
 public:
  explicit Win32Key(RegistryKeyHandle key) : key_(std::move(key)) {}

  std::optional<RegistryValue> QueryValue(std::string_view name) override {
    const std::wstring wide = text::Widen(name);
    RegistryValue value;
    DWORD type = 0;
    // Most values fit: one call, not one for the size and one for the data.
    value.data.resize(256);
    DWORD size = static_cast<DWORD>(value.data.size());
    LONG result =
        RegQueryValueExW(key_.Get(), wide.c_str(), nullptr, &type, value.data.data(), &size);
    if (result == ERROR_SUCCESS) {
      value.data.resize(size);
      value.type = type;
      return value;
    }
    // The value may grow between the two calls.
    while (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
      value.data.resize(size);
      result = RegQueryValueExW(key_.Get(), wide.c_str(), nullptr, &type,
                                value.data.empty() ? nullptr : value.data.data(), &size);
      if (result == ERROR_SUCCESS) {
        value.data.resize(size);
        value.type = type;
        return value;
      }
    }
    return std::nullopt;
  }

  bool SetValue(std::string_view name, std::uint32_t type,
                std::span<const std::uint8_t> data) override {
    // A string whose last character is not NUL gains one when the bytes
    // after it in memory happen to be zero (Windows does so, and Wine): a
    // sentinel after a copy keeps the value as the bytes say.
    std::vector<std::uint8_t> guarded;
    const bool text = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
    const bool closed = data.size() >= 2 && !data[data.size() - 1] && !data[data.size() - 2];
    if (text && !data.empty() && !closed) {
      guarded.assign(data.begin(), data.end());
      guarded.insert(guarded.end(), {0xFF, 0xFF});
      data = std::span<const std::uint8_t>(guarded.data(), data.size());
    }
    return Succeeded(RegSetValueExW(key_.Get(), text::Widen(name).c_str(), 0, type, data.data(),
                                    static_cast<DWORD>(data.size())));
  }

  bool DeleteValue(std::string_view name) override {
    return Succeeded(RegDeleteValueW(key_.Get(), text::Widen(name).c_str()));
  }

  std::vector<std::string> SubKeyNames() override { return EnumerateSubKeys(key_.Get()); }
  std::vector<std::string> SubKeyNamesFrom(std::size_t first, std::size_t count) override {
    if (first >= MAXDWORD) return {};
    return EnumerateSubKeys(key_.Get(), static_cast<DWORD>(first),
                            static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD)));
  }

  std::vector<std::string> ValueNames() override {
    std::vector<std::string> names;
    std::wstring name(16384, L'\0');  // the registry's limit for a value name
    for (DWORD index = 0;; ++index) {
      DWORD length = static_cast<DWORD>(name.size());
      if (RegEnumValueW(key_.Get(), index, name.data(), &length, nullptr, nullptr, nullptr,
                        nullptr) != ERROR_SUCCESS) {
        break;
      }
      names.push_back(text::Narrow(std::wstring_view(name.data(), length)));
    }
    return names;
  }

 private:
  RegistryKeyHandle key_;
};

bool DeleteTree(HKEY parent, const std::wstring& path, REGSAM view) {
  {  // the key is closed before it is deleted
    RegistryKeyHandle key;
    if (!Succeeded(RegOpenKeyExW(parent, path.c_str(), 0, KEY_ALL_ACCESS | view, key.Receive()))) {
      return false;
    }
    // Names first: deleting while enumerating would shift the indexes.
    for (const std::string& child : EnumerateSubKeys(key.Get())) {
      DeleteTree(key.Get(), text::Widen(child), view);
    }
  }
  return Succeeded(RegDeleteKeyExW(parent, path.c_str(), view, 0));
}

constexpr DWORD kWatchedChanges = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET;

// The system signals the event once per arming; each report arms it again.
class Win32KeyWatch : public RegistryKeyWatch {
 public:
  Win32KeyWatch(RegistryKeyHandle key, KernelHandle event)
      : key_(std::move(key)), event_(std::move(event)) {}

  static std::unique_ptr<Win32KeyWatch> Start(RegistryKeyHandle key) {
    KernelHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event) return nullptr;
    auto watch = std::make_unique<Win32KeyWatch>(std::move(key), std::move(event));
    if (!watch->Arm()) return nullptr;
    return watch;
  }

  bool Changed() override {
    if (WaitForSingleObject(event_.Get(), 0) != WAIT_OBJECT_0) return false;
    ResetEvent(event_.Get());
    (void)Arm();  // a key deleted meanwhile reports no more, which is its truth
    return true;
  }

 private:
  bool Arm() {
    return RegNotifyChangeKeyValue(key_.Get(), TRUE, kWatchedChanges, event_.Get(), TRUE) ==
           ERROR_SUCCESS;
  }

  RegistryKeyHandle key_;
  KernelHandle event_;
};

}  // namespace

Win32RegistryStore::Win32RegistryStore(RegistryView view)
    : view_(view == RegistryView::Redirected32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY) {}

std::unique_ptr<RegistryKeyWatch> Win32RegistryStore::WatchKey(RegistryRoot root,
                                                               std::string_view path) {
  RegistryKeyHandle key;
  if (RegOpenKeyExW(RootHandle(root), text::Widen(path).c_str(), 0, KEY_NOTIFY | view_,
                    key.Receive()) != ERROR_SUCCESS) {
    return nullptr;
  }
  return Win32KeyWatch::Start(std::move(key));
}

std::unique_ptr<RegistryKey> Win32RegistryStore::OpenKey(RegistryRoot root, std::string_view path,
                                                         bool create, bool readOnly) {
  const std::wstring wide = text::Widen(path);
  const REGSAM access = (readOnly ? KEY_READ : KEY_ALL_ACCESS) | view_;
  RegistryKeyHandle key;
  const LONG result =
      create ? RegCreateKeyExW(RootHandle(root), wide.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               access, nullptr, key.Receive(), nullptr)
             : RegOpenKeyExW(RootHandle(root), wide.c_str(), 0, access, key.Receive());
  if (!Succeeded(result)) return nullptr;
  return std::make_unique<Win32Key>(std::move(key));
}

bool Win32RegistryStore::DeleteKey(RegistryRoot root, std::string_view path) {
  return !path.empty() && DeleteTree(RootHandle(root), text::Widen(path), view_);
}

RegistryStore& DefaultRegistryStore() {
  static Win32RegistryStore store;
  return store;
}

// A 32-bit program on 64-bit Windows runs under WOW64, which is where the
// redirected view exists.
RegistryStore* DefaultRedirected32Store() {
  static Win32RegistryStore store(RegistryView::Redirected32);
  static const bool twoViews = [] {
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
  }();
  return twoViews ? &store : nullptr;
}

}  // namespace platform
