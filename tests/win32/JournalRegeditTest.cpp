// The registry files that the journal window saves, applied by the system's
// own registry editor: the file of the new states turns the old key into the
// changed one, value by value, and the revert file turns it back.
#include <windows.h>

#include <chrono>
#include <memory>
#include <string>

#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "UiDriver.h"
#include "app/JournalExportForm.h"
#include "app/JournalForm.h"
#include "core/Journal.h"
#include "platform/ChangeSink.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace uitest {
namespace {

using platform::RegistryRoot;
using testsupport::KeyTree;
using testsupport::SnapshotKeyTree;

std::string NewKey() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return "Software\\LumbrelTests\\regedit-" + std::to_string(ticks);
}

// Puts the tree back past the journal, as another machine would have it.
void Restore(const std::string& key, const KeyTree& tree) {
  platform::RegistryStore& store = platform::CurrentRegistryStore();
  (void)store.DeleteKey(RegistryRoot::CurrentUser, key);
  for (const auto& [path, values] : tree) {
    auto open = store.OpenKey(RegistryRoot::CurrentUser, path, true, false);
    ASSERT_TRUE(open) << path;
    for (const auto& [name, value] : values) {
      ASSERT_TRUE(open->SetValue(name, value.first, value.second));
    }
  }
}

class JournalRegeditTest : public UiTest {
 protected:
  const std::string key_ = NewKey();
  testsupport::SavedKeyTree saved_{RegistryRoot::CurrentUser, key_};
  testsupport::TempFolder folder_;
};

TEST_F(JournalRegeditTest, TheNewStatesImportedGiveTheChangedKeyAndTheRevertFileTheOldOne) {
  {
    platform::TRegistry registry;
    registry.OpenKeyForWriting(key_);
    registry.WriteString("Text", "было");
    registry.WriteInteger("Num", 1);
    registry.WriteBinaryData("Bin", std::vector<std::uint8_t>{0, 1, 2});
    registry.WriteExpandString("Exp", "%SystemRoot%\\Fonts");
    registry.WriteInteger("Gone", 9);
    registry.OpenKeyForWriting(key_ + "\\Sub\\Inner");
    registry.WriteString("", "внутри");
    registry.WriteBinaryData("Empty", {});
  }
  const KeyTree before = SnapshotKeyTree(RegistryRoot::CurrentUser, key_);
  auto journal = std::make_unique<core::TJournal>(folder_.File("journal.log"));
  {
    platform::ScopedChangeSink recording(*journal);
    std::uint64_t action = 0;
    journal->ActionOf = [&action] { return ++action; };
    platform::TRegistry registry;
    registry.OpenKeyForWriting(key_);
    registry.WriteString("Text", "стало \"в кавычках\" C:\\Путь");
    registry.WriteInteger("Num", -5);
    registry.WriteBinaryData("Bin", std::vector<std::uint8_t>{0xFF, 0xFE, 0, 0x80});
    registry.WriteExpandString("Exp", "%TEMP%\\Шрифты");
    (void)registry.DeleteValue("Gone");
    registry.WriteString("", "по умолчанию");
    (void)registry.DeleteKey(key_ + "\\Sub");
    registry.OpenKeyForWriting(key_ + "\\New\\Deeper");
    registry.WriteInteger("N", 0x7FFFFFFF);
  }
  const KeyTree after = SnapshotKeyTree(RegistryRoot::CurrentUser, key_);
  ASSERT_NE(after, before);

  // Every row checked, saved once as it is now and once as it was.
  const std::string changes = folder_.File("Изменения.reg");
  const std::string revert = folder_.File("Откат.reg");
  {
    ui::Owned<app::TJournalForm> form(new app::TJournalForm(nullptr, *journal));
    form->Show();
    User().Pump();
    ASSERT_EQ(form->lvChanges->RowCount(), 9);
    for (int i = 0; i < form->lvChanges->RowCount(); ++i) {
      User().ToggleCheck(*form->lvChanges, i);
    }
    // The export dialog offers the registry file first; its check box turns
    // the file into the revert file.
    for (const bool oldStates : {false, true}) {
      User().AnswerNextModal([&](ui::TForm& shown) {
        auto& dialog = dynamic_cast<app::TJournalExportForm&>(shown);
        User().Pump();
        EXPECT_TRUE(dialog.rbReg->Checked());
        if (oldStates) User().Click(*dialog.cbRevert);
        User().Click(*dialog.bSave);
      });
      User().AnswerNextOpenDialog(oldStates ? revert : changes);
      User().Click(*form->bExport);
      User().Pump();
    }
  }
  const std::string bytes = testsupport::ReadBytes(changes);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  ASSERT_TRUE(platform::FileExists(revert));

  Restore(key_, before);
  ASSERT_EQ(testsupport::ImportWithRegedit(changes), 0);
  EXPECT_EQ(SnapshotKeyTree(RegistryRoot::CurrentUser, key_), after);
  ASSERT_EQ(testsupport::ImportWithRegedit(revert), 0);
  EXPECT_EQ(SnapshotKeyTree(RegistryRoot::CurrentUser, key_), before);
}

}  // namespace
}  // namespace uitest
