#pragma once
// Base64 as both builds give it: the standard alphabet, '=' padding, and
// decoding that takes nothing else.
#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"

namespace base64_contract {

TEST(Base64, EncodesTheStandardFormAndDecodesItBack) {
  const struct {
    std::string bytes;
    const char* encoded;
  } cases[] = {
      {"", ""},
      {"M", "TQ=="},
      {"Ma", "TWE="},
      {"Man", "TWFu"},
      {"Many", "TWFueQ=="},
      {"Many ", "TWFueSA="},
      {std::string("\0\xFF\xFE", 3), "AP/+"},
      {std::string("\xFB\xEF\xBE", 3), "++++"},
      {"\xD0\xA0\xD1\x83\xD1\x81", "0KDRg9GB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::EncodeBase64(c.bytes), c.encoded) << c.encoded;
    EXPECT_EQ(text::DecodeBase64(c.encoded), c.bytes) << c.encoded;
  }

  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  // Every tail length over every byte value.
  for (size_t length = everyByte.size() - 2; length <= everyByte.size(); ++length) {
    const std::string bytes = everyByte.substr(0, length);
    const std::string encoded = text::EncodeBase64(bytes);
    EXPECT_EQ(encoded.size(), (length + 2) / 3 * 4);
    EXPECT_EQ(text::DecodeBase64(encoded), bytes) << length;
  }
}

TEST(Base64, RefusesAnythingButTheStandardForm) {
  const char* refused[] = {
      "T",         // not whole groups
      "TQ=",       // padding cut short
      "TWFueQ",    // padding left off
      "TWF*",      // outside the alphabet
      "TW-u",      // the URL alphabet
      "TW_u",      //
      "TWFu\r\n",  // line breaks
      " TWFu",     // blanks
      "T===",      // too much padding
      "====",      //
      "TQ==TWFu",  // padding inside
      "TW=u",      // a digit after padding
      "TR==",      // bits beyond the last byte
      "TWF=",      //
  };
  for (const char* encoded : refused) {
    EXPECT_FALSE(text::DecodeBase64(encoded).has_value()) << encoded;
  }
  EXPECT_FALSE(text::DecodeBase64(std::string("TW\0u", 4)).has_value());
}

}  // namespace base64_contract
