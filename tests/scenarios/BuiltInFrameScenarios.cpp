// The shape every built-in frame shares: when it loads, that its own filling
// writes nothing, what a refused write leaves on show and tells, and a modal
// step that does not run twice at once nor touches a frame gone meanwhile.
#include <string>

#include "UiDriver.h"
#include "frames/BuiltInFrame.h"
#include "frames/FrameCatalogue.h"
#include "ui/StdCtrls.h"

namespace uitest {
namespace {

using LoadTime = frames::TBuiltInFrame::LoadTime;

// One field over a value the frame keeps itself, which can refuse writes.
class TProbeFrame : public frames::TBuiltInFrame {
 public:
  static constexpr frames::FrameSetting kSettings[] = {
      {"edValue",
       "Значение пробы",
       "Что проба хранит",
       {frames::SettingPlace::Kind::Registry, platform::RegistryRoot::CurrentUser,
        "Software\\Lumbrel test probe", "Value"}},
  };

  TProbeFrame(ui::TComponent* owner, LoadTime when) : TBuiltInFrame(owner, kSettings) {
    Build(when);
  }

  ui::TEdit* edValue = nullptr;
  ui::TEdit* edOther = nullptr;
  std::string stored = "прежнее";
  bool refuse = false;
  int loads = 0;
  int writes = 0;
  int told = 0;
  bool loadedWhileFilling = false;

  using TBuiltInFrame::InModalStep;
  using TBuiltInFrame::RunModal;

 protected:
  void BuildControls() override {
    edValue = new ui::TEdit(this);
    edValue->SetName("edValue");
    edValue->SetParent(this);
    edValue->SetBounds(8, 8, 200, ui::metrics::kEditHeight);
    edValue->SetHint(std::string(kSettings[0].hint));
    edValue->OnChange = [this](ui::TObject*) { Changed(); };
    edOther = new ui::TEdit(this);
    edOther->SetName("edOther");
    edOther->SetParent(this);
    edOther->SetBounds(8, 40, 200, ui::metrics::kEditHeight);
  }
  void Load() override {
    ++loads;
    loadedWhileFilling = Filling();
    edValue->SetText(stored);
  }

 private:
  void Changed() {
    if (Filling()) return;
    WriteChange(
        [this] {
          ++writes;
          if (refuse) throw ui::Exception("Проба отказала в записи");
          stored = edValue->Text();
        },
        [this] { ++told; });
  }
};

class BuiltInFrameTest : public UiTest {
 protected:
  TProbeFrame& Make(LoadTime when) {
    form_ = NewForm(240, 100);
    frame_ = new TProbeFrame(form_, when);
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    return *frame_;
  }
  void TearDown() override {
    if (form_) form_->Free();
    UiTest::TearDown();
  }

