#include "platform/Crypto.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <climits>

#include "platform/Exception.h"

namespace platform {

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  for (size_t filled = 0; filled < count;) {
    const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw Exception("getrandom failed with errno " + std::to_string(errno));
    }
    filled += static_cast<size_t>(got);
  }
  return bytes;
}

std::string Pbkdf2HmacSha256(std::string_view password, std::string_view salt,
                             std::uint32_t iterations, size_t length) {
  if (iterations == 0 || length == 0) {
    throw Exception("PBKDF2 needs at least one iteration and one byte of output");
  }
  if (password.size() > INT_MAX || salt.size() > INT_MAX || iterations > INT_MAX ||
      length > INT_MAX) {
    throw Exception("PBKDF2 input too large");
  }
  std::string key(length, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                        static_cast<int>(length),
                        reinterpret_cast<unsigned char*>(key.data())) != 1) {
    throw Exception("PKCS5_PBKDF2_HMAC failed");
  }
  return key;
}

}  // namespace platform
