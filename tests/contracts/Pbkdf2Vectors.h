#pragma once
// Published PBKDF2-HMAC-SHA-256 results, checked by the native and the Win32
// tests alike: RFC 7914 section 11, and the widely cited "password"/"salt" set
// whose NUL case shows that lengths, not C strings, reach the system.
#include <cstdint>
#include <string>
#include <string_view>

namespace testvectors {

struct Pbkdf2Vector {
  std::string_view password;
  std::string_view salt;
  std::uint32_t iterations;
  std::string_view keyHex;
};

using namespace std::string_view_literals;

inline constexpr Pbkdf2Vector kPbkdf2HmacSha256[] = {
    {"password"sv, "salt"sv, 1,
     "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"sv},
    {"password"sv, "salt"sv, 2,
     "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"sv},
    {"password"sv, "salt"sv, 4096,
     "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"sv},
    {"passwordPASSWORDpassword"sv, "saltSALTsaltSALTsaltSALTsaltSALTsalt"sv, 4096,
     "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"sv},
    {"pass\0word"sv, "sa\0lt"sv, 4096, "89b69d0516f829893c696226650a8687"sv},
    {"passwd"sv, "salt"sv, 1,
     "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
     "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"sv},
    {"Password"sv, "NaCl"sv, 80000,
     "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
     "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"sv},
};

inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

}  // namespace testvectors