  ui::TForm* form_ = nullptr;
  TProbeFrame* frame_ = nullptr;
};

TEST_F(BuiltInFrameTest, AFrameLoadsAtOnceOrOnceOnItsTickAfterShowingAndItsFillingWritesNothing) {
  TProbeFrame& atOnce = Make(LoadTime::AtOnce);
  EXPECT_EQ(atOnce.loads, 1);
  EXPECT_TRUE(atOnce.loadedWhileFilling);
  EXPECT_FALSE(atOnce.Filling());
  EXPECT_EQ(atOnce.edValue->Text(), "прежнее");
  form_->Free();

  TProbeFrame& later = Make(LoadTime::AfterShow);
  EXPECT_EQ(later.loads, 0);
  EXPECT_EQ(later.edValue->Text(), "");
  form_->Show();
  User().Wait(frames::TBuiltInFrame::kLoadDelay * 5);
  EXPECT_EQ(later.loads, 1);
  User().Wait(frames::TBuiltInFrame::kLoadDelay * 5);
  EXPECT_EQ(later.loads, 1) << "the tick loads once";
  EXPECT_TRUE(later.loadedWhileFilling);
  EXPECT_EQ(later.edValue->Text(), "прежнее");
  EXPECT_EQ(later.writes, 0);

  later.Reload();
  EXPECT_EQ(later.loads, 2);
  EXPECT_EQ(later.writes, 0);
}

TEST_F(BuiltInFrameTest, ARefusedWriteShowsWhatIsKeptAndIsToldOnce) {
  TProbeFrame& frame = Make(LoadTime::AtOnce);
  form_->Show();
  User().Pump();
  User().Type(*frame.edValue, "1");
  EXPECT_EQ(frame.stored, "прежнее1");
  EXPECT_EQ(frame.told, 1);
  EXPECT_TRUE(User().MessageBoxesSeen().empty());

  frame.refuse = true;
  User().AnswerNextMessageBox(ui::idOk);
  User().Type(*frame.edValue, "2");

  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Проба отказала в записи");
  EXPECT_EQ(frame.edValue->Text(), "прежнее1");
  EXPECT_EQ(frame.stored, "прежнее1");
  EXPECT_EQ(frame.writes, 2) << "the reload wrote nothing";
  EXPECT_EQ(frame.told, 2);
  EXPECT_FALSE(frame.Filling());
}

TEST_F(BuiltInFrameTest, AModalStepRunsAloneAndSaysWhetherTheFrameOutlivedIt) {
  TProbeFrame& frame = Make(LoadTime::AtOnce);
  int inner = 0;
  const bool ran = frame.RunModal([&] {
    EXPECT_TRUE(frame.InModalStep());
    EXPECT_FALSE(frame.RunModal([&] { ++inner; })) << "refused while the first runs";
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(inner, 0);
  EXPECT_FALSE(frame.InModalStep());
  EXPECT_TRUE(frame.RunModal([&] { ++inner; }));
  EXPECT_EQ(inner, 1);

  // What the loop let in freed the frame: the caller touches nothing of it.
  EXPECT_FALSE(frame.RunModal([&] { form_->Free(); }));
  form_ = nullptr;
}

TEST_F(BuiltInFrameTest, TheFrameShowsItsControlsHintsAndNamesTheirSettings) {
  TProbeFrame& frame = Make(LoadTime::AtOnce);
  EXPECT_TRUE(frame.edValue->ShowHint());
  ASSERT_NE(frame.SettingOf(*frame.edValue), nullptr);
  EXPECT_EQ(frame.SettingOf(*frame.edValue)->name, "Значение пробы");
  EXPECT_EQ(frame.SettingOf(*frame.edOther), nullptr);
  EXPECT_EQ(frame.Settings().size(), 1u);
}

// The search and the journal read a row's table without building its frame:
// every setting names a control the frame has, under the hint it shows.
TEST_F(BuiltInFrameTest, EachCatalogueRowsSettingsAreThoseOfItsFramesControls) {
  form_ = NewForm();
  for (const frames::CatalogueFrame& row : frames::BuiltInFrames()) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.create, nullptr);
    auto* frame = dynamic_cast<frames::TBuiltInFrame*>(row.create(form_));
    if (!frame) {
      EXPECT_TRUE(row.settings.empty()) << "a table on a frame not on the base";
      continue;
    }
    EXPECT_EQ(frame->Settings().data(), row.settings.data());
    EXPECT_EQ(frame->Settings().size(), row.settings.size());
    for (const frames::FrameSetting& setting : row.settings) {
      SCOPED_TRACE(std::string(setting.control));
      EXPECT_FALSE(setting.name.empty());
      EXPECT_FALSE(setting.place.key.empty());
      auto* control = dynamic_cast<ui::TControl*>(frame->FindComponent(setting.control));
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(frame->SettingOf(*control), &setting);
      EXPECT_EQ(control->Hint(), setting.hint);
    }
    frame->Free();
  }
}

}  // namespace
}  // namespace uitest
