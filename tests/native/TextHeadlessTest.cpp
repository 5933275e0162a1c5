#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>

#include "platform/Text.h"

namespace {

TEST(Cp1251, EveryByteDecodesToItsOwnCodePointAndBack) {
  std::set<std::string> decoded;
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = text::FromCp1251(byte);
    EXPECT_EQ(text::ToCp1251(utf8), byte) << "byte " << b;
    decoded.insert(utf8);
  }
  EXPECT_EQ(decoded.size(), 256u);
}

TEST(Cp1251, KnownLetters) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0xC0, "А"}, {0xFF, "я"},        {0xA8, "Ё"}, {0xB8, "ё"},        {0xB9, "№"},
      {0x88, "€"}, {0x98, "\xC2\x98"}, {0x97, "—"}, {0xA0, "\xC2\xA0"}, {0x41, "A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::FromCp1251(std::string(1, static_cast<char>(c.byte))), c.utf8)
        << "byte " << int(c.byte);
  }
}

TEST(Cp1251, CodePointOutsideTheCodePageBecomesQuestionMark) {
  EXPECT_EQ(text::ToCp1251("a\xE2\x86\x92"
                           "b"),
            "a?b");                        // U+2192 RIGHTWARDS ARROW
  EXPECT_EQ(text::ToCp1251("\xFF"), "?");  // not UTF-8 at all
}

TEST(Cp1251, NamesEachCharacterItCannotHoldOnce) {
  struct Case {
    const char* text;
    const char* outside;
  };
  const Case cases[] = {
      {"", ""},
      {"Меню \"Пуск\" ёЁ №", ""},
      {"Цена 5 € — «да»", ""},  // all in the code page
      {"\xC2\x98", ""},         // the unassigned byte, which the codec keeps
      {"日本", "日本"},
      {"a😀b😀", "😀"},
      {"Kő és ő", "őé"},
      {"日-ő-日-😀-ő", "日ő😀"},
      {"bad \xFF byte", "\xEF\xBF\xBD"},  // not UTF-8: named by U+FFFD
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::CharactersOutsideCp1251(c.text), c.outside) << c.text;
    const bool survives = text::FromCp1251(text::ToCp1251(c.text)) == c.text;
    EXPECT_EQ(survives, std::string(c.outside).empty()) << c.text;
  }
}

TEST(Utf16, RoundTripsCyrillicAndAstralText) {
  const std::string samples[] = {"", "Lumbrel 3.06", "Меню \"Пуск\"", "😀 и 𝄞"};
  for (const std::string& s : samples) {
    EXPECT_EQ(text::Narrow(text::Widen(s)), s);
  }
  EXPECT_EQ(text::Widen("Я"), std::wstring(1, wchar_t(0x042F)));
  EXPECT_EQ(text::Widen("😀").size(), 2u);
}

TEST(Utf16, MalformedInputBecomesReplacementCharacter) {
  EXPECT_EQ(text::Widen("a\xC0z"), (std::wstring{L'a', wchar_t(0xFFFD), L'z'}));
  EXPECT_EQ(text::Widen("\xE2\x82"), std::wstring(2, wchar_t(0xFFFD)));
  EXPECT_EQ(text::Narrow(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Utf8, CodePointsOfWholeAndCutSequences) {
  EXPECT_EQ(text::CodePoints("Ёж 😀"), U"Ёж 😀");
  // A sequence cut short costs its lead byte only; what follows still counts.
  EXPECT_EQ(text::CodePoints("a\xD0"), (std::u32string{U'a', 0xFFFD}));
  EXPECT_EQ(text::CodePoints("\xE2\x82z"), (std::u32string{0xFFFD, 0xFFFD, U'z'}));
}

struct DecimalCase {
  const char* text;
  bool decimal;
  std::optional<std::int64_t> number;  // without limits
  std::optional<std::int64_t> in32;    // within the 32-bit range
};

// What a field of numbers makes of what was typed: the frames tell "not a
// number" from "out of range" by these two.
TEST(DecimalText, DigitsAfterOneSignAreANumberWithinTheRangeAsked) {
  const std::int64_t least = INT32_MIN, most = INT32_MAX;
  const DecimalCase cases[] = {
      {"576", true, 576, 576},
      {"+1500", true, 1500, 1500},
      {"-2147483648", true, -2147483648LL, -2147483648LL},
      {"2147483648", true, 2147483648LL, std::nullopt},
      {"-2147483649", true, -2147483649LL, std::nullopt},
      {"99999999999999999999", true, std::nullopt, std::nullopt},
      {"007", true, 7, 7},
      {"", false, std::nullopt, std::nullopt},
      {"+", false, std::nullopt, std::nullopt},
      {"+-5", false, std::nullopt, std::nullopt},
      {"--5", false, std::nullopt, std::nullopt},
      {" 5", false, std::nullopt, std::nullopt},
      {"5 ", false, std::nullopt, std::nullopt},
      {"1e3", false, std::nullopt, std::nullopt},
      {"０", false, std::nullopt, std::nullopt},
  };
  for (const DecimalCase& c : cases) {
    EXPECT_EQ(text::IsDecimalText(c.text), c.decimal) << c.text;
    EXPECT_EQ(text::DecimalNumber(c.text), c.number) << c.text;
    EXPECT_EQ(text::DecimalNumber(c.text, least, most), c.in32) << c.text;
  }
}

TEST(AsciiCase, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(text::UpperAscii("Main-ini_ё"), "MAIN-INI_ё");
  EXPECT_EQ(text::LowerAscii("CheckBoxDLL_Ё"), "checkboxdll_Ё");
  EXPECT_TRUE(text::SameTextAscii("External", "EXTERNAL"));
  EXPECT_FALSE(text::SameTextAscii("Меню", "МЕНЮ"));
  EXPECT_FALSE(text::SameTextAscii("abc", "abcd"));
}

}  // namespace
