#include <gtest/gtest.h>

#include <string>

#include "ui/MessageText.h"

namespace {

// One unit a character, as a monospaced face would measure.
int Characters(std::string_view text) {
  int count = 0;
  for (char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

TEST(MessageText, RunsWiderThanTheLimitBreakAfterDelimitersOrElseBetweenCharacters) {
  struct Case {
    std::string text, broken;
  };
  const Case cases[] = {
      // What fits stays, blanks and line ends included.
      {"Раздел HKCU\\Soft не найден", "Раздел HKCU\\Soft не найден"},
      {"a\nb  c\r\n", "a\nb  c\r\n"},
      {"", ""},
      // After the delimiter where the line is full; '/' counts too.
      {"Ключ HKLM\\Software\\Dravex\\Lumbrel\\Окна: нет",
       "Ключ HKLM\\\nSoftware\\\nDravex\\\nLumbrel\\\nОкна: нет"},
      {"C:/Program Files/Очень/Длинный/путь", "C:/Program Files/Очень/\nДлинный/путь"},
      // A piece wider than the limit alone goes between characters, whole
      // Cyrillic letters each.
      {"HKCU\\АБВГДЕЁЖЗИЙКЛМНОП\\x", "HKCU\\\nАБВГДЕЁЖЗИЙК\nЛМНОП\\x"},
      {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "АБВГДЕЁЖЗИЙК\nЛМНОПРСТУФХЦ\nЧШЩЪЫЬЭЮЯ"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text);
    const std::string broken = ui::BreakLongRuns(row.text, 12, Characters);
    EXPECT_EQ(broken, row.broken);
    // No line longer than the limit came of a run that was broken.
    std::size_t start = 0;
    while (start <= broken.size()) {
      std::size_t end = broken.find('\n', start);
      if (end == std::string::npos) end = broken.size();
      const std::string line = broken.substr(start, end - start);
      if (line.find(' ') == std::string::npos) {
        EXPECT_LE(Characters(line), 12) << line;
      }
      start = end + 1;
    }
  }
}

}  // namespace
