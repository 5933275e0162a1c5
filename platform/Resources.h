#pragma once
// Resources carried inside an executable, such as the factory database
// (type INIDB, name ORIGINAL_DB).
#include <string>
#include <string_view>

namespace platform {

// The bytes of a resource of the running program's own executable. Raises
// platform::Exception when it has no such resource.
std::string ResourceBytes(std::string_view type, std::string_view name);

// The same from another executable file, read as data: none of its code runs.
// Raises platform::Exception when the file cannot be read or lacks the resource.
std::string ResourceBytesOf(std::string_view modulePath, std::string_view type,
                            std::string_view name);

}  // namespace platform
