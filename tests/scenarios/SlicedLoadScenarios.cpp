// A frame's load in slices, on the "New" menu frame over a slow registry:
// it shows "Загрузка…" meanwhile, ends with exactly the rows of a whole
// reading, and a frame destroyed before the end writes nothing and leaves
// nothing behind that runs.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "MenuCreateFrameTest.h"
#include "SlowReadingStore.h"
#include "frames/ShellNewEntries.h"
#include "platform/Registry.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

constexpr int kTypes = 150;

bool ShowsLoading(const ui::TComponent& owner) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    const auto* label = dynamic_cast<const ui::TLabel*>(owner.Components(i));
    if (label && label->Caption() == "Загрузка…" && label->Showing()) return true;
    if (ShowsLoading(*owner.Components(i))) return true;
  }
  return false;
}

class SlicedLoadTest : public MenuCreateFrameTest {
 protected:
  void SetUp() override {
    MenuCreateFrameTest::SetUp();
    slow_ = std::make_unique<testsupport::SlowReadingStore>(platform::CurrentRegistryStore(),
                                                            std::chrono::microseconds(400));
    for (int i = 0; i < kTypes; ++i) {
      const std::string number = std::to_string(i);
      keys_.MakeType(".lumbrelsliced" + number, "LumbrelSliced.type" + number,
                     "Нарезанный тип " + number, i % 3 == 0 ? "\\Sub" : "");
    }
  }
  // The frame made and shown, its load begun, not waited for.
  void Open() {
    form_ = NewForm(360, 300);
    frame_ = new frames::TMenuCreateFrame(form_);
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Pump();
  }
  // Asked after every millisecond: on the virtual clock, every tick.
  bool WaitUntil(const std::function<bool()>& done, int within = 20000) {
    for (int waited = 0; !done() && waited < within; ++waited) User().Wait(1);
    return done();
  }

  std::unique_ptr<testsupport::SlowReadingStore> slow_;
};

TEST_F(SlicedLoadTest, ShowsLoadingMeanwhileAndEndsWithTheRowsOfAWholeReading) {
  frames::ShellNewEntries whole;
  {
    platform::TRegistry registry;
    whole = frames::ReadShellNewEntries(registry);
  }
  ASSERT_GE(whole.Count(), kTypes);
  int writes = 0;
  {
    const platform::ScopedRegistryStore slowly(*slow_);
    Open();
    ASSERT_TRUE(WaitUntil([&] { return frame_->LoadingInSlices(); }, 200));
    EXPECT_FALSE(frame_->Loaded());
    EXPECT_TRUE(ShowsLoading(*frame_));
    EXPECT_FALSE(frame_->lstMenuCreate->Visible()) << "the bar stands in the list's place";
    ASSERT_TRUE(WaitUntil([&] { return frame_->Loaded(); }));
    writes = slow_->Writes();
  }
  EXPECT_EQ(writes, 0) << "showing writes nothing";
  EXPECT_FALSE(frame_->LoadingInSlices());
  EXPECT_FALSE(ShowsLoading(*frame_));
  EXPECT_TRUE(frame_->lstMenuCreate->Visible());
  EXPECT_EQ(frame_->Entries().Extensions, whole.Extensions);
  EXPECT_EQ(frame_->Entries().ShellNewParents, whole.ShellNewParents);
  EXPECT_EQ(frame_->Entries().Descriptions, whole.Descriptions);
  ExpectRowsAreTheDescriptions();
  ExpectButtons(true, false, false);
}

TEST_F(SlicedLoadTest, AFrameDestroyedOrReloadedMidLoadDropsTheRestAndWritesNothing) {
  const platform::ScopedRegistryStore slowly(*slow_);
  Open();
  ASSERT_TRUE(WaitUntil([&] { return frame_->LoadingInSlices(); }, 200));
  // A reload begins the reading again, in the same place.
  frame_->Reload();
  ASSERT_TRUE(frame_->LoadingInSlices());
  EXPECT_TRUE(ShowsLoading(*frame_));
  EXPECT_FALSE(frame_->lstMenuCreate->Visible());
  EXPECT_EQ(frame_->lstMenuCreate->Items().Count(), 0) << "no row before the whole is read";
  frame_->Free();
  frame_ = nullptr;
  // Its timers went with it: the time that passes reads nothing more.
  User().Wait(300);
  EXPECT_EQ(slow_->Writes(), 0);
}

TEST_F(SlicedLoadTest, TheWalkReadInPiecesOfAnySizeFindsWhatTheWholeReadingFinds) {
  platform::TRegistry registry;
  const frames::ShellNewEntries whole = frames::ReadShellNewEntries(registry);
  for (const int piece : {1, 7, 1000000}) {
    SCOPED_TRACE(piece);
    platform::TRegistry pieces;
    frames::ShellNewReader reader(pieces);
    int steps = 0;
    while (!reader.Step(piece)) {
      ASSERT_LE(reader.Done(), reader.Total());
      ++steps;
    }
    EXPECT_EQ(reader.Done(), reader.Total());
    const frames::ShellNewEntries read = reader.Take();
    EXPECT_EQ(read.Extensions, whole.Extensions);
    EXPECT_EQ(read.Descriptions, whole.Descriptions);
    EXPECT_EQ(read.ShellNewParents, whole.ShellNewParents);
    if (piece == 1) {
      EXPECT_GT(steps, whole.Count());
    }
  }
}

}  // namespace
}  // namespace uitest
