// A logon notice of 65 000 characters in the real main window under Wine:
// the window answers all the while the frame shows it and a resize wraps it
// anew, and the edit field ends up holding the whole notice.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "AnswerWatch.h"
#include "MachineKeys.h"
#include "ProgramTest.h"
#include "SavedKeyTree.h"
#include "frames/LogOnMessageFrame.h"
#include "platform/Text.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

const std::string kNotice = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Winlogon";
// What a blocked window may cost the user before he notices.
constexpr double kAnswerWithinMs = 250;

// One paragraph without a line break, the way a notice is typed: the edit
// field has to wrap all of it.
std::string LongNotice(bool words) {
  const std::string piece = words ? "Только для служебного пользования. " : "Вход";
  std::string notice;
  while (text::Widen(notice).size() + text::Widen(piece).size() <= 65000) notice += piece;
  while (text::Widen(notice).size() < 65000) notice += "ж";
  return notice;
}

class LongNoticeWindows : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    RemoveKey(kNotice);
  }
  frames::TLogOnMessageFrame* SelectLogOnFrame() {
    for (ui::TTreeNode* node = form_->tvList->Items().GetFirstNode(); node;
         node = node->GetNext()) {
      if (node->Text() == "Вход в систему") {
        User().ClickNode(*form_->tvList, *node);
        break;
      }
    }
    return dynamic_cast<frames::TLogOnMessageFrame*>(form_->CurrentFrame());
  }
  // Until the edit field holds `length` characters and takes input; false
  // when it does not within the time.
  bool WaitUntilHeld(ui::TMemo& memo, size_t length) {
    HWND edit = ui::win32::Handle(memo);
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (GetTickCount64() < deadline) {
      const bool readOnly = GetWindowLongW(edit, GWL_STYLE) & ES_READONLY;
      if (!readOnly && static_cast<size_t>(GetWindowTextLengthW(edit)) == length) return true;
      User().Wait(20);
    }
    return false;
  }

  testsupport::SavedKeyTree notice_{platform::RegistryRoot::LocalMachine, kNotice};
};

TEST_F(LongNoticeWindows, TheFrameAnswersWhileItShowsAndRewrapsTheWholeNotice) {
  for (const bool words : {true, false}) {
    SCOPED_TRACE(words ? "words" : "one long word");
    const std::string notice = LongNotice(words);
    const size_t length = text::Widen(notice).size();
    StoreString(kNotice, "LegalNoticeText", notice);
    StoreString(kNotice, "LegalNoticeCaption", "Внимание");
    form_ = new app::TMainForm(ui::Application);
    form_->Show();
    User().Wait(100);

    testsupport::AnswerWatch watch(ui::win32::Handle(*form_));
    const ULONGLONG started = GetTickCount64();
    frames::TLogOnMessageFrame* frame = SelectLogOnFrame();
    ASSERT_NE(frame, nullptr);
    // Compared whole, told by length: the text itself is too long to read.
    EXPECT_TRUE(frame->edText->Text() == notice) << frame->edText->Text().size();
    ASSERT_TRUE(WaitUntilHeld(*frame->edText, length));
    const ULONGLONG shown = GetTickCount64() - started;
    // The tree made narrower: the field wraps at another width.
    form_->tvList->SetWidth(form_->tvList->Width() - 40);
    ASSERT_TRUE(WaitUntilHeld(*frame->edText, length));
    const double longest = watch.Stop();
    std::printf("[ figures  ] %s: held whole after %llu ms, longest unanswered %.0f ms\n",
                words ? "words" : "one long word", shown, longest);
    EXPECT_LT(longest, kAnswerWithinMs);

    std::wstring held(length + 1, L'\0');
    held.resize(static_cast<size_t>(GetWindowTextW(ui::win32::Handle(*frame->edText), held.data(),
                                                   static_cast<int>(length + 1))));
    EXPECT_TRUE(text::Narrow(held) == notice) << held.size() << " of " << length;
    // Once held, the field is the user's: a keystroke writes the whole notice.
    const ULONGLONG typed = GetTickCount64();
    User().Type(*frame->edText, "!");
    std::printf("[ figures  ] a keystroke at the end: %llu ms\n", GetTickCount64() - typed);
    const std::string stored = StoredString(kNotice, "LegalNoticeText").value_or("");
    EXPECT_TRUE(stored == notice + "!")
        << stored.size() << ", ends in "
        << stored.substr(stored.size() - std::min<size_t>(stored.size(), 8));
    form_->Free();
    form_ = nullptr;
  }
}

}  // namespace
}  // namespace uitest
