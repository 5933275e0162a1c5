#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "ui/Guards.h"

namespace {

TEST(FlagScope, PutsBackWhatTheFlagWasHoweverTheScopeIsLeft) {
  bool updating = false;
  {
    const ui::FlagScope outer(updating);
    EXPECT_TRUE(updating);
    { const ui::FlagScope inner(updating); }
    EXPECT_TRUE(updating) << "a nested scope cleared its caller's flag";
  }
  EXPECT_FALSE(updating);
  EXPECT_THROW(
      {
        const ui::FlagScope failing(updating);
        throw std::runtime_error("refused");
      },
      std::runtime_error);
  EXPECT_FALSE(updating) << "a failure left the owner deaf";
}

TEST(ReentryGuard, RefusesASecondStepAndOnlyTheFirstClearsTheFlag) {
  ui::ReentryFlag asking;
  {
    const ui::ReentryGuard first(asking);
    EXPECT_TRUE(first.Entered());
    {
      const ui::ReentryGuard second(asking);
      EXPECT_FALSE(second.Entered());
    }
    EXPECT_TRUE(asking.Active()) << "the refused step ended the running one";
  }
  EXPECT_FALSE(asking.Active());
  const ui::ReentryGuard next(asking);
  EXPECT_TRUE(next.Entered());
}

TEST(ReentryGuard, KnowsThatItsOwnerWasFreedDuringTheStep) {
  auto owner = std::make_unique<ui::ReentryFlag>();
  // Ends after its owner, as a handler does whose modal loop freed the frame:
  // under the sanitizer a write into the freed owner fails the test.
  const ui::ReentryGuard step(*owner);
  EXPECT_TRUE(step.OwnerAlive());
  owner.reset();
  EXPECT_FALSE(step.OwnerAlive());
}

}  // namespace
