// A frame's load in slices answers the window's messages meanwhile: the
// "New" menu frame over a slow registry, watched from another thread as a
// user's clicks would wait.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "AnswerWatch.h"
#include "MenuCreateFrameTest.h"
#include "SlowReadingStore.h"
#include "ui/win32/Win32Backend.h"

namespace uitest {
namespace {

constexpr double kAnswerWithinMs = 100;
constexpr int kTypes = 200;

class SlicedLoadWindows : public MenuCreateFrameTest {};

TEST_F(SlicedLoadWindows, TheFrameAnswersWithin100MsWhileItLoads) {
  for (int i = 0; i < kTypes; ++i) {
    const std::string number = std::to_string(i);
    keys_.MakeType(".lumbrelanswer" + number, "LumbrelAnswer.type" + number, "Тип файла " + number);
  }
  testsupport::SlowReadingStore slow(platform::CurrentRegistryStore(),
                                     std::chrono::microseconds(400));
  const platform::ScopedRegistryStore slowly(slow);
  form_ = NewForm(360, 300);
  form_->Show();
  User().Pump();
  testsupport::AnswerWatch watch(ui::win32::Handle(*form_));
  const ULONGLONG started = GetTickCount64();
  frame_ = new frames::TMenuCreateFrame(form_);
  frame_->SetParent(form_);
  frame_->SetAlign(ui::alClient);
  bool sliced = false;
  for (int waited = 0; !frame_->Loaded() && waited < 20000; waited += 10) {
    User().Wait(10);
    sliced = sliced || frame_->LoadingInSlices();
  }
  const ULONGLONG loaded = GetTickCount64() - started;
  const double longest = watch.Stop();
  std::printf("[ figures  ] loaded after %llu ms, longest unanswered %.0f ms\n", loaded, longest);
  ASSERT_TRUE(frame_->Loaded());
  EXPECT_TRUE(sliced) << "the load took longer than one slice";
  EXPECT_LT(longest, kAnswerWithinMs);
  EXPECT_GE(frame_->Entries().Count(), kTypes);
  EXPECT_EQ(slow.Writes(), 0);
}

}  // namespace
}  // namespace uitest
