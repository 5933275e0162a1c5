// Plug-in loading under the safe search order: a plug-in's dependency comes
// from the plug-in's own folder, never from the program's.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "TestSupport.h"
#include "platform/Library.h"
#include "platform/Text.h"

namespace {

const std::wstring kDependency = L"LumbrelTestDependency.dll";
const std::wstring kPlugin = L"LumbrelTestPlugin.dll";

// A dll\ folder with a Cyrillic name in a fresh temporary folder.
class PluginFolder : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = text::Widen(temp_.Path()) + L"модули dll\\";
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
  }
  void CopyIn(const std::wstring& from, const std::wstring& name) {
    ASSERT_TRUE(CopyFileW(from.c_str(), (folder_ + name).c_str(), TRUE)) << GetLastError();
  }
  std::string PluginPath() const { return text::Narrow(folder_ + kPlugin); }

  testsupport::TempFolder temp_;
  std::wstring folder_;
  const std::wstring bin_ = testsupport::ExecutableFolder();
};

TEST(SafeDllSearchOrder, TheProgramsFolderIsNotSearchedForDllsByName) {
  ASSERT_NE(GetFileAttributesW((testsupport::ExecutableFolder() + kDependency).c_str()),
            INVALID_FILE_ATTRIBUTES)
      << "the build puts the dependency beside the tests";
  // Wine and every Windows from 8 on (7 with KB2533623) can restrict the search.
  ASSERT_TRUE(platform::SetSafeDllSearchOrder());
  HMODULE planted = LoadLibraryW(kDependency.c_str());
  EXPECT_EQ(planted, nullptr) << "a DLL beside the program was loaded by name";
  if (planted) FreeLibrary(planted);
  // System DLLs still load by name.
  HMODULE version = LoadLibraryW(L"version.dll");
  EXPECT_NE(version, nullptr);
  if (version) FreeLibrary(version);
}

TEST_F(PluginFolder, APluginLoadsWithTheDependencyInItsOwnFolder) {
  CopyIn(bin_ + L"plugins\\" + kPlugin, kPlugin);
  CopyIn(bin_ + kDependency, kDependency);
  platform::Library library = platform::Library::Load(PluginPath());
  ASSERT_TRUE(library) << "error " << GetLastError();

  using PluginValue = int(__stdcall*)();
  const auto value = library.ExportAs<PluginValue>("PluginValue");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value(), 43);
  EXPECT_EQ(library.Export("pluginvalue"), nullptr) << "export names are exact";
  EXPECT_EQ(library.Export("PluginValue@0"), nullptr) << "plug-ins export undecorated names";
  EXPECT_EQ(library.Export("NoSuchExport"), nullptr);

  const std::wstring dependencyPath = folder_ + kDependency;
  EXPECT_NE(GetModuleHandleW(dependencyPath.c_str()), nullptr)
      << "the dependency came from somewhere else";
  library.Release();
  EXPECT_EQ(GetModuleHandleW((folder_ + kPlugin).c_str()), nullptr) << "still loaded";
  EXPECT_EQ(GetModuleHandleW(dependencyPath.c_str()), nullptr);
}

TEST_F(PluginFolder, APluginWhoseDependencyIsOnlyBesideTheProgramDoesNotLoad) {
  CopyIn(bin_ + L"plugins\\" + kPlugin, kPlugin);
  const platform::Library library = platform::Library::Load(PluginPath());
  EXPECT_FALSE(library);
}

TEST_F(PluginFolder, EachLoadIsCountedAndReleasedOnItsOwn) {
  CopyIn(bin_ + L"plugins\\" + kPlugin, kPlugin);
  CopyIn(bin_ + kDependency, kDependency);
  platform::Library first = platform::Library::Load(PluginPath());
  platform::Library second = platform::Library::Load(PluginPath());
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(first.View().Module(), second.View().Module());

  const platform::LibraryView copy = first.View();  // a reference, not a load
  first.Release();
  EXPECT_NE(GetModuleHandleW((folder_ + kPlugin).c_str()), nullptr);
  EXPECT_NE(copy.Export("PluginValue"), nullptr);

  platform::Library moved = std::move(second);
  EXPECT_FALSE(second);         // NOLINT(bugprone-use-after-move): moved-from is empty by contract
  moved = platform::Library();  // assigning over a load releases it
  EXPECT_EQ(GetModuleHandleW((folder_ + kPlugin).c_str()), nullptr);
}

TEST(Library, MissingOrRelativePathsDoNotLoad) {
  for (const char* path : {"C:\\no such folder\\x.dll", "LumbrelTestDependency.dll", ""}) {
    const platform::Library library = platform::Library::Load(path);
    EXPECT_FALSE(library) << path;
  }
}

}  // namespace
