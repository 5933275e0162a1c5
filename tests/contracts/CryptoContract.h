#pragma once
// The crypto primitives (BCrypt on Windows, OpenSSL and getrandom on Linux)
// against the same published vectors in both builds.
#include <gtest/gtest.h>

#include <set>

#include "platform/Crypto.h"
#include "platform/Exception.h"
#include "tests/contracts/Pbkdf2Vectors.h"

namespace crypto_contract {

TEST(Crypto, Pbkdf2HmacSha256MatchesThePublishedVectors) {
  for (const auto& vector : testvectors::kPbkdf2HmacSha256) {
    const std::string key = platform::Pbkdf2HmacSha256(vector.password, vector.salt,
                                                       vector.iterations, vector.keyHex.size() / 2);
    EXPECT_EQ(testvectors::Hex(key), vector.keyHex)
        << "password \"" << vector.password << "\", " << vector.iterations << " iterations";
  }
}

TEST(Crypto, Pbkdf2RefusesZeroIterationsAndEmptyOutput) {
  EXPECT_THROW(platform::Pbkdf2HmacSha256("password", "salt", 0, 32), platform::Exception);
  EXPECT_THROW(platform::Pbkdf2HmacSha256("password", "salt", 1, 0), platform::Exception);
}

TEST(Crypto, RandomBytesHaveTheLengthAskedAndDifferEachTime) {
  EXPECT_TRUE(platform::RandomBytes(0).empty());
  std::set<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    const std::string bytes = platform::RandomBytes(16);
    ASSERT_EQ(bytes.size(), 16u);
    seen.insert(bytes);
  }
  EXPECT_EQ(seen.size(), 8u);  // a repeat of 128 random bits means no randomness
  EXPECT_EQ(platform::RandomBytes(100000).size(), 100000u);
}

TEST(Crypto, ConstantTimeEqualComparesEveryByte) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {""sv, ""sv, true},          {"abc"sv, "abc"sv, true},
      {"a\0c"sv, "a\0c"sv, true},  {"abc"sv, "abd"sv, false},  // last byte
      {"abc"sv, "xbc"sv, false},                               // first byte
      {"a\0c"sv, "a\0d"sv, false},                             // after a NUL
      {"abc"sv, "ab"sv, false},    {""sv, "a"sv, false},
      {"\x80"sv, "\x00"sv, false},  // the high bit alone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ConstantTimeEqual(c.a, c.b), c.equal)
        << testvectors::Hex(c.a) << " vs " << testvectors::Hex(c.b);
  }
}

}  // namespace crypto_contract
