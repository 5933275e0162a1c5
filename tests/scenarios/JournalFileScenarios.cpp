// The change journal without a window: its file of one line per record, a
// line cut short by a crash, the last records kept, file changes undone, and
// the registry file it exports.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "core/Journal.h"
#include "core/JournalExport.h"
#include "core/JournalUndo.h"
#include "platform/ChangeSink.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace {

using core::JournalRecord;
using core::TJournal;
using platform::Change;
using platform::ChangeKind;
using platform::RegistryRoot;
using platform::RegistryValue;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

std::vector<std::uint8_t> Utf16(const std::string& text) {
  std::vector<std::uint8_t> data;
  for (const wchar_t unit : text::Widen(text)) {
    data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    data.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  data.insert(data.end(), {0, 0});
  return data;
}

struct ScriptedDialogs : core::UndoDialogs {
  bool AskOverwrite(const std::string& text) override {
    asked.push_back(text);
    return answer;
  }
  void ShowMessage(const std::string& text) override { told.push_back(text); }
  bool answer = false;
  std::vector<std::string> asked;
  std::vector<std::string> told;
};

std::string Key() {
  static int counter = 0;
  return "Software\\LumbrelTests\\journal-" + std::to_string(++counter);
}

class JournalFileTest : public testing::Test {
 protected:
  std::string LogPath() const { return folder_.File("journal.log"); }
  // A journal on the log, installed as the services' sink, each change an
  // event of its own unless the test says otherwise.
  TJournal& Open() {
    sink_.reset();
    journal_ = std::make_unique<TJournal>(LogPath());
    journal_->ActionOf = [this] { return action_; };
    journal_->ContextOf = [] { return core::JournalContext{"Рамка", "Флажок", "", ""}; };
    sink_ = std::make_unique<platform::ScopedChangeSink>(*journal_);
    return *journal_;
  }
  void Close() {
    sink_.reset();
    journal_.reset();
  }
  void WriteInteger(const std::string& name, int value) {
    ++action_;
    platform::TRegistry registry;
    registry.OpenKeyForWriting(key_);
    registry.WriteInteger(name, value);
  }
  std::vector<std::uint64_t> Ids() const {
    std::vector<std::uint64_t> ids;
    for (const JournalRecord& record : journal_->Records()) ids.push_back(record.id);
    return ids;
  }

  const std::string key_ = Key();
  testsupport::SavedKeyTree savedKey_{RegistryRoot::CurrentUser, key_};
  testsupport::TempFolder folder_;
  std::uint64_t action_ = 0;
  std::unique_ptr<TJournal> journal_;
  std::unique_ptr<platform::ScopedChangeSink> sink_;
};

JournalRecord Record(Change change) {
  JournalRecord record;
  record.id = 42;
  record.session = 3;
  record.action = 7;
  record.time = "2026-12-22 10:31:05";
  record.context = {"Рамка\t1", "Флажок | \"Поиск\": 100%", "включено", "строка\r\nдве"};
  record.undoes = 12;
  record.change = std::move(change);
  return record;
}

TEST(JournalLine, EveryKindOfRecordReadsBackAsItWasWritten) {
  platform::RegistryTree tree;
  tree.values.emplace_back("",
                           RegistryValue{platform::registry_type::String, Utf16("по умолчанию")});
  tree.values.emplace_back("a|b:c%", RegistryValue{platform::registry_type::Binary, {}});
  platform::RegistryTree inner;
  inner.values.emplace_back("Multi", RegistryValue{platform::registry_type::MultiString,
                                                   {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}});
  tree.keys.emplace_back("Внутри\tключ", inner);
  tree.keys.emplace_back("Empty", platform::RegistryTree{});

  Change odd = platform::RegistryValueChange(
      RegistryRoot::LocalMachine, "Soft\\Ключ", "Имя\n",
      RegistryValue{platform::registry_type::String, {'x'}},
      RegistryValue{platform::registry_type::Integer, {0xFF, 0xFF, 0xFF, 0xFF}});
  Change expand = platform::RegistryValueChange(
      RegistryRoot::CurrentUser, "K", "Path",
      RegistryValue{platform::registry_type::ExpandString, Utf16("%SystemRoot%\\Шрифты")},
      std::nullopt);
  Change contents = platform::FileChange(ChangeKind::FileContents, "C:\\WINDOWS\\win.ini");
  contents.oldContents = std::string("[windows]\r\nrun=\x00\xFF", 17);
  contents.newSize = 20;
  contents.newDigest = 18446744073709551615ull;
  Change big = platform::FileChange(ChangeKind::FileRemoved, "C:\\Автозагрузка\\big.lnk");
  big.oldContentsKept = false;
  big.oldContents.emplace();
  big.oldAttributes = platform::FileAttributes(platform::FileAttributes::Hidden);
  Change attributes = platform::FileChange(ChangeKind::FileAttributes, "C:\\MSDOS.SYS");
  attributes.oldAttributes = platform::FileAttributes(0x7);
  attributes.newAttributes = platform::FileAttributes(0x6);

  const std::vector<Change> changes = {
      odd,
      expand,
      platform::RegistryKeyChange(ChangeKind::RegistryKeyCreated, RegistryRoot::ClassesRoot,
                                  ".txt\\ShellNew"),
      platform::RegistryKeyChange(ChangeKind::RegistryKeyRemoved, RegistryRoot::CurrentUser,
                                  "Software\\Gone", tree),
      contents,
      big,
      attributes,
      platform::FileChange(ChangeKind::FileMoved, "C:\\Start\\a.lnk", "C:\\Start-\\a.lnk"),
      platform::FileChange(ChangeKind::FileCopied, "C:\\Templates\\x.doc", "C:\\ShellNew\\x.doc"),
  };
  for (const Change& change : changes) {
    const JournalRecord record = Record(change);
    const std::string line = core::JournalLine(record);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto parsed = core::ParseJournalLine(line);
    ASSERT_TRUE(parsed) << line;
    EXPECT_EQ(core::JournalLine(*parsed), line);
    EXPECT_EQ(parsed->context.setting, record.context.setting);
    EXPECT_EQ(parsed->change.path, change.path);
    EXPECT_EQ(parsed->change.oldValue, change.oldValue);
    EXPECT_EQ(parsed->change.newValue, change.newValue);
    EXPECT_EQ(parsed->change.oldTree, change.oldTree);
    EXPECT_EQ(parsed->change.oldContents, change.oldContents);
    EXPECT_EQ(parsed->change.oldContentsKept, change.oldContentsKept);
    EXPECT_EQ(parsed->change.newDigest, change.newDigest);
    EXPECT_EQ(parsed->change.oldAttributes, change.oldAttributes);
    // Any byte changed, or the line cut anywhere, and it is not a record.
    for (size_t cut = 0; cut < line.size(); cut += 7) {
      EXPECT_FALSE(core::ParseJournalLine(std::string_view(line).substr(0, cut))) << cut;
      std::string damaged = line;
      damaged[cut] = static_cast<char>(damaged[cut] ^ 0x01);
      EXPECT_FALSE(core::ParseJournalLine(damaged)) << cut;
    }
  }
}

TEST_F(JournalFileTest, ALastLineCutShortIsIgnoredAndEveryWholeLineLoads) {
  Open();
  for (int i = 1; i <= 4; ++i) WriteInteger("V" + std::to_string(i), i);
  const std::vector<std::uint64_t> written = Ids();
  ASSERT_EQ(written.size(), 5u) << "the key created, then four values";
  Close();
  std::string log = ReadBytes(LogPath());
  ASSERT_EQ(log.back(), '\n');
  // Cut in the middle of the last line, as a crash while appending leaves it.
  const size_t lastLine = log.rfind('\n', log.size() - 2) + 1;
  log.resize(lastLine + (log.size() - lastLine) / 2);
  WriteBytes(LogPath(), log);

  Open();
  EXPECT_EQ(Ids(), std::vector<std::uint64_t>(written.begin(), written.end() - 1));
  // The next record starts a line of its own after the cut one.
  WriteInteger("V5", 5);
  const std::uint64_t added = journal_->Records().back().id;
  Close();
  Open();
  std::vector<std::uint64_t> expected(written.begin(), written.end() - 1);
  expected.push_back(added);
  EXPECT_EQ(Ids(), expected);
  EXPECT_EQ(journal_->Records().back().change.name, "V5");
}

// A change put back without an undo of it recorded stays undone in a later
// run; a damaged mark is passed by like a damaged record.
TEST_F(JournalFileTest, AnUndoneMarkIsKeptInTheFileAndADamagedOneIsIgnored) {
  EXPECT_EQ(core::ParseUndoneLine(core::UndoneLine(42)), std::optional<std::uint64_t>(42));
  EXPECT_FALSE(core::ParseJournalLine(core::UndoneLine(42)));
  EXPECT_FALSE(core::ParseUndoneLine(core::JournalLine(Record(platform::RegistryKeyChange(
      ChangeKind::RegistryKeyCreated, RegistryRoot::CurrentUser, "K")))));
  TJournal& journal = Open();
  for (int i = 1; i <= 3; ++i) WriteInteger("V" + std::to_string(i), i);
  const std::vector<std::uint64_t> ids = Ids();
  ASSERT_EQ(ids.size(), 4u) << "the key created, then three values";
  journal.MarkUndone(ids[1]);
  journal.MarkUndone(std::vector<std::uint64_t>{ids[3], ids[2], ids[1]});
  const auto undone = [this] {
    std::vector<bool> marks;
    for (const JournalRecord& record : journal_->Records()) marks.push_back(record.undone);
    return marks;
  };
  EXPECT_EQ(undone(), (std::vector<bool>{false, true, true, true}));
  Close();
  std::string log = ReadBytes(LogPath());
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 7) << "each mark once:\n" << log;

  Open();
  EXPECT_EQ(undone(), (std::vector<bool>{false, true, true, true}));
  Close();
  // The last mark's CRC no longer fits: that record is not undone.
  log[log.size() - 2] = log[log.size() - 2] == '0' ? '1' : '0';
  WriteBytes(LogPath(), log);
  Open();
  EXPECT_EQ(undone(), (std::vector<bool>{false, true, true, false}));
}

