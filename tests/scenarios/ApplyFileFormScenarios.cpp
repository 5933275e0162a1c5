// The window "Применение файла" opened from the journal window with Ctrl+O:
// the rows of what the file changes with the machine's values now, the lines
// that change nothing counted, "Отмена" that writes nothing, "Применить"
// whose writes one undo takes back, and a policy file's question of its root.
#include <memory>
#include <string>

#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "UiDriver.h"
#include "app/ApplyFileForm.h"
#include "app/JournalForm.h"
#include "core/Journal.h"
#include "core/JournalUndo.h"
#include "platform/ChangeSink.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "ui/Dispatch.h"

namespace uitest {
namespace {

using platform::RegistryRoot;
using testsupport::KeyTreeListing;

std::string NewKey() {
  static int counter = 0;
  return "Software\\LumbrelTests\\apply-form-" + std::to_string(++counter);
}

class SilentDialogs : public core::UndoDialogs {
 public:
  bool AskOverwrite(const std::string&) override { return false; }
  void ShowMessage(const std::string& text) override { told += text; }
  std::string told;
};

class ApplyFileFormTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::TRegistry registry;
    registry.OpenKeyForWriting(key_);
    registry.WriteString("Changed", "old");
    registry.WriteString("Same", "same");
    registry.WriteInteger("Deleted", 5);
    const std::string full = "HKEY_CURRENT_USER\\" + key_;
    regFile_ = folder_.File("Настройки.reg");
    platform::WriteFileAtomically(regFile_, "REGEDIT4\r\n\r\n[" + full +
                                                "]\r\n\"Changed\"=\"new\"\r\n\"Same\"=\"same\"\r\n"
                                                "\"Deleted\"=-\r\n\"New\"=dword:00000007\r\n");
    journal_ = std::make_unique<core::TJournal>(folder_.File("journal.log"));
    // As the main window records: the writes of one event are one change.
    journal_->ActionOf = [] { return static_cast<std::uint64_t>(ui::EventNumber()); };
    sink_ = std::make_unique<platform::ScopedChangeSink>(*journal_);
  }

  // Ctrl+O in the journal window, the file chosen, the preview run by `user`.
  void OpenPreview(std::function<void(app::TApplyFileForm&)> user) {
    ui::Owned<app::TJournalForm> form(new app::TJournalForm(nullptr, *journal_));
    form->Show();
    User().Pump();
    User().AnswerNextOpenDialog(regFile_);
    User().AnswerNextModal([&](ui::TForm& modal) {
      User().Pump();
      user(dynamic_cast<app::TApplyFileForm&>(modal));
    });
    User().PressKey(*form, 'O', ui::ssCtrl);
    User().Pump();
  }

  const std::string key_ = NewKey();
  testsupport::SavedKeyTree saved_{RegistryRoot::CurrentUser, key_};
  testsupport::TempFolder folder_;
  std::string regFile_;
  std::unique_ptr<core::TJournal> journal_;
  std::unique_ptr<platform::ScopedChangeSink> sink_;
};

