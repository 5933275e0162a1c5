#pragma once
// Cryptographic primitives of the system, for password verifiers. Byte
// strings are std::string: any byte, NUL included.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// `count` bytes from the system's cryptographic random generator. Raises
// platform::Exception when the generator fails: a predictable salt is worse
// than none.
std::string RandomBytes(size_t count);

// PBKDF2 with HMAC-SHA-256 (RFC 8018), `length` bytes. Raises
// platform::Exception for 0 iterations, a length of 0 or a failing system call.
std::string Pbkdf2HmacSha256(std::string_view password, std::string_view salt,
                             std::uint32_t iterations, size_t length);

// Equal contents, compared in a time that depends only on the lengths.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace platform
