#include "frames/BuiltInFrame.h"

#include <string>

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
  const ui::FlagScope filling(filling_);
  Load();
  loaded_ = true;
}

void TBuiltInFrame::LoadTimerTimer(ui::TObject*) { Reload(); }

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
