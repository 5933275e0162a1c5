// A settings file against the registry as it stands: the preview's rows and
// their states now, the lines that change nothing counted, the apply as one
// event of the journal that one undo takes back, a revert file that leaves
// the keys byte for byte as before, and a refusal midway that leaves nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "OneKeyRefusesStore.h"
#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "core/Journal.h"
#include "core/JournalExport.h"
#include "core/JournalPlaces.h"
#include "core/JournalTexts.h"
#include "core/JournalUndo.h"
#include "core/SettingsFileApply.h"
#include "core/SettingsFileReader.h"
#include "platform/ChangeSink.h"
#include "platform/Registry.h"

namespace {

using core::ApplyPreview;
using core::ApplyRow;
using platform::RegistryRoot;
using testsupport::KeyTreeListing;

std::string NewKey() {
  static int counter = 0;
  return "Software\\LumbrelTests\\apply-" + std::to_string(++counter);
}

class NoDialogs : public core::UndoDialogs {
 public:
  bool AskOverwrite(const std::string& text) override {
    asked.push_back(text);
    return false;
  }
  void ShowMessage(const std::string& text) override { told.push_back(text); }
  std::vector<std::string> asked;
  std::vector<std::string> told;
};

class SettingsFileApplyTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::TRegistry registry;
    ASSERT_NO_THROW(registry.OpenKeyForWriting(key_));
    registry.WriteString("Changed", "old");
    registry.WriteString("Same", "same");
    registry.WriteInteger("Deleted", 5);
    ASSERT_NO_THROW(registry.OpenKeyForWriting(key_ + "\\Old"));
    registry.WriteString("Inside", "x");
    ASSERT_NO_THROW(registry.OpenKeyForWriting(key_ + "\\Values"));
    registry.WriteString("One", "1");
    registry.WriteString("Two", "2");
  }

  // Recording from here on, every write one event unless the test says so.
  void Record() {
    journal_ = std::make_unique<core::TJournal>(folder_.File("journal.log"));
    journal_->ActionOf = [this] { return action_; };
    sink_ = std::make_unique<platform::ScopedChangeSink>(*journal_);
  }

  std::string Full() const { return "HKEY_CURRENT_USER\\" + key_; }

  // A REGEDIT4 file of `body` (ASCII, so Windows-1251 holds it as it is).
  std::string Reg(const std::string& body) const { return "REGEDIT4\r\n\r\n" + body; }

  std::vector<ApplyRow> Preview(const std::string& bytes) {
    preview_ = core::PreviewSettingsFile(core::ReadRegFile(bytes));
    return preview_.rows;
  }

  const std::string key_ = NewKey();
  testsupport::SavedKeyTree saved_{RegistryRoot::CurrentUser, key_};
  testsupport::TempFolder folder_;
  std::uint64_t action_ = 1;
  ApplyPreview preview_;
  std::unique_ptr<core::TJournal> journal_;
  std::unique_ptr<platform::ScopedChangeSink> sink_;
};

TEST_F(SettingsFileApplyTest, ThePreviewListsWhatWouldChangeWithTheStateNowAndCountsTheRest) {
  const std::string bytes = Reg("[" + Full() +
                                "]\r\n"
                                "\"Changed\"=\"new\"\r\n"
                                "\"Same\"=\"same\"\r\n"
                                "\"Deleted\"=-\r\n"
                                "\"Absent\"=-\r\n"
                                "\"New\"=dword:0000000c\r\n"
                                "\r\n[-" +
                                Full() +
                                "\\Old]\r\n"
                                "\r\n[-" +
                                Full() +
                                "\\Missing]\r\n"
                                "\r\n[" +
                                Full() +
                                "\\Created\\Deep]\r\n"
                                "@=\"d\"\r\n");
  const std::string before = KeyTreeListing(RegistryRoot::CurrentUser, key_);
  const std::vector<ApplyRow> rows = Preview(bytes);
  const struct {
    std::string place, now, becomes;
  } expected[] = {
      {Full() + " : Changed", "«old»", "«new»"},
      {Full() + " : Deleted", "5", "нет значения"},
      {Full() + " : New", "нет значения", "12"},
      {Full() + "\\Old", "раздел с 1 параметром", "нет раздела"},
      {Full() + "\\Created\\Deep", "нет раздела", "раздел создан"},
      {Full() + "\\Created\\Deep : (по умолчанию)", "нет значения", "«d»"},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].place, expected[i].place) << i;
    EXPECT_EQ(rows[i].now, expected[i].now) << i;
    EXPECT_EQ(rows[i].becomes, expected[i].becomes) << i;
    EXPECT_TRUE(rows[i].mayWrite) << i;
  }
  // The key's header, the same text, the absent value, the missing key.
  EXPECT_EQ(preview_.unchanged, 4u);
  EXPECT_EQ(KeyTreeListing(RegistryRoot::CurrentUser, key_), before) << "a preview writes nothing";
}