TEST_F(JournalFileTest, TheWritesOfOneEventToOnePlaceAreOneRecordAndARefusedWriteNone) {
  Open();
  ++action_;
  {
    platform::TRegistry registry;
    registry.OpenKeyForWriting(key_);
    registry.WriteInteger("N", 1);
    (void)registry.DeleteValue("N");
    registry.WriteInteger("N", 2);
  }
  // A copy onto a file that exists is refused, and so not recorded.
  WriteBytes(folder_.File("a.txt"), "a");
  WriteBytes(folder_.File("b.txt"), "b");
  EXPECT_EQ(platform::CopyNewFile(folder_.File("a.txt"), folder_.File("b.txt")),
            platform::CopyResult::TargetExists);
  const auto check = [this] {
    ASSERT_EQ(journal_->Records().size(), 2u);
    const JournalRecord& value = journal_->Records()[1];
    EXPECT_EQ(value.change.kind, ChangeKind::RegistryValue);
    EXPECT_FALSE(value.change.oldValue);
    EXPECT_EQ(value.change.newValue,
              (RegistryValue{platform::registry_type::Integer, {2, 0, 0, 0}}));
  };
  check();
  Close();
  Open();
  check();
}

TEST_F(JournalFileTest, TheFileKeepsTheLastTenThousandLinesDroppingWholeEvents) {
  TJournal& journal = Open();
  // Synthetic changes, three writes of different values to an event: told
  // to the sink as the services tell it.
  const size_t total = TJournal::kKeptLines + TJournal::kKeptLines / 10 + 2;
  for (size_t i = 0; i < total; ++i) {
    action_ = i / 3 + 1;
    journal.Changing(platform::RegistryValueChange(RegistryRoot::CurrentUser, "K",
                                                   "V" + std::to_string(i % 3), std::nullopt,
                                                   RegistryValue{4, {1, 0, 0, 0}}));
    journal.Changed(true);
  }
  Close();
  const std::string log = ReadBytes(LogPath());
  const size_t lines = static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
  EXPECT_LE(lines, TJournal::kKeptLines + TJournal::kKeptLines / 10);
  EXPECT_GE(lines, TJournal::kKeptLines);
  Open();
  const auto& records = journal_->Records();
  EXPECT_GE(records.size(), TJournal::kKeptLines);
  EXPECT_LE(records.size(), lines);
  EXPECT_EQ(records.back().id, total);
  // The oldest event kept is whole: its first write is there.
  EXPECT_EQ(records.front().change.name, "V0");
}

