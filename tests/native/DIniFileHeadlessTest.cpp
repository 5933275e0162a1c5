#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>

#include "TempFolder.h"
#include "database/DIniFile.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

using database::TDIniFile;
using testsupport::ReadBytes;
using testsupport::WriteBytes;
using Lines = std::vector<std::string>;

class IniFileTest : public ::testing::Test {
 protected:
  // Writes `bytes` as the file, then loads a document of it.
  std::unique_ptr<TDIniFile> Load(const std::string& bytes) {
    WriteBytes(path_, bytes);
    return std::make_unique<TDIniFile>(path_);
  }
  // Releases the document and returns what is on disk.
  std::string Released(std::unique_ptr<TDIniFile>& ini) {
    ini.reset();
    return ReadBytes(path_);
  }

  testsupport::TempFolder folder_;
  std::string path_ = folder_.File("test.ini");
};

TEST_F(IniFileTest, AMissingFileGivesAnEmptyDocumentAndThreeLinesAfterOneWrite) {
  {
    TDIniFile ini(path_);
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ(ini.Sections().Count(), 0u);
    EXPECT_EQ(ini.ReadString("S", "k", "none"), "none");
    ini.WriteString("S", "k", "v");
  }
  EXPECT_EQ(ReadBytes(path_), "[S]\r\nk=v\r\n\r\n");
}

TEST_F(IniFileTest, NewKeysGoToTheTopAndNewSectionsToTheEnd) {
  auto ini = Load("[Main]\r\nVersion=1\r\n");
  ini->WriteString("New", "A", "1");
  ini->WriteString("New", "B", "2");
  ini->WriteString("New", "C", "3");
  ini->WriteString("Main", "Frame0", "0001");
  ini->WriteString("Later", "X", "");
  EXPECT_EQ(Released(ini),
            "[Main]\r\nFrame0=0001\r\nVersion=1\r\n"
            "[New]\r\nC=3\r\nB=2\r\nA=1\r\n\r\n"
            "[Later]\r\nX=\r\n\r\n");
}

TEST_F(IniFileTest, RewritingAKeyKeepsItsLineAndTakesTheCallersLetterCase) {
  auto ini = Load("[S]\r\nFirst=1\r\nkey=old\r\nLast=3\r\n");
  ini->WriteString("s", "KEY", "new=with equals");
  EXPECT_EQ(ini->ReadString("S", "key", ""), "new=with equals");
  EXPECT_EQ(Released(ini), "[S]\r\nFirst=1\r\nKEY=new=with equals\r\nLast=3\r\n");
}

TEST_F(IniFileTest, AnUnchangedDocumentIsNotWrittenBack) {
  const std::string original = "  ; odd  \n[S] \r\n a = 1\r\rb=2\t\n";
  WriteBytes(path_, original);
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
  std::filesystem::last_write_time(path_, old);
  {
    TDIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("S", "b", ""), "2");
    ini.EraseSection("Absent");
    ini.DeleteKey("Absent", "b");
    EXPECT_FALSE(ini.Modified());
  }
  EXPECT_EQ(ReadBytes(path_), original);
  EXPECT_EQ(std::filesystem::last_write_time(path_), old);
}

TEST_F(IniFileTest, ClearingModifiedDropsTheChanges) {
  auto ini = Load("[S]\nk=1\n");
  ini->WriteString("S", "k", "2");
  ini->SetModified(false);
  EXPECT_EQ(Released(ini), "[S]\nk=1\n");
}

TEST_F(IniFileTest, AChangedDocumentComesBackTrimmedWithCrLfAndEverythingElseInPlace) {
  auto ini = Load("\r\n  ; top comment \n[S]\t\r\n  a = 1 \rstray text\n\n[T]\r\nx=1");
  EXPECT_EQ(ini->LeadingLines(), (Lines{"", "; top comment"}));
  // The key of "a = 1" is "a " and its value " 1".
  EXPECT_EQ(ini->ReadString("S", "a", "default"), "default");
  EXPECT_EQ(ini->ReadString("S", "a ", "default"), " 1");
  EXPECT_EQ(ini->ReadInteger("S", "a ", 7), 1);
  ini->WriteString("T", "x", "2");
  EXPECT_EQ(Released(ini), "\r\n; top comment\r\n[S]\r\na = 1\r\nstray text\r\n\r\n[T]\r\nx=2\r\n");
}

