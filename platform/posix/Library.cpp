#include "platform/Library.h"

#include <dlfcn.h>

#include <string>

// Shared objects stand in for DLLs in the native tests. The loader has no
// program-folder search to switch off.
namespace platform {

bool SetSafeDllSearchOrder() { return true; }

void* LibraryView::Export(const char* name) const {
  return module_ ? dlsym(module_, name) : nullptr;
}

Library Library::Load(std::string_view fullPath) {
  const std::string path(fullPath);
  if (path.empty() || path.front() != '/') return Library();
  return Library(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void Library::Release() {
  if (module_) dlclose(module_);
  module_ = nullptr;
}

}  // namespace platform