// The newest event is never cut, however many lines it holds; an event of an
// earlier run with the same event number is another event.
TEST_F(JournalFileTest, TheNewestEventSurvivesTheNextStartWholeAndRunsNeverMerge) {
  struct Case {
    const char* what;
    size_t earlierLines;  // an earlier run's event, its number the same
    size_t newestLines;
    size_t keptLines;
    const char* first;
  };
  const Case cases[] = {
      {"one event above the limit", 0, TJournal::kKeptLines + 1, TJournal::kKeptLines + 1,
       "newest0"},
      {"the cut falls between two runs", 3, TJournal::kKeptLines, TJournal::kKeptLines, "newest0"},
      {"the cut falls in an earlier run's event", 5, TJournal::kKeptLines - 2,
       TJournal::kKeptLines + 3, "earlier0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)platform::RemoveFile(LogPath());
    const auto run = [this](size_t lines, const std::string& prefix) {
      TJournal& journal = Open();
      action_ = 1;
      for (size_t i = 0; i < lines; ++i) {
        journal.Changing(platform::RegistryValueChange(RegistryRoot::CurrentUser, "K",
                                                       prefix + std::to_string(i), std::nullopt,
                                                       RegistryValue{4, {1, 0, 0, 0}}));
        journal.Changed(true);
      }
      Close();
    };
    if (c.earlierLines) run(c.earlierLines, "earlier");
    run(c.newestLines, "newest");
    // The next start trims the file, the one after reads what it kept.
    Open();
    (void)journal_->Records();
    Close();
    Open();
    const auto& records = journal_->Records();
    ASSERT_EQ(records.size(), c.keptLines);
    EXPECT_EQ(records.front().change.name, c.first);
    EXPECT_EQ(records.back().change.name, "newest" + std::to_string(c.newestLines - 1));
    const std::string log = ReadBytes(LogPath());
    EXPECT_EQ(static_cast<size_t>(std::count(log.begin(), log.end(), '\n')), c.keptLines);
    Close();
  }
}

// A log of large records written as an earlier program left it: one line a
// record, `sizes[i]` events of the one run, each line about 2 MB.
struct BigLog {
  std::string bytes;
  std::uint64_t lastId = 0;
};
BigLog WriteBigLog(const std::string& path, const std::vector<size_t>& linesOfEvents) {
  BigLog log;
  const std::vector<std::uint8_t> data(1024 * 1024, 0xAB);
  for (size_t event = 0; event < linesOfEvents.size(); ++event) {
    for (size_t i = 0; i < linesOfEvents[event]; ++i) {
      JournalRecord record;
      record.id = ++log.lastId;
      record.session = 1;
      record.action = event + 1;
      record.time = "2026-12-22 10:31:05";
      record.change = platform::RegistryValueChange(
          RegistryRoot::CurrentUser, "Software\\Big", "V" + std::to_string(record.id),
          RegistryValue{platform::registry_type::Binary, data}, std::nullopt);
      log.bytes += core::JournalLine(record) + "\n";
    }
  }
  WriteBytes(path, log.bytes);
  return log;
}

std::vector<std::uint64_t> IdsInFile(const std::string& path) {
  std::vector<std::uint64_t> ids;
  const std::string log = platform::ReadWholeFile(path);
  size_t start = 0;
  for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
    if (auto record = core::ParseJournalLine(std::string_view(log).substr(start, end - start))) {
      ids.push_back(record->id);
    }
  }
  return ids;
}

