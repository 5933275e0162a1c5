#include "ui/headless/Headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ui/Dispatch.h"
#include "ui/Exception.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "ui/headless/Commands.h"
#include "ui/headless/Peer.h"

namespace ui::headless {

namespace {

HeadlessBackend* current = nullptr;

std::string Describe(const TForm& form) {
  return "form '" + form.Name() + "' captioned \"" + form.Caption() + "\"";
}

// Counts code points, leaving out the '&' that marks a mnemonic.
int VisibleCharacters(std::string_view line) {
  int count = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(line[i]);
    if ((byte & 0xC0) == 0x80) continue;
    if (byte == '&' && i + 1 < line.size() && line[i + 1] != '&') continue;
    ++count;
  }
  return count;
}

std::vector<std::string> CodePoints(std::string_view text) {
  std::vector<std::string> points;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80 && !points.empty()) {
      points.back() += text[i];
    } else {
      points.emplace_back(1, text[i]);
    }
  }
  return points;
}

}  // namespace

void AfterUserAction() {
  HeadlessBackend& backend = Current();
  if (!backend.modals_.empty()) backend.modals_.back()->ModalEnded();
  backend.Idle();
}

HeadlessBackend::HeadlessBackend() { current = this; }

HeadlessBackend::~HeadlessBackend() {
  if (current == this) current = nullptr;
}

HeadlessBackend& Current() {
  if (!current) throw Exception("The headless backend is not running");
  return *current;
}

void HeadlessBackend::ExpectModal(std::function<void(TForm&)> user) {
  script_.push_back({std::move(user), nullptr});
}

void HeadlessBackend::ExpectMessageBox(int answer) {
  ExpectMessageBox([answer](const MessageBoxCall&) { return answer; });
}

void HeadlessBackend::ExpectMessageBox(std::function<int(const MessageBoxCall&)> answer) {
  script_.push_back({nullptr, std::move(answer)});
}

void HeadlessBackend::SetFailureHandler(std::function<void(const std::string&)> handler) {
  failure_ = std::move(handler);
}

void HeadlessBackend::Fail(const std::string& message) {
  if (failure_) {
    failure_(message);
    return;
  }
  std::fprintf(stderr, "headless backend: %s\n", message.c_str());
  std::abort();
}

void HeadlessBackend::Idle() {
  if (!Application) return;
  bool done = true;
  Application->DoIdle(done);
}

void HeadlessBackend::QueueUserAction(std::function<void()> action) {
  queued_.push_back({nextAction_++, std::move(action)});
}

void HeadlessBackend::ProcessMessages() {
  // In the order queued, and only what was queued before this call.
  const unsigned long long end = nextAction_;
  while (!queued_.empty() && queued_.front().number < end) {
    const std::function<void()> action = std::move(queued_.front().action);
    queued_.pop_front();
    action();
  }
}

void HeadlessBackend::RunLoop(TForm* modal) {
  TForm* form = modal ? modal : Application->MainForm();
  const std::string what = form ? Describe(*form) : std::string("the application's main loop");
  Idle();
  if (script_.empty() || !script_.front().modal) {
    Fail((modal ? "an unscripted modal " : "an unscripted Run of ") + what);
    if (modal) {
      modal->SetModalResult(mrCancel);
    } else {
      Application->Terminate();
    }
    return;
  }
  const auto user = std::move(script_.front().modal);
  script_.pop_front();
  if (modal) modals_.push_back(modal);
  if (form) Dispatch([&] { user(*form); });
  if (modal) {
    modals_.pop_back();
    if (!modal->ModalEnded()) {
      Fail("the script left the modal " + what + " open");
      modal->SetModalResult(mrCancel);
    }
  } else if (!Application->Terminated()) {
    Fail("the script left " + what + " running without Terminate");
    Application->Terminate();
  }
}

std::vector<TRect> HeadlessBackend::MonitorWorkAreas() {
  if (workAreas_.empty()) return {TRect{0, 0, screen_.Width, screen_.Height}};
  return workAreas_;
}

int HeadlessBackend::ShowMessageBox(const std::string& text, const std::string& caption,
                                    unsigned flags) {
  MessageBoxCall call{text, caption, flags};
  messageBoxes_.push_back(call);
  if (script_.empty() || !script_.front().messageBox) {
    Fail("an unscripted message box captioned \"" + caption + "\": \"" + text + "\"");
    // The answer that changes the least.
    if ((flags & 0x0F) == mb::kYesNo) return idNo;
    if ((flags & 0x0F) == mb::kOkCancel) return idCancel;
    return idOk;
  }
  const auto answer = std::move(script_.front().messageBox);
  script_.pop_front();
  return answer(call);
}

