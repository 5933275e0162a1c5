#include "frames/BuiltInFrame.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "ui/StdCtrls.h"

namespace frames {

TBuiltInFrame::TBuiltInFrame(ui::TComponent* owner, FrameSettings settings)
    : TFrame(owner), settings_(settings) {
  // Every control shows its hint unless it says otherwise.
  SetShowHint(true);
}

const FrameSetting* TBuiltInFrame::SettingOf(const ui::TComponent& control) const {
  if (control.Name().empty()) return nullptr;
  return FindFrameSetting(settings_, control.Name());
}

void TBuiltInFrame::ApplySetting(ui::TControl& control, std::string_view name) const {
  control.SetName(std::string(name));
  if (const FrameSetting* setting = FindFrameSetting(settings_, name)) {
    control.SetHint(std::string(setting->hint));
  }
}

void TBuiltInFrame::Build(LoadTime when) {
  BuildControls();
  if (when == LoadTime::AtOnce) {
    Reload();
    return;
  }
  loadTimer_ = new ui::TTimer(this);
  loadTimer_->SetInterval(kLoadDelay);
  loadTimer_->OnTimer = [this](ui::TObject* sender) { LoadTimerTimer(sender); };
}

void TBuiltInFrame::Reload() {
  if (loadTimer_) loadTimer_->SetEnabled(false);
  // What a load in slices has not read yet is read anew by this one.
  EndSlices();
  {
    const ui::FlagScope filling(filling_);
    Load();
  }
  if (!slice_) {
    loaded_ = true;
    return;
  }
  if (RunSlices()) return;
  if (!sliceTimer_) {
    sliceTimer_ = new ui::TTimer(this);
    sliceTimer_->SetInterval(kSliceGap);
    sliceTimer_->OnTimer = [this](ui::TObject* sender) { SliceTimerTimer(sender); };
  }
  sliceTimer_->SetEnabled(true);
}

void TBuiltInFrame::LoadTimerTimer(ui::TObject*) { Reload(); }

void TBuiltInFrame::LoadInSlices(ui::TControl& cover, LoadSlice slice) {
  cover_ = &cover;
  slice_ = std::move(slice);
}

void TBuiltInFrame::SliceTimerTimer(ui::TObject*) {
  sliceTimer_->SetEnabled(false);
  // Counted from the end of the slice: a loop that lets the messages through
  // until none waits (a frame change) finds a moment with none due, and ends.
  if (slice_ && !RunSlices()) sliceTimer_->SetEnabled(true);
}

bool TBuiltInFrame::RunSlices() {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(kSliceBudget);
  LoadProgress progress;
  try {
    const ui::FlagScope filling(filling_);
    do {
      progress = slice_();
    } while (!progress.Finished() && Clock::now() < end);
  } catch (...) {
    // Told once, by the tick's fence: the next ticks do not read again.
    EndSlices();
    throw;
  }
  if (!progress.Finished()) {
    ShowLoading(progress);
    return false;
  }
  EndSlices();
  loaded_ = true;
  return true;
}

void TBuiltInFrame::ShowLoading(const LoadProgress& progress) {
  if (!loadingPanel_) {
    loadingPanel_ = new ui::TPanel(this);
    loadingPanel_->SetParent(cover_->Parent());
    loadingPanel_->SetBounds(cover_->Left(), cover_->Top(), cover_->Width(), cover_->Height());
    loadingPanel_->SetAlign(cover_->Align());
    auto* caption = new ui::TLabel(loadingPanel_);
    caption->SetParent(loadingPanel_);
    caption->SetCaption("Загрузка…");
    caption->SetBounds(8, 8, 200, 13);
    auto* trough = new ui::TPanel(loadingPanel_);
    trough->SetParent(loadingPanel_);
    trough->SetBevelOuter(ui::bvLowered);
    trough->SetBounds(8, 26, 200, 16);
    loadingBar_ = new ui::TPanel(loadingPanel_);
    loadingBar_->SetParent(trough);
    loadingBar_->SetBevelOuter(ui::bvRaised);
    loadingBar_->SetBounds(1, 1, 0, 14);
    cover_->SetVisible(false);
  }
  const int total = std::max(progress.total, 1);
  const int done = std::clamp(progress.done, 0, total);
  loadingBar_->SetWidth(198 * done / total);
}

void TBuiltInFrame::EndSlices() {
  slice_ = nullptr;
  if (sliceTimer_) sliceTimer_->SetEnabled(false);
  if (!loadingPanel_) return;
  // The caption, trough and bar go with the panel that owns them.
  std::exchange(loadingPanel_, nullptr)->Free();
  loadingBar_ = nullptr;
  cover_->SetVisible(true);
}

void TBuiltInFrame::WriteChange(const std::function<void()>& write,
                                const std::function<void()>& then) {
  try {
    write();
  } catch (...) {
    // The refusal is what the user is told: a frame that cannot read the
    // system now either keeps what its controls show.
    try {
      Reload();
    } catch (...) {
    }
    if (then) then();
    throw;
  }
  if (then) then();
}

}  // namespace frames
