#pragma once
// Dynamic libraries loaded at run time (the plug-ins of the "dll" folder).
#include <string_view>

namespace platform {

// Restricts where the process looks for DLLs loaded by name, so that a DLL
// dropped into the program's folder never stands in for a system one. Call it
// first thing at process start. True when the search is limited to the system
// folder; false on a Windows 7 without the update that allows it, where only
// the current folder is taken out of the search.
bool SetSafeDllSearchOrder();

// A plug-in is named by a plain file name inside its folder: not empty, not
// "." or "..", no drive, no "\" or "/".
bool IsPlainFileName(std::string_view name);

// A library handle without ownership: the handle is copied, the load stays
// with the Library that made it.
class LibraryView {
 public:
  LibraryView() = default;
  explicit LibraryView(void* module) : module_(module) {}

  explicit operator bool() const { return module_ != nullptr; }
  // The export of exactly this name, or null (also for an empty view).
  void* Export(const char* name) const;
  template <typename Function>
  Function ExportAs(const char* name) const {
    return reinterpret_cast<Function>(Export(name));
  }
  void* Module() const { return module_; }

 private:
  void* module_ = nullptr;
};

// One load of a library, released with the object.
class Library {
 public:
  Library() = default;
  // Loads the library at a full path. Its own dependencies are looked for in
  // its folder first, then where the process looks. Empty when it fails or
  // the path is not a full one.
  [[nodiscard]] static Library Load(std::string_view fullPath);

  ~Library() { Release(); }
  Library(Library&& other) noexcept : module_(other.module_) { other.module_ = nullptr; }
  Library& operator=(Library&& other) noexcept;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  explicit operator bool() const { return module_ != nullptr; }
  void* Export(const char* name) const { return View().Export(name); }
  template <typename Function>
  Function ExportAs(const char* name) const {
    return View().ExportAs<Function>(name);
  }
  LibraryView View() const { return LibraryView(module_); }
  // Ends this load now; the object is empty afterwards.
  void Release();

 private:
  explicit Library(void* module) : module_(module) {}

  void* module_ = nullptr;
};

}  // namespace platform