TSize HeadlessBackend::MeasureText(const TFont& font, std::string_view text) {
  // Tahoma's proportions: 13 pixels a line and 6 an average character at
  // 8 points, bold one wider.
  const int lineHeight = (font.Size() * 13 + 4) / 8;
  const int charWidth = (font.Size() * 6 + 4) / 8 + (font.Bold() ? 1 : 0);
  TSize size{0, 0};
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size.Width = std::max(size.Width, VisibleCharacters(line) * charWidth);
    size.Height += lineHeight;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return size;
}

void HeadlessBackend::Schedule(TTimer& timer) {
  Unschedule(timer);
  if (timer.Active()) countdowns_.push_back({&timer, now_ + timer.Interval()});
}

void HeadlessBackend::Unschedule(TTimer& timer) {
  std::erase_if(countdowns_, [&](const Countdown& entry) { return entry.timer == &timer; });
}

void HeadlessBackend::AdvanceClock(int milliseconds) {
  const long long target = now_ + milliseconds;
  for (;;) {
    auto next =
        std::min_element(countdowns_.begin(), countdowns_.end(),
                         [](const Countdown& a, const Countdown& b) { return a.due < b.due; });
    if (next == countdowns_.end() || next->due > target) break;
    now_ = next->due;
    TTimer* timer = next->timer;
    next->due += timer->Interval();
    timer->NativeTimer();
  }
  now_ = target;
  AfterUserAction();
}

void Click(TControl& control) {
  control.NativeClick();
  AfterUserAction();
}

void DoubleClick(TControl& control) {
  control.NativeClick();
  control.NativeDblClick();
  AfterUserAction();
}

namespace {

bool ShowContextMenu(TControl& from, int x, int y) {
  for (TControl* control = &from; control; control = control->Parent()) {
    if (control->NativeContextMenu(x, y)) return true;
  }
  return false;
}

}  // namespace

void RightClick(TControl& control) {
  if (control.Enabled()) {
    const int x = control.Width() / 2, y = control.Height() / 2;
    control.NativeMouseUp(mbRight, 0, x, y);
    ShowContextMenu(control, control.Left() + x, control.Top() + y);
  }
  AfterUserAction();
}

void TypeText(TEdit& edit, std::string_view typed) {
  if (!edit.Enabled() || edit.ReadOnly()) return;
  for (const std::string& point : CodePoints(typed)) edit.NativeTextChanged(edit.Text() + point);
  AfterUserAction();
}

void ReplaceText(TEdit& edit, const std::string& text) {
  if (!edit.Enabled() || edit.ReadOnly()) return;
  edit.NativeTextChanged(text);
  AfterUserAction();
}

bool PressKey(TForm& form, TKey key, TShiftState shift) {
  bool used = form.NativeKeyDown(key, shift);
  TControl* focused = Current().Focused();
  if (!used && focused && focused->ParentForm() == &form) {
    if (auto* taker = dynamic_cast<KeyTaker*>(focused->Peer())) {
      taker->KeyDown(key, shift);
      used = true;
    }
  }
  // The keys of the context menu, as a window passes them up to its parents.
  const bool menuKey = (key == vkApps && !shift) || (key == vkF10 && shift == ssShift);
  if (!used && menuKey && focused && focused->ParentForm() == &form) {
    used = ShowContextMenu(*focused, focused->Left(), focused->Top());
  }
  // Alt+F4 asks the form to close, as the window system's default handling does.
  if (!used && key == vkF4 && shift == ssAlt) {
    form.NativeCloseRequest();
    used = true;
  }
  AfterUserAction();
  return used;
}

void CloseByUser(TForm& form) {
  form.NativeCloseRequest();
  AfterUserAction();
}

void Scroll(TFrame& frame, TScrollCode code, int position) {
  frame.NativeScroll(code, position);
  AfterUserAction();
}

bool TurnWheel(int delta) {
  TControl* focused = Current().Focused();
  const bool scrolled = focused && focused->NativeMouseWheel(delta);
  AfterUserAction();
  return scrolled;
}

void ResizeByUser(TForm& form, int clientWidth, int clientHeight) {
  const TRect bounds = form.BoundsRect();
  const int width = bounds.Width() - form.ClientWidth() + clientWidth;
  const int height = bounds.Height() - form.ClientHeight() + clientHeight;
  form.NativeBoundsChanged({bounds.Left, bounds.Top, bounds.Left + width, bounds.Top + height});
  AfterUserAction();
}

HeadlessBackend::CommandScript& HeadlessBackend::Commands() {
  if (!commandScript_) commandScript_ = std::make_shared<CommandScript>();
  return *commandScript_;
}

int PendingCommandAnswers() { return Current().Commands().Pending(); }

}  // namespace ui::headless