// In slices as at once, also where a later change meets what an earlier
// slice's changes left (the value written, then deleted again).
TEST_F(SettingsFileApplyTest, APreviewInSlicesEndsAsTheWholeOne) {
  std::string body = "[" + Full() + "\\Slices]\r\n";
  for (int i = 0; i < 100; ++i) body += "\"V" + std::to_string(i) + "\"=dword:00000001\r\n";
  body += "\"V3\"=-\r\n\"Same\"=\"same\"\r\n";
  const core::SettingsFileContents contents = core::ReadRegFile(Reg(body));
  core::SlicedPreview sliced(contents);
  int steps = 1;
  while (!sliced.Step(std::chrono::milliseconds(0))) ++steps;
  EXPECT_GT(steps, 1);
  EXPECT_EQ(sliced.Taken(), sliced.Count());
  const ApplyPreview whole = core::PreviewSettingsFile(contents);
  const ApplyPreview& parts = sliced.Preview();
  ASSERT_EQ(parts.rows.size(), whole.rows.size());
  for (size_t i = 0; i < whole.rows.size(); ++i) {
    EXPECT_EQ(parts.rows[i].place, whole.rows[i].place) << i;
    EXPECT_EQ(parts.rows[i].now, whole.rows[i].now) << i;
    EXPECT_EQ(parts.rows[i].becomes, whole.rows[i].becomes) << i;
  }
  EXPECT_EQ(parts.unchanged, whole.unchanged);
}

TEST_F(SettingsFileApplyTest, EachChangeIsTakenAgainstWhatTheFileLeftBeforeIt) {
  // A key removed and written anew: only the value written stays; the
  // value set twice shows its first state now and its last after.
  const std::vector<ApplyRow> rows = Preview(
      Reg("[-" + Full() + "\\Values]\r\n\r\n[" + Full() + "\\Values]\r\n\"One\"=\"1\"\r\n\r\n[" +
          Full() + "]\r\n\"Same\"=\"other\"\r\n\"Same\"=\"same\"\r\n"));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].becomes, "нет раздела");
  EXPECT_EQ(rows[1].place, Full() + "\\Values");
  EXPECT_EQ(rows[1].now, "нет раздела");
  EXPECT_EQ(rows[2].place, Full() + "\\Values : One");
  EXPECT_EQ(rows[2].now, "нет значения");
  EXPECT_EQ(rows[3].now, "«same»");
  EXPECT_EQ(rows[4].now, "«other»");
  EXPECT_EQ(rows[4].becomes, "«same»");
}

TEST_F(SettingsFileApplyTest, EveryValueOfAKeyIsOneRowPerValueAndASoftWriteOnlyWhereAbsent) {
  core::SettingsFileContents contents;
  core::FileChange all;
  all.change.action = core::PlaceAction::DeleteValue;
  all.change.key = key_ + "\\Values";
  all.allValues = true;
  contents.changes.push_back(all);
  for (const char* name : {"Same", "Soft"}) {
    core::FileChange soft;
    soft.change.key = key_;
    soft.change.name = name;
    soft.change.value = {platform::registry_type::Integer, {1, 0, 0, 0}};
    soft.onlyWhereAbsent = true;
    contents.changes.push_back(soft);
  }
  contents.notApplied = {"**SecureKey не применяется"};
  const ApplyPreview preview = core::PreviewSettingsFile(contents);
  ASSERT_EQ(preview.rows.size(), 3u);
  EXPECT_EQ(preview.rows[0].place, Full() + "\\Values : One");
  EXPECT_EQ(preview.rows[0].now, "«1»");
  EXPECT_EQ(preview.rows[1].place, Full() + "\\Values : Two");
  EXPECT_EQ(preview.rows[2].place, Full() + " : Soft");
  EXPECT_EQ(preview.unchanged, 1u);
  EXPECT_EQ(preview.notApplied, contents.notApplied);
}

