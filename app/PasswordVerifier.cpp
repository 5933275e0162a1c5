#include "app/PasswordVerifier.h"

#include <charconv>
#include <optional>
#include <vector>

#include "platform/Crypto.h"
#include "platform/Text.h"

namespace app {
namespace {

constexpr std::string_view kScheme = "$pbkdf2-sha256$";
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
static_assert(kPasswordIterations <= kMaxPasswordIterations);

struct Verifier {
  std::uint32_t iterations;
  std::string salt;
  std::string hash;
};

std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t end = text.find('$');
    fields.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return fields;
    text.remove_prefix(end + 1);
  }
}

// Decimal digits as the program writes them: no sign, no leading zero.
std::optional<std::uint32_t> ParseIterations(std::string_view digits) {
  if (digits.empty() || digits.front() == '0') return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value > kMaxPasswordIterations) return std::nullopt;
  return value;
}

std::optional<Verifier> ParseVerifier(std::string_view stored) {
  const std::vector<std::string_view> fields = Fields(stored.substr(kScheme.size()));
  if (fields.size() != 3) return std::nullopt;
  const auto iterations = ParseIterations(fields[0]);
  auto salt = text::DecodeBase64(fields[1]);
  auto hash = text::DecodeBase64(fields[2]);
  if (!iterations || !salt || salt->empty() || !hash || hash->size() != kHashBytes) {
    return std::nullopt;
  }
  return Verifier{*iterations, std::move(*salt), std::move(*hash)};
}

}  // namespace

std::string MakePasswordVerifier(std::string_view password, std::uint32_t iterations) {
  const std::string salt = platform::RandomBytes(kSaltBytes);
  const std::string hash = platform::Pbkdf2HmacSha256(password, salt, iterations, kHashBytes);
  return std::string(kScheme) + std::to_string(iterations) + "$" + text::EncodeBase64(salt) + "$" +
         text::EncodeBase64(hash);
}

bool IsPasswordVerifier(std::string_view stored) { return stored.starts_with(kScheme); }

bool PasswordMatches(std::string_view password, std::string_view stored) {
  if (!IsPasswordVerifier(stored)) return platform::ConstantTimeEqual(password, stored);
  const std::optional<Verifier> verifier = ParseVerifier(stored);
  if (!verifier) return false;
  const std::string hash =
      platform::Pbkdf2HmacSha256(password, verifier->salt, verifier->iterations, kHashBytes);
  return platform::ConstantTimeEqual(hash, verifier->hash);
}

}  // namespace app