TEST_F(IniFileTest, LinesSplitAtCrLfCrAndLfAndStopAtNul) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"[S]\r\na\r\nb", {"a", "b"}},
      {"[S]\ra\rb\r", {"a", "b"}},
      {"[S]\na\n\nb\n", {"a", "", "b"}},
      {"[S]\n\ra", {"", "a"}},  // LF CR is two line ends
      {"[S]\r\n\r\n", {""}},
      {std::string("[S]\r\na=1\0b=2\r\n", 15), {"a=1"}},
      {std::string("[S]\r\n\0[T]\r\n", 11), {}},
      {"[S]\r\n \t x=1 \t \r\n", {"x=1"}},
  };
  for (const Case& c : cases) {
    auto ini = Load(c.bytes);
    ASSERT_EQ(ini->Sections().Count(), 1u) << testing::PrintToString(c.bytes);
    EXPECT_EQ(ini->Sections()[0].Lines, c.lines) << testing::PrintToString(c.bytes);
    ini->SetModified(false);
  }
  auto ini = Load(std::string("[S]\r\na=1\r\n\0b=2\r\n", 17));
  EXPECT_EQ(ini->ReadString("S", "b", "gone"), "gone");
  ini->WriteString("S", "a", "1");
  EXPECT_EQ(Released(ini), "[S]\r\na=1\r\n");
}

// A zero byte hid the rest of a database, and the next write-back made the
// loss for good: the document says where it was and keeps the bytes as read
// beside the file before its first write-back.
TEST_F(IniFileTest, AZeroBytesFileIsKeptBesideItBeforeTheFirstWriteBack) {
  const std::string original("[S]\r\na=1\r\n\0b=2\r\n", 17);
  const std::string copy = path_ + ".damaged";
  auto ini = Load(original);
  EXPECT_EQ(ini->ZeroByteAt(), std::optional<size_t>(10));
  EXPECT_EQ(ini->ReadString("S", "b", "gone"), "gone");
  EXPECT_FALSE(platform::FileExists(copy)) << "reading writes nothing";
  ini->WriteString("S", "a", "2");
  ini->UpdateFile();
  EXPECT_EQ(ReadBytes(copy), original);
  EXPECT_EQ(ReadBytes(path_), "[S]\r\na=2\r\n");
  // Only the first write-back keeps it; the file has no zero byte now.
  WriteBytes(copy, "moved by the user");
  ini->WriteString("S", "a", "3");
  EXPECT_EQ(Released(ini), "[S]\r\na=3\r\n");
  EXPECT_EQ(ReadBytes(copy), "moved by the user");
  EXPECT_EQ(TDIniFile(path_).ZeroByteAt(), std::nullopt);
}

TEST_F(IniFileTest, AnOlderCopyIsNotWrittenOverAndTheSameBytesAreKeptOnce) {
  const std::string original("[S]\r\n\0", 6);
  WriteBytes(path_ + ".damaged", "another damage");
  WriteBytes(path_, original);
  // Two documents read before either writes back: one copy of the bytes.
  auto first = std::make_unique<TDIniFile>(path_);
  auto second = std::make_unique<TDIniFile>(path_);
  first->WriteString("S", "a", "1");
  second->WriteString("S", "b", "2");
  Released(first);
  EXPECT_EQ(Released(second), "[S]\r\nb=2\r\n");
  EXPECT_EQ(ReadBytes(path_ + ".damaged"), "another damage");
  EXPECT_EQ(ReadBytes(path_ + ".2.damaged"), original);
  EXPECT_FALSE(platform::FileExists(path_ + ".3.damaged"));
}

