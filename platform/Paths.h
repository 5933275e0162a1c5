#pragma once
// Path texts: the folder delimiter of the platform and file-name comparison.
// Paths are UTF-8; the program builds them by appending names to a folder
// that ends in its delimiter.
#include <string>
#include <string_view>

namespace platform {

#ifdef _WIN32
inline constexpr char kPathDelimiter = '\\';
#else
inline constexpr char kPathDelimiter = '/';
#endif

// The folder part of `path` with its trailing delimiter ("C:\a\b.ini" gives
// "C:\a\"); empty when the path names no folder.
std::string ExtractFilePath(std::string_view path);

// True when both texts name the same file as Windows compares names: letter
// case does not matter, for the Latin and the Cyrillic letters alike.
bool SameFileName(std::string_view a, std::string_view b);

}  // namespace platform
