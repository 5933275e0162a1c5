// The journal window over 10 000 records in real windows under Wine: it
// opens, and fills again after an undo, while the window under it goes on
// answering; the list's window holds the rows' count, shows the records'
// texts and keeps the selected record selected across the refill.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "AnswerWatch.h"
#include "TempFolder.h"
#include "UiDriver.h"
#include "app/JournalForm.h"
#include "core/Journal.h"
#include "platform/ChangeSink.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

constexpr int kRecords = 10000;
// What a blocked window may cost the user before he notices, with room for
// a busy machine.
constexpr double kAnswerWithinMs = 250;

std::wstring CellText(HWND view, int row, int column) {
  wchar_t buffer[256]{};
  ListView_GetItemText(view, row, column, buffer, 256);
  return buffer;
}

class JournalFormWindows : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    key_ = L"Software\\LumbrelTests\\journal-form-" + std::to_wstring(GetCurrentProcessId());
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, key_.c_str());
    UiTest::TearDown();
  }
  // Each record an event of its own: value i set to i + 1. The newest is
  // really there, so that its undo asks nothing.
  void Fill(core::TJournal& journal) {
    std::uint64_t event = 0;
    journal.ActionOf = [&event] { return event; };
    for (int i = 0; i < kRecords; ++i) {
      ++event;
      const DWORD now = static_cast<DWORD>(i + 1);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(&now);
      journal.Changing(platform::RegistryValueChange(
          platform::RegistryRoot::CurrentUser, text::Narrow(key_), "V" + std::to_string(i),
          std::nullopt,
          platform::RegistryValue{platform::registry_type::Integer, {bytes, bytes + 4}}));
      journal.Changed(true);
    }
    journal.ActionOf = nullptr;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD newest = kRecords;
    RegSetValueExW(key, (L"V" + std::to_wstring(kRecords - 1)).c_str(), 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&newest), sizeof newest);
    RegCloseKey(key);
  }

  std::wstring key_;
  testsupport::TempFolder folder_;
};

TEST_F(JournalFormWindows, TenThousandRecordsOpenAndRefillWhileTheWindowUnderItAnswers) {
  core::TJournal journal(folder_.File("journal.log"));
  Fill(journal);
  ui::TForm* owner = NewForm();
  owner->Show();
  User().Pump();

  testsupport::AnswerWatch opening(ui::win32::Handle(*owner));
  auto* form = new app::TJournalForm(owner, journal);
  form->Show();
  User().Pump();
  const double opened = opening.Stop();
  HWND list = ui::win32::Handle(*form->lvChanges);
  EXPECT_EQ(ListView_GetItemCount(list), kRecords);
  EXPECT_EQ(CellText(list, 0, 5), L"10000");
  EXPECT_EQ(CellText(list, kRecords - 1, 5), L"1");

  // The newest record undone: its undo comes on top, the record stays selected.
  User().ClickItem(*form->lvChanges, 0);
  const platform::ScopedChangeSink recording(journal);
  testsupport::AnswerWatch refilling(ui::win32::Handle(*owner));
  User().Click(*form->bUndoChosen);
  const double refilled = refilling.Stop();
  EXPECT_EQ(ListView_GetItemCount(list), kRecords + 1);
  EXPECT_EQ(form->lvChanges->ItemIndex(), 1);
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 1);
  EXPECT_EQ(CellText(list, 1, 5), L"10000 (отменено)");
  std::printf("[ figures  ] longest unanswered: opening %.0f ms, refill %.0f ms\n", opened,
              refilled);
  EXPECT_LT(opened, kAnswerWithinMs);
  EXPECT_LT(refilled, kAnswerWithinMs);
  form->Free();
}

}  // namespace
}  // namespace uitest