TEST_F(IniFileTest, ACopyThatCannotBeWrittenLeavesTheFileAsItWas) {
  const std::string original("[S]\r\na=1\0", 10);
  std::filesystem::create_directory(path_ + ".damaged");
  auto ini = Load(original);
  ini->WriteString("S", "a", "2");
  EXPECT_THROW(ini->UpdateFile(), platform::FileCreateError);
  EXPECT_EQ(ReadBytes(path_), original);
  ini->SetModified(false);
}

TEST_F(IniFileTest, HeadersNeedBracketsAtBothEndsAfterTrimming) {
  auto ini = Load("[A]\r\n  [ Spaced ]  \r\n[B] ; comment\r\n[]\r\n[\r\n]\r\n;[C]\r\n[x=y]\r\n");
  Lines names;
  ini->ReadSections(names);
  EXPECT_EQ(names, (Lines{"A", " Spaced ", "", "x=y"}));
  EXPECT_EQ(ini->Sections()[1].Lines, (Lines{"[B] ; comment"}));
  EXPECT_EQ(ini->Sections()[2].Lines, (Lines{"[", "]", ";[C]"}));
  ini->WriteString(" spaced ", "k", "v");
  EXPECT_EQ(ini->Sections()[1].Lines.front(), "k=v");
  ini->SetModified(false);
}

TEST_F(IniFileTest, SectionsAndKeysMatchWithAsciiCaseFoldingAndTheFirstOneWins) {
  auto ini = Load(text::ToCp1251(
      "[Main]\r\nKey=1\r\n;c=4\r\n=empty\r\n[main]\r\nKey=2\r\nkey=3\r\n[Меню]\r\nа=1\r\n"));
  Lines names;
  ini->ReadSections(names);
  EXPECT_EQ(names, (Lines{"Main", "main", "Меню"}));
  EXPECT_EQ(ini->ReadString("MAIN", "KEY", ""), "1");
  EXPECT_EQ(ini->ReadString("МЕНЮ", "а", "other case"), "other case");
  EXPECT_EQ(ini->ReadString("Меню", "а", ""), "1");
  EXPECT_EQ(ini->ReadString("main", ";C", ""), "4");  // a comment marker is part of the key
  EXPECT_EQ(ini->ReadString("main", "", ""), "empty");

  ini->EraseSection("MAIN");
  ini->ReadSections(names);
  EXPECT_EQ(names, (Lines{"main", "Меню"}));
  EXPECT_EQ(ini->ReadString("Main", "key", ""), "2");
  ini->DeleteKey("Main", "KEY");
  EXPECT_EQ(ini->ReadString("Main", "key", ""), "3");
  EXPECT_EQ(Released(ini), "[main]\r\nkey=3\r\n[\xCC\xE5\xED\xFE]\r\n\xE0=1\r\n");
}

TEST_F(IniFileTest, DeleteKeyOfAnAbsentKeyInAPresentSectionStillWritesTheFileBack) {
  auto ini = Load("[S] \nk=1\n");
  ini->DeleteKey("S", "absent");
  EXPECT_TRUE(ini->Modified());
  EXPECT_EQ(Released(ini), "[S]\r\nk=1\r\n");
}

TEST_F(IniFileTest, AValueWrittenWithTrailingBlanksKeepsThemUntilTheNextLoad) {
  {
    TDIniFile ini(path_);
    ini.WriteString("S", "k", "v  ");
    EXPECT_EQ(ini.ReadString("S", "k", ""), "v  ");
  }
  EXPECT_EQ(ReadBytes(path_), "[S]\r\nk=v  \r\n\r\n");
  EXPECT_EQ(TDIniFile(path_).ReadString("S", "k", ""), "v");
}

TEST_F(IniFileTest, TextIsWindows1251OnDiskAndUtf8InMemory) {
  // Every byte value except the line ends, the blanks and NUL, in a line nobody changes.
  std::string untouched = "raw=";
  for (int b = 1; b < 256; ++b) {
    if (b != '\r' && b != '\n' && b != ' ' && b != '\t') untouched += static_cast<char>(b);
  }
  auto ini = Load("[\xCC\xE5\xED\xFE \"\xCF\xF3\xF1\xEA\"]\r\n" + untouched + "\r\n");
  Lines names;
  ini->ReadSections(names);
  EXPECT_EQ(names, Lines{"Меню \"Пуск\""});
  ini->WriteString("Меню \"Пуск\"", "Title", "Убрать «Поиск» №1");
  EXPECT_EQ(Released(ini),
            "[\xCC\xE5\xED\xFE \"\xCF\xF3\xF1\xEA\"]\r\n"
            "Title=\xD3\xE1\xF0\xE0\xF2\xFC \xAB\xCF\xEE\xE8\xF1\xEA\xBB \xB9"
            "1\r\n" +
                untouched + "\r\n");
}