// The file keeps the newest kKeptBytes at most, whole events, and the newest
// event whatever its size.
TEST_F(JournalFileTest, AJournalAboveTheSizeLimitKeepsItsNewestWholeEvents) {
  struct Case {
    const char* what;
    std::vector<size_t> events;
    size_t keptLines;
  };
  const Case cases[] = {
      {"twelve events of one line", std::vector<size_t>(12, 1), 6},
      {"the newest event alone above the limit", {1, 1, 9}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BigLog log = WriteBigLog(LogPath(), c.events);
    ASSERT_GT(log.bytes.size(), TJournal::kKeptBytes);
    Open();
    EXPECT_EQ(journal_->Records().size(), c.keptLines);
    Close();
    const std::vector<std::uint64_t> kept = IdsInFile(LogPath());
    ASSERT_EQ(kept.size(), c.keptLines);
    EXPECT_EQ(kept.back(), log.lastId);
    if (c.keptLines * 2 * 1024 * 1024 < TJournal::kKeptBytes) {
      EXPECT_LE(platform::ReadWholeFile(LogPath()).size(), TJournal::kKeptBytes);
    }
  }
}

// The file is read on a thread of its own; the changes made meanwhile are
// recorded once each, after the older records, and the trim that follows
// the reading keeps them.
TEST_F(JournalFileTest, ChangesMadeWhileTheFileIsReadAreKeptOnceEachAfterTheOlderRecords) {
  const BigLog log = WriteBigLog(LogPath(), std::vector<size_t>(12, 1));
  TJournal& journal = Open();
  journal.ReadInBackground();
  WriteInteger("A", 1);
  EXPECT_FALSE(journal.Loaded()) << "the reading took less than a write";
  WriteInteger("B", 2);
  const auto& records = journal.Records();
  ASSERT_EQ(records.size(), 6u + 3u) << "the key created, then the two values";
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].session == 1, i < 6) << i;
    if (i) {
      EXPECT_LT(records[i - 1].id, records[i].id);
    }
  }
  EXPECT_GT(records[6].id, log.lastId);
  EXPECT_EQ(records.back().change.name, "B");
  const std::vector<std::uint64_t> ids = Ids();
  Close();
  EXPECT_EQ(IdsInFile(LogPath()), ids);
  Open();
  EXPECT_EQ(Ids(), ids);
}

