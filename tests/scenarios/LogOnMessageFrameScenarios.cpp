// The logon notice frame on the registry of the machine: what it shows of
// the stored notice and of automatic logon, what typing and the two buttons
// write. The companion program's part is the Win32 tests'.
#include <optional>
#include <string>
#include <vector>

#include "MachineKeys.h"
#include "SavedKeyTree.h"
#include "UiDriver.h"
#include "frames/FrameCatalogue.h"
#include "frames/LogOnMessageFrame.h"

namespace uitest {
namespace {

const std::string kNotice = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Winlogon";
const std::string kLogOn = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";

class LogOnMessageFrameTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::TRegistry registry = MachineRegistry();
    registry.OpenKeyForWriting(kNotice);
    (void)registry.DeleteValue("LegalNoticeText");
    (void)registry.DeleteValue("LegalNoticeCaption");
    registry.OpenKeyForWriting(kLogOn);
    (void)registry.DeleteValue("AutoAdminLogon");
  }
  void Open() {
    form_ = NewForm(400, 300);
    frame_ = new frames::TLogOnMessageFrame(form_);
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Pump();
  }
  frames::TLogOnMessageFrame& Frame() { return *frame_; }
  static std::optional<std::string> NoticeText() {
    return StoredString(kNotice, "LegalNoticeText");
  }
  static std::optional<std::string> NoticeCaption() {
    return StoredString(kNotice, "LegalNoticeCaption");
  }

  testsupport::SavedKeyTree notice_{platform::RegistryRoot::LocalMachine, kNotice};
  testsupport::SavedKeyTree logOn_{platform::RegistryRoot::LocalMachine, kLogOn};
  ui::TForm* form_ = nullptr;
  frames::TLogOnMessageFrame* frame_ = nullptr;
};

TEST_F(LogOnMessageFrameTest, TheCatalogueBuildsItByItsName) {
  const frames::CatalogueFrame* entry = frames::FindBuiltInFrame("LogOnMessageFrame");
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->create, nullptr);
  ui::TFrame* frame = entry->create(NewForm());
  EXPECT_NE(dynamic_cast<frames::TLogOnMessageFrame*>(frame), nullptr);
}

TEST_F(LogOnMessageFrameTest, TypingATitleWritesBothValues) {
  Open();
  EXPECT_EQ(Frame().edTitle->Text(), "");
  EXPECT_EQ(Frame().edText->Text(), "");
  EXPECT_FALSE(Frame().cbEnableAutoLogOnNT->Checked());

  User().Type(*Frame().edTitle, "В");
  EXPECT_EQ(NoticeCaption(), "В");
  EXPECT_EQ(NoticeText(), "");
  User().Type(*Frame().edTitle, "нимание");
  EXPECT_EQ(NoticeCaption(), "Внимание");
  EXPECT_EQ(NoticeText(), "");
}

TEST_F(LogOnMessageFrameTest, TheTextIsStoredWithCrLfAndReadBackAsLines) {
  Open();
  User().Replace(*Frame().edText, "Вход только для своих.\r\nЧужим нельзя.");
  EXPECT_EQ(NoticeText(), "Вход только для своих.\r\nЧужим нельзя.");
  EXPECT_EQ(NoticeCaption(), "");
  User().Type(*Frame().edText, "!");
  EXPECT_EQ(NoticeText(), "Вход только для своих.\r\nЧужим нельзя.!");

  Frame().Free();
  StoreString(kNotice, "LegalNoticeCaption", "Внимание");
  Open();
  EXPECT_EQ(Frame().edText->Lines().Vector(),
            (std::vector<std::string>{"Вход только для своих.", "Чужим нельзя.!"}));
  EXPECT_EQ(Frame().edTitle->Text(), "Внимание");
}

