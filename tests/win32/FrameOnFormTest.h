#pragma once
// A built-in frame alone on a form of its own, shown as the main window's
// panel would show it, for the Win32 tests of one frame.
#include "UiDriver.h"
#include "ui/Forms.h"

namespace uitest {

class FrameOnFormTest : public UiTest {
 protected:
  template <class Frame>
  Frame& Open() {
    form_ = NewForm(400, 300);
    auto* frame = new Frame(form_);
    frame->SetParent(form_);
    frame->SetAlign(ui::alClient);
    form_->Show();
    User().Wait(100);
    return *frame;
  }

  ui::TForm* form_ = nullptr;
};

}  // namespace uitest
