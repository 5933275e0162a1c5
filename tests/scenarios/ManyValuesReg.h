#pragma once
// A .reg text of 100 keys of 100 values each, in every form a large export
// holds: quoted texts with escapes, numbers, hex data over two lines, removals.
#include <string>

namespace testsupport {

inline std::string ManyValuesRegText() {
  std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
  for (int key = 0; key < 100; ++key) {
    text += "[HKEY_CURRENT_USER\\Software\\Lumbrel\\Many\\" + std::to_string(key) + "]\r\n";
    for (int value = 0; value < 100; ++value) {
      const std::string name = "\"Значение " + std::to_string(value) + "\"=";
      switch (value % 4) {
        case 0:
          text += name + "\"текст " + std::to_string(value) + " с \\\"кавычками\\\"\"\r\n";
          break;
        case 1:
          text += name + "dword:0000abcd\r\n";
          break;
        case 2:
          text += name +
                  "hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\\\r\n"
                  "  15,16,17,18,19,1a,1b,1c,1d,1e,1f\r\n";
          break;
        default:
          text += name + "-\r\n";
      }
    }
  }
  return text;
}

}  // namespace testsupport
