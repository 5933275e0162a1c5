// The change journal on 64-bit Windows (a 64-bit prefix): a change made in
// the redirected 32-bit view is recorded in that view, checked, undone and
// exported there, and the native view's namesake is left alone.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "AutoStartFrameTest.h"
#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "UiDriver.h"
#include "core/Journal.h"
#include "core/JournalExport.h"
#include "core/JournalTexts.h"
#include "core/JournalUndo.h"
#include "frames/DeleteProgramFrame.h"
#include "platform/ChangeSink.h"
#include "platform/Registry.h"
#include "platform/SystemPlaces.h"
#include "platform/Text.h"
#include "ui/Dispatch.h"

namespace uitest {
namespace {

using platform::RegistryTree;
using platform::RegistryView;

bool InWow64Prefix() { return std::getenv("LUMBREL_WOW64") != nullptr; }

// Answers every question with `answer` and keeps what it was asked and told.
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

// A journal installed as the services' sink, one record group per event, with
// the context the main window's focused button would give.
class RecordingJournal {
 public:
  explicit RecordingJournal(const testsupport::TempFolder& folder)
      : journal_(folder.File("journal.log")), sink_(journal_) {
    journal_.ActionOf = [] { return static_cast<std::uint64_t>(ui::EventNumber()); };
    journal_.ContextOf = [] { return core::JournalContext{"Рамка", "Кнопка", "", ""}; };
  }
  core::TJournal& operator*() { return journal_; }
  core::TJournal* operator->() { return &journal_; }

