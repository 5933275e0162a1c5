// Plug-in naming and the library handle, with a shared object standing in for
// a DLL.
#include <gtest/gtest.h>

#include "platform/Library.h"

namespace {

TEST(Library, OnlyPlainFileNamesNameAPlugIn) {
  struct Case {
    const char* name;
    bool plain;
  };
  const Case cases[] = {
      {"Plugin.dll", true},
      {"мой модуль.dll", true},
      {".hidden.dll", true},
      {"...", true},  // Windows strips the dots: the folder itself, which does not load
      {"", false},
      {".", false},
      {"..", false},
      {"..\\..\\x.dll", false},
      {"../x.dll", false},
      {"sub\\x.dll", false},
      {"sub/x.dll", false},
      {"C:\\x.dll", false},
      {"C:x.dll", false},  // relative to the current folder of drive C
      {"\\\\server\\share\\x.dll", false},
      {"x.dll:stream", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::IsPlainFileName(c.name), c.plain) << '"' << c.name << '"';
  }
}

TEST(Library, LoadsByFullPathFindsExportsByExactNameAndReleasesOnce) {
  platform::Library library = platform::Library::Load(LUMBREL_TEST_MODULE);
  ASSERT_TRUE(library);
  using Value = int (*)();
  const auto value = library.ExportAs<Value>("LumbrelTestModuleValue");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value(), 42);
  EXPECT_EQ(library.Export("lumbreltestmodulevalue"), nullptr);
  EXPECT_EQ(library.Export("NoSuchExport"), nullptr);

  const platform::LibraryView view = library.View();
  platform::Library moved = std::move(library);
  EXPECT_FALSE(library);  // NOLINT(bugprone-use-after-move): moved-from is empty by contract
  EXPECT_EQ(view.Export("LumbrelTestModuleValue"), moved.Export("LumbrelTestModuleValue"));
  moved.Release();
  EXPECT_FALSE(moved);
  EXPECT_EQ(moved.Export("LumbrelTestModuleValue"), nullptr);
  moved.Release();  // a second release is a no-op
}

TEST(Library, AFailedLoadIsEmpty) {
  for (const char* path : {"/no/such/folder/x.so", "relative.so", ""}) {
    const platform::Library library = platform::Library::Load(path);
    EXPECT_FALSE(library) << path;
    EXPECT_EQ(library.Export("anything"), nullptr);
  }
  EXPECT_EQ(platform::LibraryView().Export("anything"), nullptr);
}

}  // namespace