TEST_F(LogOnMessageFrameTest, ANoticePartThatIsNoStringEmptiesBoth) {
  struct Case {
    const char* what;
    const char* integerValue;  // the value stored as a number
  };
  for (const Case& test :
       {Case{"text", "LegalNoticeText"}, Case{"caption", "LegalNoticeCaption"}}) {
    SCOPED_TRACE(test.what);
    StoreString(kNotice, "LegalNoticeText", "Текст");
    StoreString(kNotice, "LegalNoticeCaption", "Заголовок");
    {
      platform::TRegistry registry = MachineRegistry();
      registry.OpenKeyForWriting(kNotice);
      registry.WriteInteger(test.integerValue, 1);
    }
    Open();
    EXPECT_EQ(Frame().edText->Text(), "");
    EXPECT_EQ(Frame().edTitle->Text(), "");
    Frame().Free();
  }
}

TEST_F(LogOnMessageFrameTest, TheBoxShowsAutomaticLogOnOnlyForTheStringOne) {
  struct Case {
    std::optional<std::string> stored;
    bool checked;
  };
  const std::vector<Case> cases = {
      {std::nullopt, false}, {"0", false}, {"1", true}, {"11", false}, {"", false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.stored.value_or("(absent)"));
    platform::TRegistry registry = MachineRegistry();
    registry.OpenKeyForWriting(kLogOn);
    (void)registry.DeleteValue("AutoAdminLogon");
    if (test.stored) registry.WriteString("AutoAdminLogon", *test.stored);
    Open();
    EXPECT_EQ(Frame().cbEnableAutoLogOnNT->Checked(), test.checked);
    // Loading it wrote nothing.
    EXPECT_EQ(StoredString(kLogOn, "AutoAdminLogon"), test.stored);
    Frame().Free();
  }
  platform::TRegistry registry = MachineRegistry();
  registry.OpenKeyForWriting(kLogOn);
  registry.WriteInteger("AutoAdminLogon", 1);
  Open();
  EXPECT_FALSE(Frame().cbEnableAutoLogOnNT->Checked()) << "a number";
}

TEST_F(LogOnMessageFrameTest, TheClearButtonEmptiesTheFieldsAndDeletesBothValues) {
  StoreString(kNotice, "LegalNoticeText", "Текст");
  StoreString(kNotice, "LegalNoticeCaption", "Заголовок");
  Open();
  ASSERT_EQ(Frame().edTitle->Text(), "Заголовок");

  User().Click(*Frame().SpeedButton2);
  EXPECT_EQ(Frame().edTitle->Text(), "");
  EXPECT_EQ(Frame().edText->Text(), "");
  EXPECT_EQ(NoticeText(), std::nullopt);
  EXPECT_EQ(NoticeCaption(), std::nullopt);
  EXPECT_FALSE(Frame().Filling());

  // Typing afterwards writes again.
  User().Type(*Frame().edTitle, "A");
  EXPECT_EQ(NoticeCaption(), "A");
}

TEST_F(LogOnMessageFrameTest, WithoutTheNoticeKeyShowingAndClearingMakeNoKey) {
  RemoveKey(kNotice);
  Open();
  EXPECT_EQ(Frame().edText->Text(), "");
  EXPECT_FALSE(KeyExists(kNotice));
  User().Click(*Frame().SpeedButton2);
  EXPECT_FALSE(KeyExists(kNotice));
  User().Type(*Frame().edText, "Т");
  EXPECT_EQ(NoticeText(), "Т");
}

TEST_F(LogOnMessageFrameTest, ThePreviewShowsTheNoticeAsAWarning) {
  for (const std::string title : {"Внимание", ""}) {
    SCOPED_TRACE(title);
    StoreString(kNotice, "LegalNoticeText", "Первая строка\r\nвторая");
    StoreString(kNotice, "LegalNoticeCaption", title);
    Open();
    User().AnswerNextMessageBox(ui::idOk);
    User().Click(*Frame().SpeedButton1);
    const std::vector<MessageBoxSeen> seen = User().MessageBoxesSeen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().caption, title);
    EXPECT_EQ(seen.back().text, "Первая строка\nвторая");
    Frame().Free();
  }
}

}  // namespace
}  // namespace uitest
