// What a journal record keeps besides the change itself: the registry view
// it was written in, read back from its line, named where that view keeps
// the key, and used by its undo; and the lines of the files written before
// the view was kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "core/Journal.h"
#include "core/JournalExport.h"
#include "core/JournalTexts.h"
#include "core/JournalUndo.h"
#include "platform/ChangeSink.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"

namespace {

using core::JournalRecord;
using platform::Change;
using platform::ChangeKind;
using platform::RegistryRoot;
using platform::RegistryView;

TEST(JournalLine, ALineOfTheEarlierFormatLoadsInTheNativeViewWithTheStatesItShowed) {
  // As the journal wrote them before the view was kept: a file's attributes
  // changed while a check box had the focus, and a value.
  const std::string attributes =
      "J1\t5\t2\t9\t2026-12-22 10%3A31%3A05\ta\tMS-DOS\tПоказывать логотип\tвключено\tвыключено"
      "\t0\t0\tC%3A\\MSDOS.SYS\t\t\t-\t-\t7\t6\t7FB3C01C";
  const std::string value =
      "J1\t6\t2\t10\t2026-12-22 10%3A31%3A07\tv\tАвтозапуск\tX\tвключено\tвыключено\t0\t1"
      "\tSoftware\\Microsoft\\Windows\\CurrentVersion\\Run\tX\t\t-\tsx.exe\t0\t0\t272FA31E";
  const auto file = core::ParseJournalLine(attributes);
  const auto run = core::ParseJournalLine(value);
  ASSERT_TRUE(file);
  ASSERT_TRUE(run);
  EXPECT_EQ(file->change.view, RegistryView::Native);
  EXPECT_EQ(run->change.view, RegistryView::Native);
  // The focused box's states never stood for the attributes, and still do not.
  EXPECT_EQ(core::ShownState(*file, true), "RHS");
  EXPECT_EQ(core::ShownState(*file, false), "HS");
  EXPECT_EQ(core::ShownState(*run, true), "включено");
  EXPECT_EQ(run->change.path, "Software\\Microsoft\\Windows\\CurrentVersion\\Run");
  // Written again, a record reads back as it is now.
  for (const JournalRecord& record : {*file, *run}) {
    const auto again = core::ParseJournalLine(core::JournalLine(record));
    ASSERT_TRUE(again);
    EXPECT_EQ(core::JournalLine(*again), core::JournalLine(record));
    EXPECT_EQ(core::ShownState(*again, true), core::ShownState(record, true));
  }
}

TEST(JournalLine, AChangeOfTheRedirectedViewIsNamedAndExportedWhereThatViewKeepsIt) {
  struct Case {
    RegistryRoot root;
    std::string path;
    RegistryView view;
    std::string shown;
  };
  const std::string run = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  const std::vector<Case> cases = {
      {RegistryRoot::LocalMachine, run, RegistryView::Redirected32,
       "HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run"},
      {RegistryRoot::LocalMachine, run, RegistryView::Native, "HKEY_LOCAL_MACHINE\\" + run},
      // The user's keys and the classes are one for both views.
      {RegistryRoot::CurrentUser, run, RegistryView::Redirected32, "HKEY_CURRENT_USER\\" + run},
      {RegistryRoot::LocalMachine, "Software\\Classes\\.txt", RegistryView::Redirected32,
       "HKEY_LOCAL_MACHINE\\Software\\Classes\\.txt"},
      {RegistryRoot::LocalMachine, "SOFTWARE\\Wow6432Node\\X", RegistryView::Redirected32,
       "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\X"},
  };
  for (const Case& item : cases) {
    JournalRecord record;
    record.id = 1;
    record.session = 1;
    record.action = 1;
    record.time = "2026-12-22 10:31:05";
    record.change = platform::RegistryValueChange(
        item.root, item.path, "Prog", std::nullopt,
        platform::RegistryValue{platform::registry_type::Integer, {1, 0, 0, 0}});
    record.change.view = item.view;
    const auto parsed = core::ParseJournalLine(core::JournalLine(record));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->change.view, item.view) << item.shown;
    EXPECT_EQ(core::ShownPlace(parsed->change), item.shown + " : Prog");
    EXPECT_NE(core::RegFileText({&*parsed}, false).find("[" + item.shown + "]\r\n\"Prog\"="),
              std::string::npos)
        << item.shown;
  }
}