TEST_F(SettingsFileApplyTest, TheApplyIsOneEventOfTheJournalThatOneUndoTakesBackExactly) {
  const std::string before = KeyTreeListing(RegistryRoot::CurrentUser, key_);
  const std::vector<ApplyRow> rows = Preview(
      Reg("[" + Full() + "]\r\n\"Changed\"=\"new\"\r\n\"Deleted\"=-\r\n\"New\"=hex:01,02\r\n" +
          "\r\n[-" + Full() + "\\Old]\r\n\r\n[" + Full() + "\\Created\\Deep]\r\n@=\"d\"\r\n"));
  ASSERT_EQ(rows.size(), 6u);
  Record();
  const core::ApplyOutcome outcome = core::ApplyRows(rows, "C:\\Папка\\Настройки.reg");
  ASSERT_TRUE(outcome.applied) << outcome.message;
  EXPECT_EQ(outcome.written, 6u);
  // The file's states are there now: the preview of it again finds nothing to do.
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(key_));
  EXPECT_EQ(registry.ReadString("Changed"), "new");
  EXPECT_FALSE(registry.ValueExists("Deleted"));
  EXPECT_FALSE(registry.OpenKeyReadOnly(key_ + "\\Old"));
  ASSERT_TRUE(registry.OpenKeyReadOnly(key_ + "\\Created\\Deep"));
  EXPECT_EQ(registry.ReadString(""), "d");

  ASSERT_FALSE(journal_->Records().empty());
  for (const core::JournalRecord& record : journal_->Records()) {
    EXPECT_EQ(record.action, journal_->Records().front().action);
    EXPECT_EQ(record.context.setting, "Применён файл Настройки.reg");
  }
  const std::vector<std::uint64_t> last = core::LastSessionChange(*journal_);
  EXPECT_EQ(last.size(), journal_->Records().size());
  NoDialogs dialogs;
  ++action_;
  EXPECT_EQ(core::UndoRecords(*journal_, last, dialogs), static_cast<int>(last.size()));
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_TRUE(dialogs.told.empty());
  EXPECT_EQ(KeyTreeListing(RegistryRoot::CurrentUser, key_), before);
}

TEST_F(SettingsFileApplyTest, ARevertFileAppliedAfterItsChangesLeavesTheKeysByteForByteAsBefore) {
  const std::string before = KeyTreeListing(RegistryRoot::CurrentUser, key_);
  Record();
  {
    platform::TRegistry registry;
    registry.OpenKeyForWriting(key_);
    registry.WriteString("Changed", "changed");
    registry.WriteValue("Same", {platform::registry_type::MultiString, {'a', 0, 0, 0, 0, 0}});
    (void)registry.DeleteValue("Deleted");
    registry.WriteExpandString("Added", "%TEMP%\\x");
    registry.OpenKeyForWriting(key_ + "\\New\\Below");
    registry.WriteInteger("N", -1);
    ASSERT_TRUE(registry.DeleteKey(key_ + "\\Old"));
  }
  std::vector<const core::JournalRecord*> records;
  for (const core::JournalRecord& record : journal_->Records()) records.push_back(&record);
  const std::string revert = core::RegFileBytes(core::RegFileText(records, true));
  sink_.reset();
  ASSERT_NE(KeyTreeListing(RegistryRoot::CurrentUser, key_), before);

  const std::vector<ApplyRow> rows = Preview(revert);
  ASSERT_FALSE(rows.empty());
  const core::ApplyOutcome outcome = core::ApplyRows(rows, "revert.reg");
  ASSERT_TRUE(outcome.applied) << outcome.message;
  EXPECT_EQ(KeyTreeListing(RegistryRoot::CurrentUser, key_), before);
  EXPECT_TRUE(Preview(revert).empty()) << "applied twice, it has nothing left to change";
}