 private:
  core::TJournal journal_;
  platform::ScopedChangeSink sink_;
};

std::optional<RegistryTree> TreeIn(RegistryView view, const std::string& path) {
  return platform::ReadRegistryTree(platform::RegistryViewStore(view), RegistryRoot::LocalMachine,
                                    path);
}

// Written past the journal, as another program would.
void WriteIn(RegistryView view, const std::string& path, const std::string& name,
             const std::string& text) {
  auto key =
      platform::RegistryViewStore(view).OpenKey(RegistryRoot::LocalMachine, path, true, false);
  ASSERT_TRUE(key) << path;
  std::vector<std::uint8_t> data;
  for (const wchar_t unit : text::Widen(text)) {
    data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    data.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  data.insert(data.end(), {0, 0});
  ASSERT_TRUE(key->SetValue(name, platform::registry_type::String, data));
}

constexpr char kEntryName[] = "Lumbrel.JournalWow64";

std::string EntryKey() { return std::string(platform::kUninstallKey) + "\\" + kEntryName; }

// The test's entry, removed from both views afterwards.
struct EntryRemovedAfterwards {
  ~EntryRemovedAfterwards() {
    for (RegistryView view : {RegistryView::Native, RegistryView::Redirected32}) {
      (void)platform::RegistryViewStore(view).DeleteKey(RegistryRoot::LocalMachine, EntryKey());
    }
  }
};

class JournalViews : public UiTest {
 protected:
  void TearDown() override {
    if (form_) form_->Free();
    form_ = nullptr;
    UiTest::TearDown();
  }
  frames::TDeleteProgramFrame& ShowRemovalFrame() {
    form_ = NewForm(320, 240);
    auto* frame = new frames::TDeleteProgramFrame(form_);
    frame->SetParent(form_);
    frame->SetAlign(ui::alClient);
    form_->Show();
    User().Pump();
    User().Wait(100);  // the first tick
    return *frame;
  }

  EntryRemovedAfterwards removed_;
  testsupport::TempFolder folder_;
  ui::TForm* form_ = nullptr;
};

TEST_F(JournalViews, Wow64AnEntryOfThe32BitViewRemovedAndUndoneComesBackInThatViewOnly) {
  if (!InWow64Prefix()) GTEST_SKIP() << "only a 64-bit prefix keeps the redirected view";
  ASSERT_EQ(platform::RegistryViews().size(), 2u);
  WriteIn(RegistryView::Redirected32, EntryKey(), "DisplayName", "Lumbrel test 32-bit journal");
  WriteIn(RegistryView::Redirected32, EntryKey(), "UninstallString", "u.exe /x");
  WriteIn(RegistryView::Redirected32, EntryKey() + "\\Inner", "Note", "внутри");
  const auto before = TreeIn(RegistryView::Redirected32, EntryKey());
  ASSERT_TRUE(before);
  ASSERT_FALSE(TreeIn(RegistryView::Native, EntryKey()));

  RecordingJournal journal(folder_);
  frames::TDeleteProgramFrame& frame = ShowRemovalFrame();
  const int row = frame.lstMain->Items().IndexOf("Lumbrel test 32-bit journal");
  ASSERT_GE(row, 0);
  User().SelectItem(*frame.lstMain, row);
  User().Click(*frame.bbDeleteList);
  ASSERT_FALSE(TreeIn(RegistryView::Redirected32, EntryKey()));

  ASSERT_EQ(journal->Records().size(), 1u);
  const core::JournalRecord removal = journal->Records().front();
  EXPECT_EQ(removal.change.view, RegistryView::Redirected32);
  EXPECT_EQ(removal.context.setting, "Lumbrel test 32-bit journal");
  const std::string shownKey =
      "HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Microsoft\\Windows\\"
      "CurrentVersion\\Uninstall\\" +
      std::string(kEntryName);
  EXPECT_EQ(core::ShownPlace(removal.change), shownKey);
  // The revert file puts the entry where 64-bit Windows keeps the 32-bit view.
  const std::string revert = core::RegFileText({&removal}, true);
  EXPECT_NE(revert.find("[" + shownKey + "]\r\n"), std::string::npos) << revert;
  EXPECT_EQ(revert.find("[HKEY_LOCAL_MACHINE\\Software\\Microsoft"), std::string::npos) << revert;

  // A namesake made meanwhile in the other view neither stands in the way
  // nor is touched.
  WriteIn(RegistryView::Native, EntryKey(), "DisplayName", "Lumbrel test 64-bit namesake");
  const auto namesake = TreeIn(RegistryView::Native, EntryKey());
  ScriptedDialogs dialogs;
  EXPECT_EQ(core::UndoRecords(*journal, core::LastSessionChange(*journal), dialogs), 1);
  EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked.front();
  EXPECT_TRUE(dialogs.told.empty()) << dialogs.told.front();
  EXPECT_EQ(TreeIn(RegistryView::Redirected32, EntryKey()), before);
  EXPECT_EQ(TreeIn(RegistryView::Native, EntryKey()), namesake);
  for (const core::JournalRecord& record : journal->Records()) {
    EXPECT_EQ(record.change.view, RegistryView::Redirected32) << core::ShownPlace(record.change);
  }

  // The system's own editor puts the exported entry back into the 32-bit view.
  (void)platform::RegistryViewStore(RegistryView::Redirected32)
      .DeleteKey(RegistryRoot::LocalMachine, EntryKey());
  const std::string file = folder_.File("Откат.reg");
  testsupport::WriteBytes(file, core::RegFileBytes(revert));
  ASSERT_EQ(testsupport::ImportWithRegedit(file), 0);
  EXPECT_EQ(TreeIn(RegistryView::Redirected32, EntryKey()), before);
  EXPECT_EQ(TreeIn(RegistryView::Native, EntryKey()), namesake);
}

TEST_F(AutoStartFrameTest, Wow64ASwitchOfA32BitRunValueIsUndoneInThatViewOnly) {
  if (!InWow64Prefix()) GTEST_SKIP() << "only a 64-bit prefix keeps the redirected view";
  testsupport::TempFolder journalFolder;
  // The 32-bit view's Run keys, put back afterwards.
  struct Saved32 {
    explicit Saved32(const std::string& path) : path_(path) {
      tree_ = TreeIn(RegistryView::Redirected32, path_);
      (void)platform::RegistryViewStore(RegistryView::Redirected32)
          .DeleteKey(RegistryRoot::LocalMachine, path_);
    }
    ~Saved32() {
      auto& store = platform::RegistryViewStore(RegistryView::Redirected32);
      (void)store.DeleteKey(RegistryRoot::LocalMachine, path_);
      if (tree_) Put(store, path_, *tree_);
    }
    static void Put(platform::RegistryStore& store, const std::string& path,
                    const RegistryTree& tree) {
      auto key = store.OpenKey(RegistryRoot::LocalMachine, path, true, false);
      if (!key) return;
      for (const auto& [name, value] : tree.values)
        (void)key->SetValue(name, value.type, value.data);
      for (const auto& [name, child] : tree.keys) Put(store, path + "\\" + name, child);
    }
    std::string path_;
    std::optional<RegistryTree> tree_;
  };
  Saved32 run32(RunKey(true));
  Saved32 runOff32(RunKey(false));
  WriteIn(RegistryView::Native, RunKey(true), "Same", "native.exe");
  WriteIn(RegistryView::Redirected32, RunKey(true), "Same", "redirected.exe");
  Start();
  ASSERT_EQ(List().Items().Count(), 2);
  ASSERT_EQ(frame_->Entries()[1].View, RegistryView::Redirected32);

  RecordingJournal journal(journalFolder);
  User().ToggleCheck(List(), 1);
  ASSERT_TRUE(
      ReadValue(RegistryRoot::LocalMachine, RunKey(false), "Same", RegistryView::Redirected32));
  ASSERT_FALSE(journal->Records().empty());
  for (const core::JournalRecord& record : journal->Records()) {
    EXPECT_EQ(record.change.view, RegistryView::Redirected32) << core::ShownPlace(record.change);
    EXPECT_EQ(record.context.setting, "Same");
    // The Run- key made on the way shows its own states.
    if (record.change.kind == platform::ChangeKind::RegistryValue) {
      EXPECT_EQ(record.context.shownNew, "выключено");
    }
  }

  ScriptedDialogs dialogs;
  EXPECT_GT(core::UndoRecords(*journal, core::LastSessionChange(*journal), dialogs), 0);
  EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked.front();
  EXPECT_TRUE(dialogs.told.empty()) << dialogs.told.front();
  const auto read = [](bool enabled, RegistryView view) {
    return ReadValue(RegistryRoot::LocalMachine, RunKey(enabled), "Same", view);
  };
  EXPECT_EQ(read(true, RegistryView::Redirected32),
            (StoredValue{platform::registry_type::String, "redirected.exe"}));
  EXPECT_FALSE(read(false, RegistryView::Redirected32));
  EXPECT_EQ(read(true, RegistryView::Native),
            (StoredValue{platform::registry_type::String, "native.exe"}));
  EXPECT_FALSE(read(false, RegistryView::Native));
}

}  // namespace
}  // namespace uitest