TEST_F(IniFileTest, ReadIntegerAcceptsDecimalAndHexadecimalFormsInThe32BitRange) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"42", 42},
      {"  42", 42},
      {"-17", -17},
      {"+5", 5},
      {"$1F", 31},
      {"x1f", 31},
      {"X1F", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"-$10", -16},
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"007", 7},
      {"42 ", 99},
      {"", 99},
      {"abc", 99},
      {"4 2", 99},
      {"$", 99},
      {"0x", 99},
      {"--1", 99},
      {"2147483648", 99},
      {"-2147483649", 99},
      {"$100000000", 99},
      {"1.5", 99},
      {"\t1", 99},
      {"0x-1", 99},
  };
  TDIniFile ini(path_);
  for (const Case& c : cases) {
    ini.WriteString("S", "n", c.text);
    EXPECT_EQ(ini.ReadInteger("S", "n", 99), c.expected) << '"' << c.text << '"';
  }
  EXPECT_EQ(ini.ReadInteger("S", "absent", -3), -3);
  ini.SetModified(false);
}

TEST_F(IniFileTest, BooleansAndIntegersAreWrittenAsDecimalText) {
  TDIniFile ini(path_);
  ini.WriteInteger("S", "neg", -2147483647 - 1);
  ini.WriteBool("S", "on", true);
  ini.WriteBool("S", "off", false);
  ini.WriteString("S", "two", "2");
  ini.WriteString("S", "text", "abc");
  EXPECT_EQ(ini.ReadString("S", "neg", ""), "-2147483648");
  EXPECT_EQ(ini.ReadString("S", "on", ""), "1");
  EXPECT_EQ(ini.ReadString("S", "off", ""), "0");
  EXPECT_TRUE(ini.ReadBool("S", "two", false));
  EXPECT_TRUE(ini.ReadBool("S", "text", true));
  EXPECT_FALSE(ini.ReadBool("S", "text", false));
  EXPECT_FALSE(ini.ReadBool("S", "off", true));
  ini.SetModified(false);
}

// A write-back that cannot happen leaves the old file whole and no stray file beside it.
class FailedWriteBackTest : public IniFileTest {
 protected:
  size_t FilesInFolder() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_.Path()),
                                             std::filesystem::directory_iterator()));
  }
};

TEST_F(FailedWriteBackTest, AReadOnlyFileIsKeptAndTheErrorNamesIt) {
  const std::string original = "[S]\nk=1\n";
  WriteBytes(path_, original);
  ASSERT_TRUE(platform::SetReadOnly(path_, true));
  try {
    TDIniFile ini(path_);
    ini.WriteString("S", "k", "2");
  } catch (const platform::FileCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file " + path_);
    EXPECT_EQ(ReadBytes(path_), original);
    EXPECT_EQ(FilesInFolder(), 1u);
    return;
  }
  ADD_FAILURE() << "no error from the write-back";
}

TEST_F(FailedWriteBackTest, AVanishedFolderRaisesFromTheDocumentsRelease) {
  const std::string path = folder_.File("gone/test.ini");
  std::filesystem::create_directory(folder_.File("gone"));
  auto ini = std::make_unique<TDIniFile>(path);
  ini->WriteString("S", "k", "v");
  std::filesystem::remove(folder_.File("gone"));
  EXPECT_THROW(database::Release(ini), platform::FileCreateError);
  EXPECT_EQ(ini, nullptr);
  EXPECT_EQ(FilesInFolder(), 0u);
}