TEST_F(JournalFileTest, ClosedWhileItReadsTheJournalStopsAtOnceAndLeavesTheFileAsItWas) {
  const BigLog log = WriteBigLog(LogPath(), std::vector<size_t>(12, 1));
  using Clock = std::chrono::steady_clock;
  const auto closing = Clock::now();
  Open().ReadInBackground();
  Close();
  const auto closed = Clock::now() - closing;
  EXPECT_EQ(platform::ReadWholeFile(LogPath()), log.bytes);
  // The whole reading, for comparison.
  const auto reading = Clock::now();
  Open();
  (void)journal_->Records();
  const auto read = Clock::now() - reading;
  EXPECT_LT(closed * 2, read);
}

// The file cut to its newest lines is written anew off the window's thread;
// the records made meanwhile go to the old file, which stays whole until the
// new one takes its place with them, in their order.
TEST_F(JournalFileTest, RecordsMadeWhileTheFileIsWrittenAnewFollowTheKeptOnesInOrder) {
  const BigLog log = WriteBigLog(LogPath(), std::vector<size_t>(12, 1));
  TJournal& journal = Open();
  journal.ReadInBackground();
  WriteInteger("Reading", 1);
  (void)journal.Records();
  ASSERT_TRUE(journal.Rewriting());
  WriteInteger("Rewriting", 2);
  EXPECT_EQ(ReadBytes(LogPath()).substr(0, log.bytes.size()), log.bytes);
  int meanwhile = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (journal.Rewriting() && std::chrono::steady_clock::now() < deadline) {
    WriteInteger("Meanwhile" + std::to_string(meanwhile), meanwhile);
    ++meanwhile;
    journal.ReadInBackground();
  }
  ASSERT_FALSE(journal.Rewriting());
  WriteInteger("After", 3);
  const std::vector<std::uint64_t> ids = Ids();
  ASSERT_EQ(ids.size(), 6u + 1u + 3u + static_cast<size_t>(meanwhile))
      << "six old records, the key created, then one value each";
  EXPECT_EQ(IdsInFile(LogPath()), ids);
  EXPECT_LE(platform::ReadWholeFile(LogPath()).size(), TJournal::kKeptBytes);
  EXPECT_FALSE(platform::FileExists(LogPath() + ".new"));
  Close();
  Open();
  EXPECT_EQ(Ids(), ids);
  EXPECT_EQ(journal_->Records().back().change.name, "After");
}

