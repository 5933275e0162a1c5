// The program's environment: what tests may replace.
#include <gtest/gtest.h>

#include "app/ProgramEnvironment.h"
#include "frames/MsdosSysPath.h"

namespace {

TEST(ProgramEnvironment, BootOptionsFileIsTheFixedPathUnlessReplaced) {
  EXPECT_EQ(app::Environment().MsdosSysPath, "c:\\msdos.sys");
  EXPECT_EQ(frames::MsdosSysPath(), "c:\\msdos.sys");
  app::ProgramEnvironment replaced{"/tmp/", [] { return std::string(); }};
  replaced.MsdosSysPath = "/tmp/msdos.sys";
  app::ScopedEnvironment scope(replaced);
  EXPECT_EQ(app::Environment().MsdosSysPath, "/tmp/msdos.sys");
  // The frame that edits it learns it there.
  EXPECT_EQ(frames::MsdosSysPath(), "/tmp/msdos.sys");
}

TEST(ProgramEnvironment, TheBootOptionsFileComesBackWithTheEnvironmentBefore) {
  app::ProgramEnvironment outer{"/tmp/", [] { return std::string(); }};
  outer.MsdosSysPath = "/tmp/outer.sys";
  {
    app::ScopedEnvironment outerScope(outer);
    {
      app::ProgramEnvironment inner = outer;
      inner.MsdosSysPath = "/tmp/inner.sys";
      app::ScopedEnvironment innerScope(inner);
      EXPECT_EQ(frames::MsdosSysPath(), "/tmp/inner.sys");
    }
    EXPECT_EQ(frames::MsdosSysPath(), "/tmp/outer.sys");
  }
  EXPECT_EQ(frames::MsdosSysPath(), "c:\\msdos.sys");
}

}  // namespace