TEST_F(FailedWriteBackTest, AFailureWhileUnwindingDoesNotEndTheProgram) {
  EXPECT_THROW(
      {
        TDIniFile ini(folder_.File("missing/test.ini"));
        ini.WriteString("S", "k", "v");
        throw std::runtime_error("the caller's own error");
      },
      std::runtime_error);
}

TEST_F(FailedWriteBackTest, UpdateFileKeepsTheChangesWhenItFails) {
  TDIniFile ini(folder_.File("missing/test.ini"));
  ini.WriteString("S", "k", "v");
  EXPECT_THROW(ini.UpdateFile(), platform::FileCreateError);
  EXPECT_TRUE(ini.Modified());
  ini.SetModified(false);
}

// The document keeps indexes for long files; they must answer as a scan does.
// A plain model of the rules runs the same random operations beside it.
struct ModelSection {
  std::string name;
  Lines lines;
};

struct Model {
  std::vector<ModelSection> sections;

  ModelSection* Find(const std::string& name) {
    for (auto& s : sections) {
      if (text::SameTextAscii(s.name, name)) return &s;
    }
    return nullptr;
  }
  static std::ptrdiff_t FindKey(const ModelSection& s, const std::string& key) {
    for (size_t i = 0; i < s.lines.size(); ++i) {
      const size_t eq = s.lines[i].find('=');
      if (eq != std::string::npos && text::SameTextAscii(s.lines[i].substr(0, eq), key)) {
        return static_cast<std::ptrdiff_t>(i);
      }
    }
    return -1;
  }
  std::string Read(const std::string& section, const std::string& key) {
    ModelSection* s = Find(section);
    const std::ptrdiff_t i = s ? FindKey(*s, key) : -1;
    return i < 0 ? "<none>" : s->lines[i].substr(s->lines[i].find('=') + 1);
  }
  void Write(const std::string& section, const std::string& key, const std::string& value) {
    ModelSection* s = Find(section);
    if (!s) {
      sections.push_back({section, {key + "=" + value, ""}});
      return;
    }
    const std::ptrdiff_t i = FindKey(*s, key);
    if (i < 0) {
      s->lines.insert(s->lines.begin(), key + "=" + value);
    } else {
      s->lines[i] = key + "=" + value;
    }
  }
  void Erase(const std::string& section) {
    for (size_t i = 0; i < sections.size(); ++i) {
      if (text::SameTextAscii(sections[i].name, section)) {
        sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  void Delete(const std::string& section, const std::string& key) {
    ModelSection* s = Find(section);
    const std::ptrdiff_t i = s ? FindKey(*s, key) : -1;
    if (i >= 0) s->lines.erase(s->lines.begin() + i);
  }
};

TEST_F(IniFileTest, LongDocumentsAnswerAsAPlainScanWould) {
  std::mt19937 random(20240601);
  const auto pick = [&](const char* stem, int count) {
    std::string name = stem + std::to_string(random() % count);
    for (char& c : name) {
      if (random() % 2) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
  };
  Model model;
  TDIniFile ini(path_);
  for (int step = 0; step < 20000; ++step) {
    const std::string section = pick("sec", 40);
    const std::string key = pick("key", 60);
    switch (random() % 10) {
      case 0:
        model.Erase(section);
        ini.EraseSection(section);
        break;
      case 1:
      case 2:
        model.Delete(section, key);
        ini.DeleteKey(section, key);
        break;
      case 3:
      case 4:
      case 5: {
        const std::string value = std::to_string(step);
        model.Write(section, key, value);
        ini.WriteString(section, key, value);
        break;
      }
      default:
        ASSERT_EQ(ini.ReadString(section, key, "<none>"), model.Read(section, key))
            << "step " << step << " [" << section << "] " << key;
    }
  }
  ASSERT_EQ(ini.Sections().Count(), model.sections.size());
  for (size_t i = 0; i < model.sections.size(); ++i) {
    EXPECT_EQ(ini.Sections()[i].Name, model.sections[i].name);
    EXPECT_EQ(ini.Sections()[i].Lines, model.sections[i].lines);
  }
  ini.SetModified(false);
}

}  // namespace