// A file beside it that cannot be made: the journal stays the old file, with
// this session's records after its own.
TEST_F(JournalFileTest, ARewriteRefusedLeavesTheOldFileWithTheNewRecordsAppended) {
  const BigLog log = WriteBigLog(LogPath(), std::vector<size_t>(12, 1));
  ASSERT_TRUE(platform::MakeDirectory(LogPath() + ".new"));
  TJournal& journal = Open();
  (void)journal.Records();
  WriteInteger("A", 1);
  journal.ReadInBackground();
  WriteInteger("B", 2);
  const std::vector<std::uint64_t> ids = Ids();
  Close();
  const std::string after = ReadBytes(LogPath());
  EXPECT_EQ(after.substr(0, log.bytes.size()), log.bytes);
  std::vector<std::uint64_t> inFile = IdsInFile(LogPath());
  ASSERT_EQ(inFile.size(), 12u + 3u);
  EXPECT_EQ(std::vector<std::uint64_t>(inFile.end() - 3, inFile.end()),
            std::vector<std::uint64_t>(ids.end() - 3, ids.end()));
  EXPECT_TRUE(platform::DirectoryExists(LogPath() + ".new"));
  EXPECT_TRUE(platform::RemoveEmptyDirectory(LogPath() + ".new"));
}

// Removed from outside while the journal holds it, the file is either kept
// by the system or written anew: nothing of the session is lost.
TEST_F(JournalFileTest, TheFileRemovedWhileHeldKeepsEveryRecordOfTheSession) {
  WriteBytes(LogPath(), "");
  Open();
  WriteInteger("A", 1);
  Close();
  Open();
  WriteInteger("B", 2);
  const bool removed = platform::detail::SystemRemoveFile(LogPath());
#ifdef _WIN32
  EXPECT_FALSE(removed) << "the system lets no one remove a file the journal holds";
  EXPECT_FALSE(platform::detail::SystemRenameFile(LogPath(), folder_.File("moved.log")));
#else
  EXPECT_TRUE(removed);
#endif
  WriteInteger("C", 3);
  WriteInteger("D", 4);
  const std::vector<std::uint64_t> ids = Ids();
  ASSERT_EQ(ids.size(), 5u);
  Close();
  EXPECT_EQ(IdsInFile(LogPath()), ids);
}

