#pragma once
// Kernel, file, registry and module handles owned by one object and closed with it,
// so that no way out of a function, a throw included, leaves one open.
#include <windows.h>

#include <utility>

namespace platform {

// What a kind of handle looks like when there is none, and how it is closed.
struct KernelHandleKind {
  using Type = HANDLE;
  static Type None() { return nullptr; }
  static bool Close(Type handle) { return CloseHandle(handle) != 0; }
};
struct FileHandleKind {
  using Type = HANDLE;
  static Type None() { return INVALID_HANDLE_VALUE; }
  static bool Close(Type handle) { return CloseHandle(handle) != 0; }
};
struct FindHandleKind {
  using Type = HANDLE;
  static Type None() { return INVALID_HANDLE_VALUE; }
  static bool Close(Type handle) { return FindClose(handle) != 0; }
};
struct RegistryKeyKind {
  using Type = HKEY;
  static Type None() { return nullptr; }
  static bool Close(Type handle) { return RegCloseKey(handle) == ERROR_SUCCESS; }
};
struct ModuleKind {
  using Type = HMODULE;
  static Type None() { return nullptr; }
  static bool Close(Type handle) { return FreeLibrary(handle) != 0; }
};

template <typename Kind>
class UniqueHandle {
 public:
  using Type = typename Kind::Type;

  UniqueHandle() = default;
  explicit UniqueHandle(Type handle) : handle_(handle) {}
  ~UniqueHandle() { (void)Close(); }  // a close that fails has no one to tell here
  UniqueHandle(UniqueHandle&& other) noexcept
      : handle_(std::exchange(other.handle_, Kind::None())) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      (void)Close();
      handle_ = std::exchange(other.handle_, Kind::None());
    }
    return *this;
  }

  explicit operator bool() const { return handle_ != Kind::None(); }
  Type Get() const { return handle_; }
  // For a call that hands its new handle back through a pointer; whatever
  // was held before is closed first.
  Type* Receive() {
    (void)Close();
    return &handle_;
  }
  // False when the system refused to close it (a file whose last writes
  // failed says so here); true when there was nothing to close.
  [[nodiscard]] bool Close() {
    if (!*this) return true;
    return Kind::Close(std::exchange(handle_, Kind::None()));
  }

 private:
  Type handle_ = Kind::None();
};

// Processes, threads, tokens, events, semaphores: null when none.
using KernelHandle = UniqueHandle<KernelHandleKind>;
// CreateFileW's, INVALID_HANDLE_VALUE when none.
using FileHandle = UniqueHandle<FileHandleKind>;
// A FindFirstFileW search.
using FindHandle = UniqueHandle<FindHandleKind>;
using RegistryKeyHandle = UniqueHandle<RegistryKeyKind>;
// A module that LoadLibraryExW loaded for this owner alone.
using LoadedModule = UniqueHandle<ModuleKind>;

}  // namespace platform
