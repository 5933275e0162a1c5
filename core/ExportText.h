#pragma once
// What the text exports share: registry data read as the numbers and texts
// those formats hold, each only when writing it back gives the same bytes,
// and text as a YAML scalar.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/JournalPlaces.h"

namespace core {

// The texts of a REG_MULTI_SZ whose bytes are each text with its NUL and
// one NUL more (a single NUL for none), as the system's own writers make it.
std::optional<std::vector<std::string>> CleanTexts(const platform::RegistryValue& value);
// Little-endian numbers of exactly 4 and 8 bytes.
std::optional<std::uint32_t> DwordOf(const platform::RegistryValue& value);
std::optional<std::uint64_t> QwordOf(const platform::RegistryValue& value);

// Why a text format cannot hold the value exactly: the types it has are
// `types`; nothing when it can.
std::optional<std::string> TextFormatRefusal(const platform::RegistryValue& value,
                                             const std::vector<std::uint32_t>& types);

// The line of what an export did not carry: "Не перенесено: <place> — <reason>".
std::string NotCarriedLine(const std::string& place, const std::string& reason);
// A file change's line.
std::string NotCarriedFile(const JournalRecord& record, bool revert);

// A YAML flow scalar that reads back as `utf8` exactly: single-quoted when
// every character may stand as it is, else double-quoted with escapes.
std::string YamlScalar(std::string_view utf8);

}  // namespace core
