// The clock follows the user's own time and date formats, as the status strip
// must; the test sets distinctive ones and puts the old ones back.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace {

class UserFormats : public testing::Test {
 protected:
  void SetUp() override {
    oldTime_ = Read(LOCALE_STIMEFORMAT);
    oldDate_ = Read(LOCALE_SSHORTDATE);
    ASSERT_FALSE(oldTime_.empty());
    ASSERT_FALSE(oldDate_.empty());
  }
  void TearDown() override {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, oldTime_.c_str());
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, oldDate_.c_str());
  }
  static std::wstring Read(LCTYPE type) {
    wchar_t buffer[100];
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 100);
    return length > 0 ? std::wstring(buffer, length - 1) : std::wstring();
  }
  static void Set(LCTYPE type, const wchar_t* format) {
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, type, format)) << GetLastError();
  }

  std::wstring oldTime_, oldDate_;
};

TEST_F(UserFormats, TimeAndDateFollowTheUsersFormats) {
  const platform::LocalDateTime moment{2024, 3, 9, 17, 5, 9};
  Set(LOCALE_STIMEFORMAT, L"HH'ч' mm'м' ss's'");
  Set(LOCALE_SSHORTDATE, L"dd|MM|yyyy");
  EXPECT_EQ(platform::TimeText(moment), "17ч 05м 09s");
  EXPECT_EQ(platform::DateText(moment), "09|03|2024");

  Set(LOCALE_STIMEFORMAT, L"h:mm tt");
  Set(LOCALE_SSHORTDATE, L"yy-M-d");
  const std::string time = platform::TimeText(moment);
  EXPECT_TRUE(time.starts_with("5:05 ")) << time;  // followed by the afternoon marker
  EXPECT_EQ(platform::DateText(moment), "24-3-9");
}

TEST_F(UserFormats, TheCurrentMomentIsShownInThoseFormats) {
  Set(LOCALE_STIMEFORMAT, L"HH:mm:ss");
  Set(LOCALE_SSHORTDATE, L"yyyy.MM.dd");
  const std::string time = platform::CurrentTimeText();
  const std::string date = platform::CurrentDateText();
  ASSERT_EQ(time.size(), 8u) << time;
  EXPECT_EQ(time[2], ':');
  ASSERT_EQ(date.size(), 10u) << date;
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_EQ(date.substr(0, 4), std::to_string(now.wYear));
}

TEST(Process, ExecutableFolderIsTheTestsFolderWithItsBackslash) {
  const std::string folder = platform::ExecutableFolder();
  EXPECT_EQ(folder, text::Narrow(testsupport::ExecutableFolder()));
  EXPECT_TRUE(folder.ends_with("\\")) << folder;
}

}  // namespace
