// What only the real windows can show of the logon notice frame: whom the
// notice preview belongs to.
#include <windows.h>

#include <string>
#include <vector>

#include "FrameOnFormTest.h"
#include "MachineKeys.h"
#include "SavedKeyTree.h"
#include "frames/LogOnMessageFrame.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

const std::string kNotice = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Winlogon";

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

class LogOnMessageFrameWindows : public FrameOnFormTest {
 protected:
  testsupport::SavedKeyTree notice_{platform::RegistryRoot::LocalMachine, kNotice};
};

TEST_F(LogOnMessageFrameWindows, ThePreviewBelongsToTheWindowThatShowsTheFrame) {
  StoreString(kNotice, "LegalNoticeCaption", "Внимание");
  StoreString(kNotice, "LegalNoticeText", "Текст");
  auto& frame = Open<frames::TLogOnMessageFrame>();
  DialogOwners owners;
  User().AnswerNextMessageBox(ui::idOk);

  User().Click(*frame.SpeedButton1);

  ASSERT_EQ(owners.Seen().size(), 1u);
  EXPECT_EQ(owners.Seen()[0], ui::win32::Handle(*form_));
}

}  // namespace
}  // namespace uitest
