// How %NAME% in a text is expanded from the process's environment, on
// Windows by the system itself and on Linux by the program's own reading.
#include <gtest/gtest.h>

#include <string>

#include "ScopedVariable.h"
#include "platform/Process.h"

namespace {

using testsupport::ScopedVariable;

TEST(EnvironmentText, NamesSetAreReplacedAndTheRestStaysAsWritten) {
  const ScopedVariable folder("LUMBREL_TEST_FOLDER", "C:\\Программы\\App");
  const ScopedVariable switches("LUMBREL_TEST_SWITCHES", "/S /x");
  struct Case {
    const char* text;
    const char* expanded;
  };
  const Case cases[] = {
      {"\"%LUMBREL_TEST_FOLDER%\\unins000.exe\" %LUMBREL_TEST_SWITCHES%",
       "\"C:\\Программы\\App\\unins000.exe\" /S /x"},
      {"%LUMBREL_TEST_FOLDER%%LUMBREL_TEST_FOLDER%", "C:\\Программы\\AppC:\\Программы\\App"},
      {"no names", "no names"},
      {"", ""},
      {"%LUMBREL_TEST_NOT_SET%\\a.exe", "%LUMBREL_TEST_NOT_SET%\\a.exe"},
      {"100% done", "100% done"},
      {"%%", "%%"},
      {"50% of %LUMBREL_TEST_SWITCHES%", "50% of %LUMBREL_TEST_SWITCHES%"},
      {"%LUMBREL_TEST_NOT_SET%%LUMBREL_TEST_SWITCHES%", "%LUMBREL_TEST_NOT_SET%/S /x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ExpandEnvironmentText(c.text), c.expanded) << c.text;
  }
}

}  // namespace
