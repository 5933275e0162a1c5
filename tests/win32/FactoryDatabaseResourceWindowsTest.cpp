// The factory database as the program carries it: the resource ORIGINAL_DB of
// type INIDB in the real Lumbrel.exe, read as the installer reads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "TestSupport.h"
#include "platform/Text.h"

namespace {

// Lumbrel.exe mapped as data: its resources can be read, none of its code runs.
class ProgramImage {
 public:
  explicit ProgramImage(const std::wstring& path)
      : module_(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
  ~ProgramImage() {
    if (module_) FreeLibrary(module_);
  }
  ProgramImage(const ProgramImage&) = delete;
  ProgramImage& operator=(const ProgramImage&) = delete;

  HMODULE Module() const { return module_; }

 private:
  HMODULE module_;
};

// The build puts the UTF-8 source of the database beside the tests.
std::string ReadSource() {
  const std::wstring path = testsupport::ExecutableFolder() + L"FactoryDatabase.utf8.ini";
  std::string bytes;
  if (FILE* file = _wfopen(path.c_str(), L"rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
  }
  return bytes;
}

TEST(FactoryDatabaseResource, IsWindows1251WithCrLfAndDecodesToItsSource) {
  const ProgramImage image(testsupport::ExecutableFolder() + L"Lumbrel.exe");
  ASSERT_NE(image.Module(), nullptr) << "error " << GetLastError();
  HRSRC found = FindResourceW(image.Module(), L"ORIGINAL_DB", L"INIDB");
  ASSERT_NE(found, nullptr) << "no resource ORIGINAL_DB of type INIDB";
  const DWORD size = SizeofResource(image.Module(), found);
  HGLOBAL loaded = LoadResource(image.Module(), found);
  ASSERT_NE(loaded, nullptr);
  const char* data = static_cast<const char*>(LockResource(loaded));
  ASSERT_NE(data, nullptr);
  const std::string bytes(data, size);

  EXPECT_EQ(bytes.find('\0'), std::string::npos) << "NUL in the resource";
  ASSERT_TRUE(bytes.ends_with("\r\n"));
  std::string lf;  // the resource with every CR LF turned into LF
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at byte " << i;
      continue;
    }
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at byte " << i;
    }
    lf += bytes[i];
  }

  const std::string source = ReadSource();
  ASSERT_GT(source.size(), 1000u) << "FactoryDatabase.utf8.ini missing beside the tests";
  // Decoding as Windows-1251 gives the source back only if the resource is
  // Windows-1251: UTF-8 bytes would decode to other letters.
  EXPECT_TRUE(text::FromCp1251(lf) == source) << "the resource differs from FactoryDatabase.ini";
  EXPECT_NE(bytes.find("\r\nTitle=\xCF\xF0\xEE\xE2\xEE\xE4\xED\xE8\xEA\r\n"), std::string::npos)
      << "the title \"Проводник\" in Windows-1251";
  RecordProperty("ResourceBytes", static_cast<int>(size));
}

}  // namespace