#ifndef _WIN32
// Where the file cannot be made again, the journal says so once, and keeps
// the session's records for its undo.
TEST_F(JournalFileTest, AJournalWhoseFolderWentAwaySaysSoOnceAndKeepsTheRecords) {
  const std::string folder = folder_.File("ini");
  ASSERT_TRUE(platform::MakeDirectory(folder));
  TJournal journal(folder_.File("ini/journal.log"));
  std::vector<std::string> told;
  journal.OnNotRecording = [&told](const std::string& message) { told.push_back(message); };
  journal.ActionOf = [this] { return action_; };
  platform::ScopedChangeSink sink(journal);
  WriteInteger("A", 1);
  ASSERT_EQ(unlink(folder_.File("ini/journal.log").c_str()), 0);
  ASSERT_EQ(rmdir(folder.c_str()), 0);
  WriteInteger("B", 2);
  WriteInteger("C", 3);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("Изменения не записываются в журнал"), std::string::npos);
  ASSERT_EQ(journal.Records().size(), 4u);
  EXPECT_EQ(journal.Records().back().change.name, "C");
}
#endif

TEST_F(JournalFileTest, EachFileChangeIsUndoneExactly) {
  const std::string start = folder_.File("Startup");
  const std::string off = folder_.File("Startup-");
  ASSERT_TRUE(platform::MakeDirectory(start));
  ASSERT_TRUE(platform::MakeDirectory(off));
  const std::string a = folder_.File("Startup/a.lnk");
  const std::string b = folder_.File("Startup/b.lnk");
  const std::string moved = folder_.File("Startup-/a.lnk");
  const std::string copy = folder_.File("Startup-/b.lnk");
  WriteBytes(a, std::string("L\0\0\0\x01\x14\x02", 7));
  WriteBytes(b, "ярлык b");
  ASSERT_TRUE(platform::SetAttributes(
      b, platform::FileAttributes().With(platform::FileAttributes::Hidden)));
  Open();
  ++action_;
  ASSERT_TRUE(platform::RenameFile(a, moved));
  ++action_;
  ASSERT_EQ(platform::CopyNewFile(b, copy), platform::CopyResult::Copied);
  ++action_;
  ASSERT_TRUE(platform::SetAttributes(b, platform::FileAttributes()));
  ++action_;
  ASSERT_TRUE(platform::RemoveFile(b));
  ASSERT_EQ(journal_->Records().size(), 4u);

  ScriptedDialogs dialogs;
  ++action_;
  EXPECT_EQ(core::UndoRecords(*journal_, core::SessionChanges(*journal_), dialogs), 4);
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_TRUE(dialogs.told.empty());
  EXPECT_EQ(ReadBytes(a), std::string("L\0\0\0\x01\x14\x02", 7));
  EXPECT_FALSE(platform::FileExists(moved));
  EXPECT_FALSE(platform::FileExists(copy));
  EXPECT_EQ(ReadBytes(b), "ярлык b");
  EXPECT_TRUE(platform::AttributesOf(b)->Has(platform::FileAttributes::Hidden));
  // The undos are records of their own, naming what they undid.
  for (size_t i = 4; i < journal_->Records().size(); ++i) {
    EXPECT_NE(journal_->Records()[i].undoes, 0u);
  }
  EXPECT_TRUE(core::SessionChanges(*journal_).empty());
}

TEST_F(JournalFileTest, AFileRemovedAboveTheLimitIsRecordedAsOneThatCannotBeUndone) {
  const std::string big = folder_.File("big.bin");
  WriteBytes(big, std::string(platform::kKeptFileLimit + 1, 'x'));
  Open();
  ++action_;
  ASSERT_TRUE(platform::RemoveFile(big));
  Close();
  Open();
  ASSERT_EQ(journal_->Records().size(), 1u);
  EXPECT_FALSE(journal_->Records()[0].change.oldContentsKept);
  ScriptedDialogs dialogs;
  EXPECT_EQ(core::UndoRecords(*journal_, core::SessionChanges(*journal_), dialogs), 0);
  EXPECT_TRUE(core::SessionChanges(*journal_).empty()) << "an earlier session's";
  EXPECT_EQ(core::UndoRecords(*journal_, {journal_->Records()[0].id}, dialogs), 0);
  ASSERT_EQ(dialogs.told.size(), 1u);
  EXPECT_NE(dialogs.told[0].find("больше 1 МБ"), std::string::npos);
  EXPECT_FALSE(platform::FileExists(big));
}

