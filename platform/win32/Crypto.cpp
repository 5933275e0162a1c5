#include <windows.h>

#include "platform/Crypto.h"
// bcrypt.h needs the types of windows.h.
#include <bcrypt.h>

#include <cstdio>

#include "platform/Exception.h"
#include "platform/Library.h"
#include "platform/Text.h"

namespace platform {
namespace {

[[noreturn]] void Fail(const char* call, NTSTATUS status) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
  throw Exception(std::string(call) + " failed with status " + code);
}

// bcrypt.dll is no known DLL on Windows 7: imported, it would be looked for
// beside the program before the safe search order is set. So it is loaded
// from the system folder by its full path, once, for the life of the process.
struct Bcrypt {
  decltype(&BCryptOpenAlgorithmProvider) OpenAlgorithmProvider = nullptr;
  decltype(&BCryptCloseAlgorithmProvider) CloseAlgorithmProvider = nullptr;
  decltype(&BCryptGenRandom) GenRandom = nullptr;
  decltype(&BCryptDeriveKeyPBKDF2) DeriveKeyPBKDF2 = nullptr;
};

const Bcrypt& System() {
  static const Library library = [] {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return Library();
    return Library::Load(text::Narrow(std::wstring(folder, length) + L"\\bcrypt.dll"));
  }();
  static const Bcrypt functions{
      library.ExportAs<decltype(&BCryptOpenAlgorithmProvider)>("BCryptOpenAlgorithmProvider"),
      library.ExportAs<decltype(&BCryptCloseAlgorithmProvider)>("BCryptCloseAlgorithmProvider"),
      library.ExportAs<decltype(&BCryptGenRandom)>("BCryptGenRandom"),
      library.ExportAs<decltype(&BCryptDeriveKeyPBKDF2)>("BCryptDeriveKeyPBKDF2"),
  };
  if (!functions.OpenAlgorithmProvider || !functions.CloseAlgorithmProvider ||
      !functions.GenRandom || !functions.DeriveKeyPBKDF2) {
    throw Exception("The system's bcrypt.dll cannot be loaded");
  }
  return functions;
}

class HmacSha256Provider {
 public:
  HmacSha256Provider() {
    const NTSTATUS status = System().OpenAlgorithmProvider(&handle_, BCRYPT_SHA256_ALGORITHM,
                                                           nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    if (!BCRYPT_SUCCESS(status)) Fail("BCryptOpenAlgorithmProvider", status);
  }
  ~HmacSha256Provider() { System().CloseAlgorithmProvider(handle_, 0); }
  HmacSha256Provider(const HmacSha256Provider&) = delete;
  HmacSha256Provider& operator=(const HmacSha256Provider&) = delete;

  BCRYPT_ALG_HANDLE Handle() const { return handle_; }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// The API takes non-const buffers that it only reads.
PUCHAR Bytes(std::string_view s) { return reinterpret_cast<PUCHAR>(const_cast<char*>(s.data())); }

}  // namespace

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  if (count == 0) return bytes;
  const NTSTATUS status =
      System().GenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()), static_cast<ULONG>(count),
                         BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (!BCRYPT_SUCCESS(status)) Fail("BCryptGenRandom", status);
  return bytes;
}

std::string Pbkdf2HmacSha256(std::string_view password, std::string_view salt,
                             std::uint32_t iterations, size_t length) {
  if (iterations == 0 || length == 0) {
    throw Exception("PBKDF2 needs at least one iteration and one byte of output");
  }
  const HmacSha256Provider provider;
  std::string key(length, '\0');
  const NTSTATUS status = System().DeriveKeyPBKDF2(
      provider.Handle(), Bytes(password), static_cast<ULONG>(password.size()), Bytes(salt),
      static_cast<ULONG>(salt.size()), iterations, reinterpret_cast<PUCHAR>(key.data()),
      static_cast<ULONG>(length), 0);
  if (!BCRYPT_SUCCESS(status)) Fail("BCryptDeriveKeyPBKDF2", status);
  return key;
}

}  // namespace platform
