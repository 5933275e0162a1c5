// Resource bytes of the running executable and of Lumbrel.exe beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "TestSupport.h"
#include "app/AppInfo.h"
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

// A string value of the version information: UTF-16 after its key, on the
// next 32-bit boundary of the block.
std::wstring VersionString(const std::string& info, std::wstring_view key) {
  const std::string wideKey(reinterpret_cast<const char*>(key.data()), key.size() * 2);
  size_t at = info.find(wideKey + std::string(2, '\0'));
  if (at == std::string::npos) return L"no " + std::wstring(key);
  at = (at + wideKey.size() + 2 + 3) & ~size_t{3};
  std::wstring value;
  for (wchar_t c; at + 1 < info.size() && (c = static_cast<unsigned char>(info[at]) |
                                               static_cast<unsigned char>(info[at + 1]) << 8);
       at += 2) {
    value += c;
  }
  return value;
}

// Windows compares the version as numbers, the user reads it as written:
// "3.06" is 3.6.0.0 to Windows.
TEST(Resources, LumbrelExesVersionInformationAndManifestCarryTheProgramsVersion) {
  const std::string typed = LUMBREL_VERSION;
  const size_t dot = typed.find('.');
  ASSERT_NE(dot, std::string::npos) << typed;
  const int major = std::stoi(typed.substr(0, dot));
  const int minor = std::stoi(typed.substr(dot + 1));
  const std::string title = app::kApplicationTitle;

  const std::string info = platform::ResourceBytesOf(ProgramPath(), "#16", "#1");
  const DWORD signature = 0xFEEF04BD;
  const size_t at = info.find(std::string(reinterpret_cast<const char*>(&signature), 4));
  ASSERT_NE(at, std::string::npos);
  VS_FIXEDFILEINFO fixed;
  ASSERT_LE(at + sizeof fixed, info.size());
  std::memcpy(&fixed, info.data() + at, sizeof fixed);
  EXPECT_EQ(fixed.dwFileVersionMS, MAKELONG(minor, major));
  EXPECT_EQ(fixed.dwFileVersionLS, 0u);
  EXPECT_EQ(fixed.dwProductVersionMS, MAKELONG(minor, major));
  EXPECT_EQ(fixed.dwProductVersionLS, 0u);
  EXPECT_EQ(VersionString(info, L"FileVersion"), text::Widen(typed));
  EXPECT_EQ(VersionString(info, L"ProductVersion"), text::Widen(typed));
  EXPECT_EQ(VersionString(info, L"ProductName"), text::Widen(title));

  const std::string manifest = platform::ResourceBytesOf(ProgramPath(), "#24", "#1");
  const std::string identity = R"(name="Dravex.Lumbrel" version=")" + std::to_string(major) + "." +
                               std::to_string(minor) + R"(.0.0")";
  EXPECT_NE(manifest.find(identity), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("<description>" + title + "</description>"), std::string::npos);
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