TEST_F(SettingsFileApplyTest, AWriteRefusedMidwayPutsBackWhatTheApplyWroteAndNamesThePlace) {
  const std::string before = KeyTreeListing(RegistryRoot::CurrentUser, key_);
  const std::vector<ApplyRow> rows =
      Preview(Reg("[" + Full() + "]\r\n\"Changed\"=\"new\"\r\n\"Deleted\"=-\r\n\r\n[-" + Full() +
                  "\\Old]\r\n\r\n[" + Full() + "\\Created]\r\n\"A\"=\"a\"\r\n\r\n[" + Full() +
                  "\\Values]\r\n\"One\"=\"refused\"\r\n\"Two\"=\"never\"\r\n"));
  ASSERT_EQ(rows.size(), 7u);
  testsupport::OneKeyRefusesStore refusing(platform::CurrentRegistryStore(), key_ + "\\Values");
  refusing.Refuse();
  platform::ScopedRegistryStore scoped(refusing);
  Record();
  const core::ApplyOutcome outcome = core::ApplyRows(rows, "file.reg", journal_.get());
  EXPECT_FALSE(outcome.applied);
  EXPECT_EQ(outcome.refusedPlace, Full() + "\\Values : One");
  EXPECT_NE(outcome.message.find(Full() + "\\Values : One"), std::string::npos) << outcome.message;
  EXPECT_EQ(KeyTreeListing(RegistryRoot::CurrentUser, key_), before);
  // What the journal holds of it changes nothing: no undo is left to make.
  EXPECT_TRUE(core::LastSessionChange(*journal_).empty());

  // A later run reads the same from the file: nothing of the apply is offered
  // for an undo, nothing of it is a live change.
  const std::string file = journal_->FileName();
  sink_.reset();
  journal_.reset();
  const std::deque<core::JournalRecord> read = core::TJournal::ReadRecords(file);
  ASSERT_FALSE(read.empty());
  std::vector<const core::JournalRecord*> records;
  for (const core::JournalRecord& record : read) {
    records.push_back(&record);
    EXPECT_TRUE(record.undone || record.undoes || record.ChangesNothing())
        << core::ShownPlace(record.change) << ": " << core::ShownState(record, true) << " -> "
        << core::ShownState(record, false);
  }
  const core::JournalChanges live = core::LiveChanges(records, false);
  EXPECT_TRUE(live.places.empty()) << core::ShownChangePlace(live.places.front());
  EXPECT_TRUE(live.files.empty());
}

// The figures measured under Wine; the native build runs under sanitizers
// and is only reported.
TEST_F(SettingsFileApplyTest, TenThousandValuesArePreviewedWithinASecondAndAppliedWithinFive) {
  std::string body = "[" + Full() + "\\Many]\r\n";
  for (int i = 0; i < 10000; ++i) {
    body += "\"Value " + std::to_string(i) + "\"=dword:" + std::to_string(10000000 + i) + "\r\n";
  }
  const core::SettingsFileContents contents = core::ReadRegFile(Reg(body));
  Record();
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  const ApplyPreview preview = core::PreviewSettingsFile(contents);
  const auto previewed = Clock::now();
  const core::ApplyOutcome outcome = core::ApplyRows(preview.rows, "many.reg", journal_.get());
  const auto applied = Clock::now();
  ASSERT_TRUE(outcome.applied) << outcome.message;
  EXPECT_EQ(outcome.written, 10001u);
  const double previewMs = std::chrono::duration<double, std::milli>(previewed - started).count();
  const double applyMs = std::chrono::duration<double, std::milli>(applied - previewed).count();
  std::printf("[ measured ] 10000 values: preview %.0f ms, apply %.0f ms\n", previewMs, applyMs);
#if defined(_WIN32)
  EXPECT_LE(previewMs, 1000.0);
  EXPECT_LE(applyMs, 5000.0);
#endif
  EXPECT_TRUE(core::PreviewSettingsFile(contents).rows.empty());
}

}  // namespace
