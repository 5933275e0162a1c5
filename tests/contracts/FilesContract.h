#pragma once
// What callers of the file services rely on, run on real files by both
// builds: the posix part natively, the Win32 part under Wine.
//
// A traits type tells what the volume offers: `static bool ShortNames()`
// (whether long names have an 8.3 form).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SystemPlaces.h"

namespace files_contract {

using platform::CopyResult;
using platform::FileAttributes;
using platform::FolderEntry;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

template <typename Traits>
class FilesContract : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return folder_.File(name); }

  // Wine marks every file for archiving whatever it is told, so comparisons
  // leave that bit out.
  static unsigned WithoutArchive(FileAttributes attributes) {
    return attributes.Without(FileAttributes::Archive).Bits();
  }

  std::vector<FolderEntry> Sorted(std::vector<FolderEntry> entries) const {
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
    return entries;
  }
  std::vector<std::string> Names(const std::string& pattern) const {
    std::vector<std::string> names;
    for (const FolderEntry& entry : Sorted(platform::ListFolder(folder_.Path() + pattern))) {
      names.push_back(entry.Name);
    }
    return names;
  }

  testsupport::TempFolder folder_;
};

TYPED_TEST_SUITE_P(FilesContract);

TYPED_TEST_P(FilesContract, AttributeSetsRoundTripOnARealFile) {
  const std::string file = this->File("msdos.sys");
  WriteBytes(file, "[Options]\r\n");
  using A = FileAttributes;
  const FileAttributes sets[] = {
      A().With(A::Hidden).With(A::System).With(A::ReadOnly),
      A().With(A::Hidden),
      A().With(A::System),
      A().With(A::ReadOnly),
      A().With(A::Hidden).With(A::ReadOnly),
      A(),
  };
  for (const FileAttributes wanted : sets) {
    ASSERT_TRUE(platform::SetAttributes(file, wanted)) << wanted.Bits();
    const auto read = platform::AttributesOf(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(this->WithoutArchive(*read), wanted.Bits());
    EXPECT_EQ(platform::IsReadOnly(file), wanted.Has(A::ReadOnly));
  }
  // Normal again: the file can be rewritten.
  platform::WriteFileAtomically(file, "[Options]\r\nBootGUI=1\r\n");
  EXPECT_EQ(ReadBytes(file), "[Options]\r\nBootGUI=1\r\n");

  const auto folder = platform::AttributesOf(this->folder_.Path());
  ASSERT_TRUE(folder.has_value());
  EXPECT_TRUE(folder->Has(A::Directory));
  EXPECT_FALSE(platform::AttributesOf(this->File("absent.sys")).has_value());
  EXPECT_FALSE(platform::SetAttributes(this->File("absent.sys"), A().With(A::Hidden)));
}

TYPED_TEST_P(FilesContract, ListingFindsHiddenFilesAndSubfoldersByPattern) {
  WriteBytes(this->File("shown.txt"), "a");
  WriteBytes(this->File("secret.txt"), "b");
  WriteBytes(this->File("notes"), "c");
  ASSERT_TRUE(platform::SetAttributes(this->File("secret.txt"),
                                      FileAttributes().With(FileAttributes::Hidden)));
  ASSERT_TRUE(platform::MakeDirectory(this->File("Sub")));

  const auto entries = this->Sorted(platform::ListFolder(this->folder_.Path() + "*"));
  ASSERT_EQ(entries.size(), 4u);  // no "." and ".."
  EXPECT_EQ(entries[0].Name, "Sub");
  EXPECT_TRUE(entries[0].Attributes.Has(FileAttributes::Directory));
  EXPECT_EQ(entries[1].Name, "notes");
  EXPECT_EQ(entries[2].Name, "secret.txt");
  EXPECT_TRUE(entries[2].Attributes.Has(FileAttributes::Hidden));
  EXPECT_EQ(entries[3].Name, "shown.txt");
  EXPECT_FALSE(entries[3].Attributes.Has(FileAttributes::Hidden));
  EXPECT_FALSE(entries[3].Attributes.Has(FileAttributes::Directory));

  const struct {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.txt", {"secret.txt", "shown.txt"}},
      {"*.*", {"Sub", "notes", "secret.txt", "shown.txt"}},
      {"?ecret.*", {"secret.txt"}},
      {"SHOWN.TXT", {"shown.txt"}},
      {"s?b", {"Sub"}},
      {"*.ini", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(this->Names(c.pattern), c.names) << c.pattern;
  EXPECT_TRUE(platform::ListFolder(this->File("gone") + this->folder_.Path().back() + "*").empty());
}

TYPED_TEST_P(FilesContract, CopyMakesNewFilesOnlyAndLeavesAnExistingTargetAlone) {
  const std::string source = this->File("template.doc");
  const std::string target = this->File("ShellNew0.doc");
  WriteBytes(source, std::string("bytes\0of\r\na template", 20));

  EXPECT_EQ(platform::CopyNewFile(source, target), CopyResult::Copied);
  EXPECT_EQ(ReadBytes(target), ReadBytes(source));

  WriteBytes(target, "the user's own file");
  EXPECT_EQ(platform::CopyNewFile(source, target), CopyResult::TargetExists);
  EXPECT_EQ(ReadBytes(target), "the user's own file");

  EXPECT_EQ(platform::CopyNewFile(this->File("absent.doc"), this->File("new.doc")),
            CopyResult::Failed);
  EXPECT_FALSE(platform::FileExists(this->File("new.doc")));
}

TYPED_TEST_P(FilesContract, ShortPathNamesTheSameFile) {
  const std::string file = this->File("a rather long file name.template");
  WriteBytes(file, "contents");
  const std::string shortened = platform::ShortPath(file);
  if (!TypeParam::ShortNames()) {
    EXPECT_EQ(shortened, file);
  } else {
    ASSERT_NE(shortened, file);
    const std::string name = shortened.substr(shortened.find_last_of("\\/") + 1);
    const size_t dot = name.find('.');
    EXPECT_LE(dot == std::string::npos ? name.size() : dot, 8u) << name;
    EXPECT_LE(dot == std::string::npos ? 0 : name.size() - dot - 1, 3u) << name;
    EXPECT_EQ(name.find(' '), std::string::npos) << name;
  }
  EXPECT_EQ(ReadBytes(shortened), "contents");
  const std::string absent = this->File("no such long file name.txt");
  EXPECT_EQ(platform::ShortPath(absent), absent);
}

TYPED_TEST_P(FilesContract, WindowsDirectoryCanBeReplacedForAWhile) {
  const std::string system = platform::WindowsDirectory();
  EXPECT_TRUE(platform::DirectoryExists(system)) << system;
  {
    platform::ScopedWindowsDirectory outer(this->folder_.Path());
    {
      platform::ScopedWindowsDirectory inner(this->File("inner"));
      EXPECT_EQ(platform::WindowsDirectory(), this->File("inner"));
      // One delimiter between the folder and the name, whether the folder
      // ends in one or not.
      EXPECT_EQ(platform::WindowsFile(platform::kWinIni),
                this->File("inner") + platform::kPathDelimiter + "win.ini");
    }
    EXPECT_EQ(platform::WindowsDirectory(), this->folder_.Path());
    EXPECT_EQ(platform::WindowsFile(platform::kSystemIni), this->File("system.ini"));
  }
  EXPECT_EQ(platform::WindowsDirectory(), system);
}

TYPED_TEST_P(FilesContract, SizeIsTheFilesByteCountAndNothingForAFolderOrNothing) {
  const std::string empty = this->File("empty.reg");
  const std::string full = this->File("full.pol");
  WriteBytes(empty, "");
  WriteBytes(full, std::string(70000, '\x7F'));
  ASSERT_TRUE(platform::MakeDirectory(this->File("Machine")));
  EXPECT_EQ(platform::FileSize(empty), 0u);
  EXPECT_EQ(platform::FileSize(full), 70000u);
  EXPECT_EQ(platform::FileSize(this->File("Machine")), std::nullopt);
  EXPECT_EQ(platform::FileSize(this->File("absent.reg")), std::nullopt);
}

REGISTER_TYPED_TEST_SUITE_P(FilesContract, AttributeSetsRoundTripOnARealFile,
                            ListingFindsHiddenFilesAndSubfoldersByPattern,
                            CopyMakesNewFilesOnlyAndLeavesAnExistingTargetAlone,
                            ShortPathNamesTheSameFile, WindowsDirectoryCanBeReplacedForAWhile,
                            SizeIsTheFilesByteCountAndNothingForAFolderOrNothing);

}  // namespace files_contract
