// The start-up password's verifier in both builds (BCrypt under Wine, OpenSSL
// natively): its stored form, what it accepts, and the clear texts of earlier
// versions.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "app/PasswordVerifier.h"
#include "platform/Crypto.h"
#include "platform/Text.h"

namespace {

using app::MakePasswordVerifier;
using app::PasswordMatches;

// The verifier's four fields after its leading '$'.
std::vector<std::string> Fields(const std::string& verifier) {
  std::vector<std::string> fields;
  size_t start = 1;
  for (;;) {
    const size_t end = verifier.find('$', start);
    fields.push_back(verifier.substr(start, end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

TEST(PasswordVerifier, ASaveKeepsASaltedPbkdf2OfTheUtf8BytesAtSixHundredThousandIterations) {
  const std::string password = "Пароль";
  const std::string verifier = MakePasswordVerifier(password);

  const std::vector<std::string> fields = Fields(verifier);
  ASSERT_EQ(fields.size(), 4u) << verifier;
  EXPECT_EQ(fields[0], "pbkdf2-sha256");
  EXPECT_EQ(fields[1], "600000");
  const auto salt = text::DecodeBase64(fields[2]);
  const auto hash = text::DecodeBase64(fields[3]);
  ASSERT_TRUE(salt && hash) << verifier;
  EXPECT_EQ(salt->size(), 16u);
  EXPECT_EQ(*hash, platform::Pbkdf2HmacSha256("\xD0\x9F\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C",
                                              *salt, 600000, 32));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(PasswordMatches(password, verifier));
  const auto took = std::chrono::steady_clock::now() - started;
  std::cout << "[ figures  ] one check against 600000 iterations: "
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";

  const std::string again = MakePasswordVerifier(password, 1000);
  EXPECT_NE(Fields(again)[2], fields[2]) << "every verifier has a salt of its own";
  EXPECT_TRUE(PasswordMatches(password, again));
}

TEST(PasswordVerifier, TheCountComesFromTheStoredText) {
  const std::string salt = "0123456789abcdef";
  const std::string hash = text::EncodeBase64(platform::Pbkdf2HmacSha256("x", salt, 3, 32));
  const auto stored = [&](const char* count) {
    return std::string("$pbkdf2-sha256$")
        .append(count)
        .append("$")
        .append(text::EncodeBase64(salt))
        .append("$")
        .append(hash);
  };
  EXPECT_TRUE(PasswordMatches("x", stored("3")));
  EXPECT_FALSE(PasswordMatches("x", stored("4")));
}

TEST(PasswordVerifier, ComparesExactlyWhetherStoredAsVerifierOrInTheClear) {
  struct Case {
    std::string stored;
    std::string typed;
    bool matches;
  };
  const std::string secret = MakePasswordVerifier("Секрет", 1000);
  const std::string empty = MakePasswordVerifier("", 1000);
  const Case cases[] = {
      {secret, "Секрет", true},
      {secret, "секрет", false},
      {secret, "СЕКРЕТ", false},
      {secret, "Секрет ", false},
      {secret, "", false},
      {secret, secret, false},
      {empty, "", true},
      {empty, " ", false},
      {"Secret", "Secret", true},
      {"Secret", "secret", false},
      {"Secret", "Secre", false},
      {"Secret", "Secret\t", false},
      {"", "", true},
      {"", " ", false},
      {"пароль", "пароль", true},
      {"pbkdf2-sha256$", "pbkdf2-sha256$", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PasswordMatches(c.typed, c.stored), c.matches)
        << "stored \"" << c.stored << "\", typed \"" << c.typed << "\"";
  }
}

TEST(PasswordVerifier, AValueInTheVerifiersFormThatDoesNotParseRefusesEveryPassword) {
  const std::string good = MakePasswordVerifier("Секрет", 1000);
  const std::vector<std::string> fields = Fields(good);
  const std::string& salt = fields[2];
  const std::string& hash = fields[3];
  const auto verifier = [](const std::string& count, const std::string& s, const std::string& h) {
    return std::string("$pbkdf2-sha256$").append(count).append("$").append(s).append("$").append(h);
  };
  const std::string shortHash = text::EncodeBase64(text::DecodeBase64(hash)->substr(0, 31));
  const std::string malformed[] = {
      "$pbkdf2-sha256$",
      "$pbkdf2-sha256$1000",
      std::string("$pbkdf2-sha256$1000$").append(salt),
      verifier("0", salt, hash),
      verifier("01000", salt, hash),
      verifier("+1000", salt, hash),
      verifier("-1000", salt, hash),
      verifier(" 1000", salt, hash),
      verifier("1000x", salt, hash),
      verifier("4294968296", salt, hash),
      verifier("2147483648", salt, hash),
      verifier("", salt, hash),
      verifier("1000", "", hash),
      verifier("1000", salt, ""),
      verifier("1000", salt.substr(1), hash),
      verifier("1000", salt, hash + "\n"),
      verifier("1000", salt, shortHash),
      verifier("1000", salt, hash) + "$",
      verifier("1000", salt, hash) + "$extra",
  };
  ASSERT_TRUE(PasswordMatches("Секрет", verifier("1000", salt, hash)));
  for (const std::string& stored : malformed) {
    for (const std::string& typed : {std::string("Секрет"), std::string(), stored}) {
      EXPECT_FALSE(PasswordMatches(typed, stored))
          << "stored \"" << stored << "\", typed \"" << typed << "\"";
    }
  }
}

TEST(PasswordVerifier, ACountAboveTenMillionIsRefusedAtOnceForEveryPassword) {
  const std::string salt = "0123456789abcdef";
  const std::string hash = text::EncodeBase64(platform::Pbkdf2HmacSha256("x", salt, 1000, 32));
  const auto stored = [&](std::uint32_t count) {
    return "$pbkdf2-sha256$" + std::to_string(count) + "$" + text::EncodeBase64(salt) + "$" + hash;
  };
  ASSERT_TRUE(PasswordMatches("x", stored(1000)));
  for (const std::uint32_t count : {app::kMaxPasswordIterations + 1, 1000000000u, 2147483647u}) {
    const auto started = std::chrono::steady_clock::now();
    for (const char* typed : {"x", "", "y"}) {
      EXPECT_FALSE(PasswordMatches(typed, stored(count))) << count << ", typed \"" << typed << "\"";
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << count;
  }
}

}  // namespace