TEST(JournalLine, AKeyIsNamedByWhatIsBelowItAtEveryDepth) {
  // `values` values in the key, and a chain of `keys` sub-keys below it.
  const auto tree = [](int values, int keys) {
    platform::RegistryTree top;
    for (int i = 0; i < values; ++i) {
      top.values.emplace_back("V" + std::to_string(i),
                              platform::RegistryValue{platform::registry_type::Binary, {}});
    }
    platform::RegistryTree* key = &top;
    for (int i = 0; i < keys; ++i) {
      key->keys.emplace_back("K", platform::RegistryTree{});
      key = &key->keys.back().second;
    }
    return top;
  };
  const std::vector<std::pair<platform::RegistryTree, std::string>> cases = {
      {tree(0, 0), "пустой раздел"},
      {tree(1, 1), "раздел с 1 параметром и 1 подразделом"},
      {tree(3, 2), "раздел с 3 параметрами и 2 подразделами"},
      {tree(11, 0), "раздел с 11 параметрами"},
      {tree(21, 0), "раздел с 21 параметром"},
      {tree(0, 3), "раздел с 3 подразделами"},
  };
  for (const auto& [key, shown] : cases) EXPECT_EQ(core::ShownKey(key), shown);
}

// Two stores stand for the two views, as on 64-bit Windows.
class JournalViewTest : public testing::Test {
 protected:
  JournalViewTest() {
    journal_.ActionOf = [this] { return action_; };
    sink_ = std::make_unique<platform::ScopedChangeSink>(journal_);
  }
  static void Write(RegistryView view, const std::string& text) {
    platform::TRegistry registry(platform::RegistryViewStore(view));
    registry.SetRootKey(RegistryRoot::LocalMachine);
    registry.OpenKeyForWriting(kKey);
    registry.WriteString("Prog", text);
  }
  static std::optional<platform::RegistryValue> Read(RegistryView view) {
    auto key =
        platform::RegistryViewStore(view).OpenKey(RegistryRoot::LocalMachine, kKey, false, true);
    return key ? key->QueryValue("Prog") : std::nullopt;
  }

  static constexpr char kKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  platform::MemoryRegistryStore native_;
  platform::MemoryRegistryStore redirected_;
  platform::ScopedRegistryStore nativeScope_{native_};
  platform::ScopedRedirected32Store redirectedScope_{redirected_};
  testsupport::TempFolder folder_;
  core::TJournal journal_{folder_.File("journal.log")};
  std::uint64_t action_ = 1;
  std::unique_ptr<platform::ScopedChangeSink> sink_;
};

struct NoDialogs : core::UndoDialogs {
  bool AskOverwrite(const std::string& text) override {
    ADD_FAILURE() << text;
    return false;
  }
  void ShowMessage(const std::string& text) override { ADD_FAILURE() << text; }
};

TEST_F(JournalViewTest, TheSameValueInBothViewsIsTwoPlacesEachUndoneInItsOwn) {
  Write(RegistryView::Native, "native.exe");
  Write(RegistryView::Redirected32, "redirected.exe");
  const auto native = Read(RegistryView::Native);
  const auto redirected = Read(RegistryView::Redirected32);
  // One event writes the value in each view: two places, not one merged.
  ++action_;
  Write(RegistryView::Redirected32, "changed.exe");
  Write(RegistryView::Native, "changed.exe");
  const auto changed = Read(RegistryView::Native);
  const auto& records = journal_.Records();
  ASSERT_GE(records.size(), 2u);
  const JournalRecord inRedirected = records[records.size() - 2];
  const JournalRecord inNative = records.back();
  EXPECT_EQ(inRedirected.change.view, RegistryView::Redirected32);
  EXPECT_EQ(inRedirected.change.oldValue, redirected);
  EXPECT_EQ(inNative.change.view, RegistryView::Native);
  EXPECT_EQ(inNative.change.oldValue, native);

  // Each undone alone: the other view keeps what it holds.
  NoDialogs dialogs;
  ++action_;
  EXPECT_EQ(core::UndoRecords(journal_, {inNative.id}, dialogs), 1);
  EXPECT_EQ(Read(RegistryView::Native), native);
  EXPECT_EQ(Read(RegistryView::Redirected32), changed);
  ++action_;
  EXPECT_EQ(core::UndoRecords(journal_, {inRedirected.id}, dialogs), 1);
  EXPECT_EQ(Read(RegistryView::Redirected32), redirected);
  EXPECT_EQ(Read(RegistryView::Native), native);
  // The undo is recorded in the view it wrote to.
  EXPECT_EQ(journal_.Records().back().change.view, RegistryView::Redirected32);
}

}  // namespace
