#include <gtest/gtest.h>

#include "platform/Paths.h"

namespace {

TEST(Paths, FileNamesCompareWithoutLetterCaseLatinAndCyrillic) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  for (const Case& c :
       {Case{"/p/ini/Lumbrel.ini", "/p/INI/lumbrel.INI", true},
        Case{"/p/ini/Ёлка-Їжак.ini", "/p/ini/ёЛКА-їЖАК.ini", true},
        Case{"/p/ini/Ґанок.ini", "/p/ini/ґанок.ini", true},
        Case{"/p/ini/a.ini", "/p/ini/a.ini ", false}, Case{"/p/ini/е.ini", "/p/ini/ё.ini", false},
        Case{"/p/ini/e.ini", "/p/ini/е.ini", false}}) {  // Latin e, Cyrillic е
    EXPECT_EQ(platform::SameFileName(c.a, c.b), c.same) << c.a << " | " << c.b;
  }
}

TEST(Paths, TheFolderOfAPathKeepsItsDelimiter) {
  EXPECT_EQ(platform::ExtractFilePath("/p/ini/Lumbrel.ini"), "/p/ini/");
  EXPECT_EQ(platform::ExtractFilePath("Lumbrel.ini"), "");
  EXPECT_EQ(platform::ExtractFilePath("/p/ini/"), "/p/ini/");
}

}  // namespace