TEST_F(ApplyFileFormTest, ThePreviewShowsTheThreeChangesWithTheValuesNowAndCancelWritesNothing) {
  const std::string before = KeyTreeListing(RegistryRoot::CurrentUser, key_);
  const std::string full = "HKEY_CURRENT_USER\\" + key_;
  bool shown = false;
  OpenPreview([&](app::TApplyFileForm& preview) {
    shown = true;
    EXPECT_FALSE(preview.IsPolicy());
    EXPECT_EQ(preview.lRoot, nullptr);
    ASSERT_EQ(preview.lvRows->RowCount(), 3);
    const char* expected[][3] = {{" : Changed", "«old»", "«new»"},
                                 {" : Deleted", "5", "нет значения"},
                                 {" : New", "нет значения", "7"}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(preview.lvRows->CellText(i, 0), full + expected[i][0]);
      EXPECT_EQ(preview.lvRows->CellText(i, 1), expected[i][1]);
      EXPECT_EQ(preview.lvRows->CellText(i, 2), expected[i][2]);
      EXPECT_TRUE(preview.lvRows->RowChecked(i));
    }
    EXPECT_EQ(preview.lUnchanged->Caption(),
              "Изменений: 3. Строк файла, которые ничего не меняют: 2.");
    User().Click(*preview.bCancel);
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(KeyTreeListing(RegistryRoot::CurrentUser, key_), before);
  EXPECT_TRUE(core::LastSessionChange(*journal_).empty());
}

TEST_F(ApplyFileFormTest, ApplyWritesTheCheckedRowsAndOneUndoGivesBackEveryValue) {
  const std::string before = KeyTreeListing(RegistryRoot::CurrentUser, key_);
  OpenPreview([&](app::TApplyFileForm& preview) {
    ASSERT_EQ(preview.lvRows->RowCount(), 3);
    // The row left unchecked is not written.
    User().ToggleCheck(*preview.lvRows, 1);
    User().Click(*preview.bApply);
  });
  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(key_));
  EXPECT_EQ(registry.ReadString("Changed"), "new");
  EXPECT_EQ(registry.ReadInteger("Deleted"), 5);
  EXPECT_EQ(registry.ReadInteger("New"), 7);

  // What Ctrl+Z in the main window takes back: the last change, all of the file.
  const std::vector<std::uint64_t> last = core::LastSessionChange(*journal_);
  ASSERT_EQ(last.size(), 2u);
  for (const std::uint64_t id : last) {
    EXPECT_EQ(journal_->Find(id)->context.setting, "Применён файл Настройки.reg");
  }
  SilentDialogs dialogs;
  EXPECT_EQ(core::UndoRecords(*journal_, last, dialogs), 2);
  EXPECT_EQ(dialogs.told, "");
  EXPECT_EQ(KeyTreeListing(RegistryRoot::CurrentUser, key_), before);
}

TEST_F(ApplyFileFormTest, TheJournalWindowShowsTheApplyAsOneRowThatItsUndoTakesBackWhole) {
  const std::string before = KeyTreeListing(RegistryRoot::CurrentUser, key_);
  ui::Owned<app::TJournalForm> form(new app::TJournalForm(nullptr, *journal_));
  form->Show();
  User().Pump();
  User().AnswerNextOpenDialog(regFile_);
  User().AnswerNextModal([&](ui::TForm& modal) {
    User().Pump();
    User().Click(*dynamic_cast<app::TApplyFileForm&>(modal).bApply);
  });
  User().PressKey(*form, 'O', ui::ssCtrl);
  User().Pump();
  ASSERT_EQ(form->lvChanges->RowCount(), 1);
  EXPECT_EQ(form->RowRecords(0).size(), 3u);
  EXPECT_EQ(form->lvChanges->CellText(0, 2), "Применён файл Настройки.reg");
  form->ToggleRow(0);
  EXPECT_EQ(form->lvChanges->RowCount(), 4);
  User().ToggleCheck(*form->lvChanges, 0);
  User().Click(*form->bUndoChosen);
  User().Pump();
  EXPECT_EQ(KeyTreeListing(RegistryRoot::CurrentUser, key_), before);
}

TEST_F(ApplyFileFormTest, APolicyFileAsksItsRootPreselectedFromItsFolderAndReadsItAgainOnAChange) {
  // "PReg", version 1, one record [key;name;REG_DWORD;4;1] in UTF-16 LE.
  const auto utf16 = [](const std::string& text) {
    std::string out;
    for (const char c : text) out += std::string{c, '\0'};
    return out;
  };
  const std::string number(std::string("\x04\0\0\0", 4));
  const std::string record = utf16("[") + utf16(key_) + std::string(2, '\0') + utf16(";") +
                             utf16("Policy") + std::string(2, '\0') + utf16(";") + number +
                             utf16(";") + number + utf16(";") + std::string("\x01\0\0\0", 4) +
                             utf16("]");
  const std::string folder = folder_.File("gpo") + platform::kPathDelimiter + "User";
  ASSERT_TRUE(platform::MakeDirectory(folder_.File("gpo")));
  ASSERT_TRUE(platform::MakeDirectory(folder));
  const std::string pol = folder + platform::kPathDelimiter + "Registry.pol";
  platform::WriteFileAtomically(pol, std::string("PReg\x01\0\0\0", 8) + record);

  ui::Owned<app::TApplyFileForm> preview(new app::TApplyFileForm(nullptr, pol, journal_.get()));
  preview->Show();
  User().Pump();
  ASSERT_TRUE(preview->IsPolicy());
  EXPECT_EQ(preview->lRoot->Caption(),
            "Для компьютера (HKEY_LOCAL_MACHINE) или для пользователя (HKEY_CURRENT_USER)?");
  EXPECT_TRUE(preview->rbUser->Checked());
  ASSERT_EQ(preview->lvRows->RowCount(), 1);
  EXPECT_EQ(preview->lvRows->CellText(0, 0), "HKEY_CURRENT_USER\\" + key_ + " : Policy");
  User().Click(*preview->rbMachine);
  User().Pump();
  ASSERT_EQ(preview->lvRows->RowCount(), 1);
  EXPECT_EQ(preview->lvRows->CellText(0, 0), "HKEY_LOCAL_MACHINE\\" + key_ + " : Policy");
}

// A file of many values is held against the machine a slice at a time: the
// window shows how far it got, takes no "Применить" meanwhile, and ends with
// every row, each checked.
TEST_F(ApplyFileFormTest, ALargeFileFillsItsRowsSliceBySliceAndAppliesOnlyOnceDone) {
  constexpr int kValues = 10000;
  std::string body = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + key_ + "\\Many]\r\n";
  for (int i = 0; i < kValues; ++i) {
    body += "\"Value " + std::to_string(i) + "\"=dword:" + std::to_string(10000000 + i) + "\r\n";
  }
  platform::WriteFileAtomically(regFile_, body);
  bool shown = false;
  OpenPreview([&](app::TApplyFileForm& preview) {
    shown = true;
    for (int waited = 0; preview.Reading() && waited < 30000; waited += 20) {
      EXPECT_EQ(preview.lUnchanged->Caption().rfind("Загрузка… ", 0), 0u)
          << preview.lUnchanged->Caption();
      EXPECT_FALSE(preview.bApply->Enabled());
      User().Wait(20);
    }
    ASSERT_FALSE(preview.Reading());
    // The key, then each value.
    ASSERT_EQ(preview.lvRows->RowCount(), kValues + 1);
    EXPECT_EQ(preview.lvRows->CellText(kValues, 0),
              "HKEY_CURRENT_USER\\" + key_ + "\\Many : Value " + std::to_string(kValues - 1));
    EXPECT_TRUE(preview.lvRows->RowChecked(kValues));
    EXPECT_TRUE(preview.bApply->Enabled());
    User().Click(*preview.bCancel);
  });
  EXPECT_TRUE(shown);
  platform::TRegistry registry;
  EXPECT_FALSE(registry.OpenKeyReadOnly(key_ + "\\Many")) << "Отмена writes nothing";
}

}  // namespace
}  // namespace uitest
