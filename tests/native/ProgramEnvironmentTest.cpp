// The program's environment: what tests may replace.
#include <gtest/gtest.h>

#include "app/ProgramEnvironment.h"

namespace {

TEST(ProgramEnvironment, BootOptionsFileIsTheFixedPathUnlessReplaced) {
  EXPECT_EQ(app::Environment().MsdosSysPath, "c:\\msdos.sys");
  app::ProgramEnvironment replaced{"/tmp/", [] { return std::string(); }};
  replaced.MsdosSysPath = "/tmp/msdos.sys";
  app::ScopedEnvironment scope(replaced);
  EXPECT_EQ(app::Environment().MsdosSysPath, "/tmp/msdos.sys");
}

}  // namespace
