// The journal window's export: its dialog offers the four forms and the
// revert, the file dialog or (for a policy) the folder dialog takes the
// target, the files are those the core gives for the chosen rows, and what
// the form cannot carry is told with its count.
#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "SavedKeyTree.h"
#include "TempFolder.h"
#include "UiDriver.h"
#include "app/JournalExportForm.h"
#include "app/JournalForm.h"
#include "core/Journal.h"
#include "core/JournalExport.h"
#include "core/JournalExportFiles.h"
#include "platform/ChangeSink.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

namespace uitest {
namespace {

using core::ExportFormat;
using platform::RegistryRoot;

std::string NewKey() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return "Software\\LumbrelTests\\journal-export-" + std::to_string(ticks);
}

class JournalExportWindowTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    journal_ = std::make_unique<core::TJournal>(folder_.File("journal.log"));
    platform::ScopedChangeSink recording(*journal_);
    std::uint64_t action = 0;
    journal_->ActionOf = [&action] { return ++action; };
    platform::TRegistry registry;
    registry.OpenKeyForWriting(key_);
    registry.WriteString("Текст", "значение");
    registry.WriteInteger("Число", 7);
    registry.OpenKeyForWriting(key_ + "\\Новый");
    // A file's change: none of the four forms carries it.
    platform::WriteFileAtomically(folder_.File("system.ini"), "[boot]\r\n");
    journal_->ActionOf = nullptr;
  }

  // The records of the rows, every row checked, as the window shows them.
  std::vector<const core::JournalRecord*> CheckAll(app::TJournalForm& form) {
    std::vector<const core::JournalRecord*> records;
    for (int i = 0; i < form.lvChanges->RowCount(); ++i) {
      User().ToggleCheck(*form.lvChanges, i);
      for (const std::uint64_t id : form.RowRecords(i)) records.push_back(journal_->Find(id));
    }
    return records;
  }

  // The user's choice in the export dialog, checked against what it shows first.
  void AnswerExportDialog(ui::TRadioButton* app::TJournalExportForm::*format, bool revert,
                          bool shownRevert, ui::TRadioButton* app::TJournalExportForm::*shown) {
    User().AnswerNextModal([=, this](ui::TForm& modal) {
      auto& dialog = dynamic_cast<app::TJournalExportForm&>(modal);
      User().Pump();
      EXPECT_EQ(dialog.lChosen->Caption(), "Выбрано изменений: 5. Сохранить их как:");
      EXPECT_TRUE((dialog.*shown)->Checked());
      EXPECT_EQ(dialog.cbRevert->Checked(), shownRevert);
      User().Click(*(dialog.*format));
      if (dialog.cbRevert->Checked() != revert) User().Click(*dialog.cbRevert);
      User().Click(*dialog.bSave);
    });
  }

  const std::string key_ = NewKey();
  testsupport::SavedKeyTree saved_{RegistryRoot::CurrentUser, key_};
  testsupport::TempFolder folder_;
  std::unique_ptr<core::TJournal> journal_;
};

TEST_F(JournalExportWindowTest, EachFormOfTheDialogWritesWhatTheCoreGivesForTheCheckedRows) {
  using Form = app::TJournalExportForm;
  const struct {
    ui::TRadioButton* Form::*button;
    ExportFormat format;
    bool revert;
    const char* target;
  } cases[] = {
      {&Form::rbReg, ExportFormat::Reg, false, "Изменения.reg"},
      {&Form::rbPol, ExportFormat::Pol, false, "Политика"},
      {&Form::rbPol, ExportFormat::Pol, true, "Откат политики"},
      {&Form::rbAnsible, ExportFormat::Ansible, true, "Откат.yml"},
      {&Form::rbWinGet, ExportFormat::WinGet, false, "Изменения.winget"},
  };
  ui::Owned<app::TJournalForm> form(new app::TJournalForm(nullptr, *journal_));
  form->Show();
  User().Pump();
  const std::vector<const core::JournalRecord*> records = CheckAll(*form);
  ASSERT_EQ(records.size(), 5u);
  // The dialog starts where the export before left it.
  ui::TRadioButton* Form::*shown = &Form::rbReg;
  bool shownRevert = false;
  for (const auto& c : cases) {
    const std::string target = folder_.File(c.target);
    AnswerExportDialog(c.button, c.revert, shownRevert, shown);
    if (c.format == ExportFormat::Pol) {
      ASSERT_TRUE(platform::MakeDirectory(target));
      User().AnswerNextFolderDialog(target);
    } else {
      User().AnswerNextOpenDialog(target);
    }
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*form->bExport);
    User().Pump();
    const core::ExportResult expected = core::ExportRecords(c.format, records, c.revert);
    ASSERT_FALSE(expected.notCarried.empty());
    for (const core::ExportFile& file : expected.files) {
      std::string path = target;
      if (!file.relativePath.empty()) path += platform::kPathDelimiter + file.relativePath;
      std::replace(path.begin(), path.end(), '\\', platform::kPathDelimiter);
      EXPECT_TRUE(testsupport::ReadBytes(path) == file.bytes) << path;
    }
    EXPECT_TRUE(platform::FileExists(core::NotCarriedFileName(target))) << target;
    const std::vector<MessageBoxSeen> seen = User().MessageBoxesSeen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().text, core::ExportDoneMessage(target, expected.notCarried.size(), "\n"));
    shown = c.button;
    shownRevert = c.revert;
  }
}

TEST_F(JournalExportWindowTest, CancellingTheDialogOrTheFileWritesNothing) {
  ui::Owned<app::TJournalForm> form(new app::TJournalForm(nullptr, *journal_));
  form->Show();
  User().Pump();
  CheckAll(*form);
  User().AnswerNextModal([&](ui::TForm& modal) {
    User().Pump();
    User().Click(*dynamic_cast<app::TJournalExportForm&>(modal).bCancel);
  });
  User().Click(*form->bExport);
  User().Pump();
  AnswerExportDialog(&app::TJournalExportForm::rbAnsible, false, false,
                     &app::TJournalExportForm::rbReg);
  User().AnswerNextOpenDialog(std::nullopt);
  User().Click(*form->bExport);
  User().Pump();
  EXPECT_EQ(platform::ListFolder(folder_.Path() + "*").size(), 2u);
  EXPECT_TRUE(User().MessageBoxesSeen().empty());
}

}  // namespace
}  // namespace uitest
