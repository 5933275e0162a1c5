#pragma once
// Text encodings. The program keeps UTF-8 inside; UTF-16 exists only for the
// length of a Win32 call, and Windows-1251 only where a file format fixes it.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// UTF-8 <-> UTF-16. Malformed UTF-8 and lone surrogates become U+FFFD.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
// The code points of UTF-8 text; malformed bytes become U+FFFD.
std::u32string CodePoints(std::string_view utf8);

// Windows-1251 <-> UTF-8. Every byte maps to its own code point (0x98, which
// the code page leaves unassigned, to U+0098), so decoding then encoding gives
// back the same bytes. A code point outside the code page encodes as '?'.
std::string FromCp1251(std::string_view bytes);
std::string ToCp1251(std::string_view utf8);
// The characters of `utf8` that Windows-1251 has no byte for, each once, in
// the order of their first appearance; empty when ToCp1251 keeps every one.
std::string CharactersOutsideCp1251(std::string_view utf8);

// ASCII-only upper- and lower-casing, as the program compares keywords and names.
std::string UpperAscii(std::string_view s);
std::string LowerAscii(std::string_view s);
bool SameTextAscii(std::string_view a, std::string_view b);

// Decimal digits after one optional sign ('+' or '-') and nothing else: a
// number as the user types one, whatever its size.
bool IsDecimalText(std::string_view text);
// The number of decimal text (IsDecimalText) when it lies within
// least...most; nothing for other text or a number outside.
std::optional<std::int64_t> DecimalNumber(
    std::string_view text, std::int64_t least = std::numeric_limits<std::int64_t>::min(),
    std::int64_t most = std::numeric_limits<std::int64_t>::max());

// Base64 with the standard alphabet and '=' padding. Decoding takes only the
// form that encoding gives: a length that is a multiple of four, no character
// outside the alphabet (no line breaks either), padding only at the end and
// unused bits zero; anything else gives nothing.
std::string EncodeBase64(std::string_view bytes);
std::optional<std::string> DecodeBase64(std::string_view encoded);

}  // namespace text