// The chosen records of a run of changes as a registry file, both ways.
TEST_F(JournalFileTest, TheRegistryFileHoldsTheNewStatesOrTheOldOnesInTheOrderOfFirstChange) {
  {
    platform::TRegistry registry;
    registry.OpenKeyForWriting(key_);
    registry.WriteString("Text", "было");
    registry.WriteInteger("Gone", 5);
    registry.OpenKeyForWriting(key_ + "\\Sub");
    registry.WriteBinaryData("Bin", std::vector<std::uint8_t>{0xAB});
  }
  Open();
  ++action_;
  {
    platform::TRegistry registry;
    registry.OpenKeyForWriting(key_);
    registry.WriteString("Text", "стало \"в кавычках\" C:\\");
    registry.WriteExpandString("Path", "%SystemRoot%");
    (void)registry.DeleteValue("Gone");
    registry.WriteString("", "по умолчанию");
  }
  ++action_;
  {
    platform::TRegistry registry;
    (void)registry.DeleteKey(key_ + "\\Sub");
    registry.OpenKeyForWriting(key_ + "\\New");
    registry.WriteInteger("N", -1);
  }
  WriteBytes(folder_.File("win.ini"), "[windows]\r\n");
  ++action_;
  platform::WriteFileAtomically(folder_.File("win.ini"), "[windows]\r\nrun=x\r\n");

  std::vector<const JournalRecord*> records;
  for (const JournalRecord& record : journal_->Records()) records.push_back(&record);
  const std::string key = "HKEY_CURRENT_USER\\" + key_;
  const std::string file = "; " + folder_.File("win.ini");
  EXPECT_EQ(core::RegFileText(records, false),
            "Windows Registry Editor Version 5.00\r\n\r\n" + file +
                ": 18 байт (изменение файла в .reg не выражается)\r\n\r\n"
                "[" +
                key +
                "]\r\n"
                "\"Text\"=\"стало \\\"в кавычках\\\" C:\\\\\"\r\n"
                "\"Path\"=hex(2):25,00,53,00,79,00,73,00,74,00,65,00,6d,00,52,00,6f,00,6f,00,"
                "74,00,25,00,00,00\r\n"
                "\"Gone\"=-\r\n"
                "@=\"по умолчанию\"\r\n\r\n"
                "[-" +
                key +
                "\\Sub]\r\n\r\n"
                "[" +
                key +
                "\\New]\r\n"
                "\"N\"=dword:ffffffff\r\n\r\n");
  EXPECT_EQ(core::RegFileText(records, true),
            "Windows Registry Editor Version 5.00\r\n\r\n" + file +
                ": 11 байт (изменение файла в .reg не выражается)\r\n\r\n"
                "[" +
                key +
                "]\r\n"
                "\"Text\"=\"было\"\r\n"
                "\"Path\"=-\r\n"
                "\"Gone\"=dword:00000005\r\n"
                "@=-\r\n\r\n"
                "[" +
                key +
                "\\Sub]\r\n"
                "\"Bin\"=hex:ab\r\n\r\n"
                "[-" +
                key + "\\New]\r\n\r\n");
  const std::string bytes = core::RegFileBytes("W\r\nя");
  EXPECT_EQ(bytes, std::string("\xFF\xFEW\0\r\0\n\0\x4F\x04", 10));
}

}  // namespace
