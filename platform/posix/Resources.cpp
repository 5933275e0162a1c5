#include "platform/Resources.h"

#include "platform/Exception.h"

// Resources live in Windows executables only; the native build has none, so
// every look-up is the error the program reports for a missing one.
namespace platform {
namespace {

[[noreturn]] void NoResources(std::string_view type, std::string_view name) {
  throw Exception("Resource " + std::string(name) + " of type " + std::string(type) +
                  " not found: the native build carries no resources");
}

}  // namespace

std::string ResourceBytes(std::string_view type, std::string_view name) { NoResources(type, name); }

std::string ResourceBytesOf(std::string_view, std::string_view type, std::string_view name) {
  NoResources(type, name);
}

}  // namespace platform
