// Resource bytes of the running executable and of Lumbrel.exe beside it.
#include <gtest/gtest.h>

#include <cstdio>

#include "TestSupport.h"
#include "platform/Exception.h"
#include "platform/Resources.h"
#include "platform/Text.h"

namespace {

std::string ProgramPath() { return text::Narrow(testsupport::ExecutableFolder() + L"Lumbrel.exe"); }

// The message of the platform::Exception that `read` raises, or "no exception".
template <typename Read>
std::string ErrorOf(Read read) {
  try {
    read();
  } catch (const platform::Exception& error) {
    return error.Message();
  }
  return "no exception";
}

TEST(Resources, TheRunningExecutablesOwnResourceComesByteForByte) {
  EXPECT_EQ(platform::ResourceBytes("TESTDATA", "LUMBREL_SAMPLE"), std::string("AB\0\xFF\r\n", 6));
}

TEST(Resources, TheFactoryDatabaseOfLumbrelExeIsItsSourceInWindows1251) {
  const std::string bytes = platform::ResourceBytesOf(ProgramPath(), "INIDB", "ORIGINAL_DB");
  std::string source;
  if (FILE* file =
          _wfopen((testsupport::ExecutableFolder() + L"FactoryDatabase.utf8.ini").c_str(), L"rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) source.append(buffer, n);
    std::fclose(file);
  }
  ASSERT_GT(source.size(), 1000u);
  std::string crlf;
  for (const char c : source) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(bytes == text::ToCp1251(crlf)) << bytes.size() << " bytes";
}

TEST(Resources, AMissingResourceOrFileIsAnErrorNamingWhatWasSought) {
  const std::string ownMissing =
      ErrorOf([] { (void)platform::ResourceBytes("INIDB", "ORIGINAL_DB"); });
  EXPECT_NE(ownMissing.find("Resource ORIGINAL_DB of type INIDB not found in "), std::string::npos)
      << ownMissing;
  EXPECT_NE(ownMissing.find("LumbrelWin32Tests.exe"), std::string::npos) << ownMissing;

  const std::string otherMissing =
      ErrorOf([] { (void)platform::ResourceBytesOf(ProgramPath(), "INIDB", "NO_SUCH_DB"); });
  EXPECT_EQ(otherMissing, "Resource NO_SUCH_DB of type INIDB not found in " + ProgramPath());

  const std::string noFile = ErrorOf(
      [] { (void)platform::ResourceBytesOf("C:\\no such folder\\x.exe", "INIDB", "ORIGINAL_DB"); });
  EXPECT_TRUE(noFile.starts_with("Cannot read the resources of C:\\no such folder\\x.exe"))
      << noFile;
}

}  // namespace
