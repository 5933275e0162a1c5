// What only the real windows and the registry's security can show of the
// tuning frames: whom the notice preview belongs to, a refused write of a
// modem's strings that loses none of them, and an adapter key that refuses
// changes.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "MachineKeys.h"
#include "ReadOnlyKey.h"
#include "SavedKeyTree.h"
#include "UiDriver.h"
#include "frames/InternetFrame.h"
#include "frames/LogOnMessageFrame.h"
#include "frames/ModemsFrame.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

const std::string kNotice = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Winlogon";
const std::string kModems = "System\\CurrentControlSet\\Services\\Class\\Modem";
const std::string kNetTrans = "System\\CurrentControlSet\\Services\\Class\\NetTrans";
const std::string kMstcp = "System\\CurrentControlSet\\Services\\VxD\\MSTCP";
const std::string kNwLink = "System\\CurrentControlSet\\Services\\VxD\\NWLink";

// The owner of each dialog window created on this thread while it lives.
class DialogOwners {
 public:
  DialogOwners() {
    owners_ = &seen_;
    hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
  }
  ~DialogOwners() {
    UnhookWindowsHookEx(hook_);
    owners_ = nullptr;
  }
  DialogOwners(const DialogOwners&) = delete;
  DialogOwners& operator=(const DialogOwners&) = delete;
  const std::vector<HWND>& Seen() const { return seen_; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND && owners_) {
      const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(lparam)->lpcs;
      wchar_t name[16] = {};
      GetClassNameW(reinterpret_cast<HWND>(wparam), name, 16);
      if (std::wstring(name) == L"#32770") owners_->push_back(create.hwndParent);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
  static inline std::vector<HWND>* owners_ = nullptr;
  HHOOK hook_ = nullptr;
  std::vector<HWND> seen_;
};

class TuningFramesWindows : public UiTest {
 protected:
  template <class Frame>
  Frame& Open() {
    form_ = NewForm(400, 300);
    auto* frame = new Frame(form_);
    frame->SetParent(form_);
    frame->SetAlign(ui::alClient);
    form_->Show();
    User().Wait(100);
    return *frame;
  }

  testsupport::SavedKeyTree notice_{platform::RegistryRoot::LocalMachine, kNotice};
  testsupport::SavedKeyTree modems_{platform::RegistryRoot::LocalMachine, kModems};
  ui::TForm* form_ = nullptr;
};

TEST_F(TuningFramesWindows, ThePreviewBelongsToTheWindowThatShowsTheFrame) {
  StoreString(kNotice, "LegalNoticeCaption", "Внимание");
  StoreString(kNotice, "LegalNoticeText", "Текст");
  auto& frame = Open<frames::TLogOnMessageFrame>();
  DialogOwners owners;
  User().AnswerNextMessageBox(ui::idOk);

  User().Click(*frame.SpeedButton1);

  ASSERT_EQ(owners.Seen().size(), 1u);
  EXPECT_EQ(owners.Seen()[0], ui::win32::Handle(*form_));
}

TEST_F(TuningFramesWindows, ARefusedWriteOfModemStringsLosesNone) {
  RemoveKey(kModems);
  const std::string init = kModems + "\\0000\\Init";
  StoreString(kModems + "\\0000", "Model", "Alpha 56K");
  StoreString(init, "1", "ATZ");
  StoreString(init, "Extra", "AT&F");
  const auto before = testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, init);
  auto& frame = Open<frames::TModemsFrame>();
  ASSERT_EQ(frame.edModemInit->Lines().Count(), 2);
  testsupport::ReadOnlyKey readOnly(HKEY_LOCAL_MACHINE, text::Widen(init));
  ASSERT_TRUE(readOnly.Applied());

  User().AnswerNextMessageBox(ui::idOk);
  User().Type(*frame.edModemInit, "X");

  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find("Не удалось записать в реестр"), std::string::npos) << seen[0].text;
  EXPECT_EQ(testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, init), before);
  EXPECT_FALSE(frame.Filling());
}

TEST_F(TuningFramesWindows, AnAdapterKeyThatRefusesChangesStopsOnlyTheMtu) {
  const testsupport::SavedKeyTree netTrans(platform::RegistryRoot::LocalMachine, kNetTrans);
  const testsupport::SavedKeyTree mstcp(platform::RegistryRoot::LocalMachine, kMstcp);
  const testsupport::SavedKeyTree nwLink(platform::RegistryRoot::LocalMachine, kNwLink);
  RemoveKey(kNetTrans);
  StoreString(kNetTrans + "\\0000", "DriverDesc", "TCP/IP");
  auto& frame = Open<frames::TInternetFrame>();
  User().Wait(200);
  ASSERT_EQ(frame.AdapterKey(), kNetTrans + "\\0000");
  {
    testsupport::ReadOnlyKey readOnly(HKEY_LOCAL_MACHINE, text::Widen(frame.AdapterKey()));
    ASSERT_TRUE(readOnly.Applied());
    User().Replace(*frame.cmbTTL, "64");
    EXPECT_EQ(StoredString(kMstcp, "DefaultTTL"), "64");
    EXPECT_TRUE(User().MessageBoxesSeen().empty());

    User().AnswerNextMessageBox(ui::idOk);
    User().Type(*frame.cmbMTU, "0");
    const auto seen = User().MessageBoxesSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find("Не удалось записать в реестр"), std::string::npos) << seen[0].text;
  }
  EXPECT_EQ(StoredString(frame.AdapterKey(), "MaxMTU"), std::nullopt);
  form_->Free();
}

}  // namespace
}  // namespace uitest
