// The native stand-ins of the clock, the program's folder and its resources.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Process.h"
#include "platform/Resources.h"

namespace {

TEST(Clock, LinuxShowsFixedTimeAndDateForms) {
  struct Case {
    platform::LocalDateTime moment;
    const char* time;
    const char* date;
  };
  const Case cases[] = {
      {{2024, 3, 9, 7, 5, 9}, "07:05:09", "09.03.2024"},
      {{1999, 12, 31, 23, 59, 59}, "23:59:59", "31.12.1999"},
      {{2024, 2, 29, 0, 0, 0}, "00:00:00", "29.02.2024"},
  };
  for (const Case& c : cases) {
    const auto& m = c.moment;
    const std::string label =
        std::to_string(m.year) + "-" + std::to_string(m.month) + "-" + std::to_string(m.day);
    EXPECT_EQ(platform::TimeText(c.moment), c.time) << label;
    EXPECT_EQ(platform::DateText(c.moment), c.date) << label;
  }
}

TEST(Clock, NowIsARealMoment) {
  EXPECT_EQ(platform::CurrentTimeText().size(), 8u);
  EXPECT_EQ(platform::CurrentDateText().size(), 10u);
  EXPECT_GE(platform::LocalNow().year, 2024);
}

TEST(Process, ExecutableFolderHoldsTheRunningProgram) {
  const std::string folder = platform::ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(access((folder + "lumbrel_native_tests").c_str(), X_OK), 0) << folder;
}

TEST(Resources, TheNativeBuildHasNoneAndSaysWhich) {
  try {
    (void)platform::ResourceBytes("INIDB", "ORIGINAL_DB");
    FAIL() << "no exception";
  } catch (const platform::Exception& error) {
    EXPECT_NE(error.Message().find("ORIGINAL_DB"), std::string::npos) << error.Message();
    EXPECT_NE(error.Message().find("INIDB"), std::string::npos) << error.Message();
  }
}

}  // namespace
