#pragma once
// What the program keeps of the start-up password: a salted PBKDF2 verifier,
// "$pbkdf2-sha256$<iterations>$<salt>$<hash>" with salt and hash in base64.
// Earlier versions kept the password itself; such a value is still accepted.
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// Costly enough to slow a guesser, short enough for a prompt (about a second
// under Wine).
inline constexpr std::uint32_t kPasswordIterations = 600000;
// A larger count is no verifier the program wrote: its check would hold the
// prompt for minutes, so such a value matches no password.
inline constexpr std::uint32_t kMaxPasswordIterations = 10000000;

// A fresh random salt each time, over the password's UTF-8 bytes.
std::string MakePasswordVerifier(std::string_view password,
                                 std::uint32_t iterations = kPasswordIterations);

// A value in the verifier's form, well formed or not: never a clear text.
bool IsPasswordVerifier(std::string_view stored);

// The verifier's check, or the exact comparison of a clear text. A value in
// the verifier's form that does not parse matches no password at all.
bool PasswordMatches(std::string_view password, std::string_view stored);

}  // namespace app
