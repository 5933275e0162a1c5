#include <windows.h>

#include "platform/Resources.h"

#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/win32/Handles.h"

namespace platform {
namespace {

std::string ModuleFileName(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) return text::Narrow(std::wstring_view(path.data(), length));
    path.resize(path.size() * 2);
  }
}

std::string ReadResource(HMODULE module, std::string_view type, std::string_view name,
                         std::string_view moduleName) {
  const std::wstring wideType = text::Widen(type);
  const std::wstring wideName = text::Widen(name);
  HRSRC found = FindResourceW(module, wideName.c_str(), wideType.c_str());
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) {
    throw Exception("Resource " + std::string(name) + " of type " + std::string(type) +
                    " not found in " + std::string(moduleName));
  }
  // Resources stay mapped with their module; nothing to free.
  return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

}  // namespace

std::string ResourceBytes(std::string_view type, std::string_view name) {
  HMODULE self = GetModuleHandleW(nullptr);
  return ReadResource(self, type, name, ModuleFileName(self));
}

std::string ResourceBytesOf(std::string_view modulePath, std::string_view type,
                            std::string_view name) {
  const std::wstring path = text::Widen(modulePath);
  const LoadedModule module(LoadLibraryExW(
      path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!module) {
    throw Exception("Cannot read the resources of " + std::string(modulePath) + " (error " +
                    std::to_string(GetLastError()) + ")");
  }
  return ReadResource(module.Get(), type, name, modulePath);
}

}  // namespace platform
