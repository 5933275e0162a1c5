// BCrypt's random bytes and PBKDF2 against the same published vectors as the
// native build.
#include <gtest/gtest.h>

#include <set>

#include "platform/Crypto.h"
#include "platform/Exception.h"
#include "tests/shared/Pbkdf2Vectors.h"

namespace {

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
  EXPECT_EQ(seen.size(), 8u);
}

}  // namespace
