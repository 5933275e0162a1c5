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
#include "ProgramTest.h"
#include "SlowReadingStore.h"
#include "app/MainForm.h"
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

class SlicedLoadMainWindow : public ProgramTest {
 protected:
  ui::TTreeNode* NodeTitled(const std::string& title) {
    ui::TTreeNode* node = form_->tvList->Items().GetFirstNode();
    while (node && node->Text() != title) node = node->GetNext();
    return node;
  }
  testsupport::ShellNewKeys keys_;
};

// The window's loop lets the messages through while it changes frames: the
// slices of the frame on its way out must leave it a moment with none due.
TEST_F(SlicedLoadMainWindow, AnotherNodeChosenMidLoadShowsItsFrameAtOnce) {
  for (int i = 0; i < kTypes; ++i) {
    const std::string number = std::to_string(i);
    keys_.MakeType(".lumbrelchange" + number, "LumbrelChange.type" + number, "Тип файла " + number);
  }
  // Slower still: the whole load takes several times what the change may.
  testsupport::SlowReadingStore slow(platform::CurrentRegistryStore(),
                                     std::chrono::microseconds(1000));
  const platform::ScopedRegistryStore slowly(slow);
  form_ = new app::TMainForm(ui::Application);
  form_->Show();
  form_->tvList->FullExpand();
  User().Pump();
  ui::TTreeNode* menu = NodeTitled("Меню \"Создать\"");
  ui::TTreeNode* about = NodeTitled("О программе");
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(about, nullptr);
  User().ClickNode(*form_->tvList, *menu);
  frames::TMenuCreateFrame* frame = nullptr;
  for (int waited = 0; waited < 2000; waited += 5) {
    frame = dynamic_cast<frames::TMenuCreateFrame*>(form_->CurrentFrame());
    if (frame && frame->LoadingInSlices()) break;
    User().Wait(5);
  }
  ASSERT_TRUE(frame && frame->LoadingInSlices());
  const ULONGLONG started = GetTickCount64();
  User().ClickNode(*form_->tvList, *about);
  for (int waited = 0; waited < 2000 && form_->CurrentFrame() == frame; waited += 5) {
    User().Wait(5);
  }
  const ULONGLONG changed = GetTickCount64() - started;
  std::printf("[ figures  ] the frame changed %llu ms after the click\n", changed);
  EXPECT_NE(form_->CurrentFrame(), frame);
  EXPECT_LT(changed, 300u) << "the change waited for the load";
  EXPECT_EQ(slow.Writes(), 0);
}

}  // namespace
}  // namespace uitest
