#include "ui/Forms.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "ui/Dispatch.h"
#include "ui/Exception.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

namespace ui {

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

Backend* currentBackend = nullptr;

void CollectTabStops(const TWinControl& container, std::vector<TControl*>& stops) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl* child = container.Controls(i);
    if (!child->Visible() || !child->Enabled()) continue;
    if (child->TabStop() && child->CanFocus()) stops.push_back(child);
    if (auto* inner = dynamic_cast<TWinControl*>(child)) CollectTabStops(*inner, stops);
  }
}

TButton* FindButtonIn(const TWinControl& container, bool cancel) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl* child = container.Controls(i);
    if (!child->Visible() || !child->Enabled()) continue;
    if (auto* button = dynamic_cast<TButton*>(child)) {
      if (cancel ? button->Cancel() : button->Default()) return button;
    }
    if (auto* inner = dynamic_cast<TWinControl*>(child)) {
      if (TButton* found = FindButtonIn(*inner, cancel)) return found;
    }
  }
  return nullptr;
}

}  // namespace

Backend& CurrentBackend() {
  if (!currentBackend) throw Exception("No user-interface backend is installed");
  return *currentBackend;
}

void ReportCurrentException() noexcept {
  if (Application) {
    Application->HandleException(std::current_exception());
    return;
  }
  // Without an application object only the console is left to tell.
  try {
    throw;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "Unknown error\n");
  }
}

TForm::TForm(TComponent* owner)
    : TWinControl(owner), uncaughtAtConstruction_(std::uncaught_exceptions()) {
  InitHidden();
  if (Screen) Screen->forms_.push_back(this);
  if (Application && Application->claimMainForm_ && !Application->mainForm_) {
    Application->mainForm_ = this;
  }
  // Before the window exists, which then gets the font once.
  Font().SetName(kDefaultFontName);
  Font().SetSize(kDefaultFontSize);
  CreateHandle();
  SetClientWidth(320);
  SetClientHeight(240);
}

TRect TForm::ScreenBounds() const {
  if (auto* peer = PeerAs<FormPeer>()) return peer->ScreenBounds();
  return BoundsRect();
}

void TForm::SetScreenBounds(const TRect& bounds) {
  if (auto* peer = PeerAs<FormPeer>()) {
    peer->SetScreenBounds(bounds);
    return;
  }
  SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
}

int TForm::TitleBarHeight() const {
  const int top = NonClientInsets().Top;
  auto* peer = PeerAs<FormPeer>();
  return peer ? metrics::MulDiv(top, peer->PixelsPerInch(), metrics::kDesignDpi) : top;
}

TForm::~TForm() {
  if (!destroyRaised_ && std::uncaught_exceptions() > uncaughtAtConstruction_) {
    // The derived constructor failed: its members are gone, so nothing of
    // it may run while the controls come apart; the error goes on to the
    // report.
    OnDestroy = nullptr;
    OnClose = nullptr;
    OnShow = nullptr;
    OnEndSession = nullptr;
    OnKeyDown = nullptr;
    shortCutHandlers_.clear();
  }
  if (!destroyRaised_ && OnDestroy) {
    // OnDestroy must run while the derived form still lives; only Free,
    // the owner and Owned<> can do that.
    std::fprintf(stderr, "Form '%s' was deleted without Free(); OnDestroy cannot run\n",
                 Name().c_str());
    std::abort();
  }
  MarkDestroying();
  DestroyControls();
  DestroyComponents();
  if (Screen) {
    auto& forms = Screen->forms_;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  }
  if (Application && Application->mainForm_ == this) Application->mainForm_ = nullptr;
}

void TForm::BeforeDestruction() {
  destroyRaised_ = true;
  Dispatch([&] {
    if (OnDestroy) OnDestroy(this);
  });
}

std::unique_ptr<ControlPeer> TForm::CreatePeer(Backend& backend) {
  return backend.CreateFormPeer(*this);
}

TRect TForm::NonClientInsets() const {
  if (auto* peer = PeerAs<FormPeer>()) return peer->FrameInsets();
  return {};
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (borderStyle_ == style) return;
  const int width = ClientWidth(), height = ClientHeight();
  borderStyle_ = style;
  if (auto* peer = PeerAs<FormPeer>()) peer->BorderChanged();
  SetClientWidth(width);
  SetClientHeight(height);
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  if (borderIcons_ == icons) return;
  const int width = ClientWidth(), height = ClientHeight();
  borderIcons_ = icons;
  if (auto* peer = PeerAs<FormPeer>()) peer->BorderChanged();
  SetClientWidth(width);
  SetClientHeight(height);
}

void TForm::SetMenu(TMainMenu* menu) {
  if (menu_ == menu) return;
  if (menu && menu->form_ && menu->form_ != this) menu->form_->SetMenu(nullptr);
  const int width = ClientWidth(), height = ClientHeight();
  if (TMainMenu* old = menu_) {
    RemoveShortCutHandler(old);
    menu_ = nullptr;
    old->form_ = nullptr;
    if (old->Peer()) old->Peer()->FormChanged();
  }
  menu_ = menu;
  if (menu_) {
    menu_->form_ = this;
    AddShortCutHandler(menu_, [menu](TShortCut shortCut) { return menu->IsShortCut(shortCut); });
    if (menu_->Peer()) menu_->Peer()->FormChanged();
  }
  // The menu bar takes its height from the window, not from the client area.
  if (!Destroying()) {
    SetClientWidth(width);
    SetClientHeight(height);
  }
}

void TForm::VisibleChanged() {
  if (!Visible()) return;
  if (!placed_) {
    placed_ = true;
    if (auto* peer = PeerAs<FormPeer>()) peer->PlaceOnFirstShow();
  }
  RaiseEvent(OnShow, this);
}

TModalResult TForm::ShowModal() {
  if (modal_ || Visible()) throw Exception("Cannot make a visible window modal");
  modalResult_ = mrNone;
  modal_ = true;
  modalEnded_ = false;
  try {
    Show();
    FocusInitial();
    CurrentBackend().RunLoop(this);
  } catch (...) {
    modal_ = false;
    Hide();
    throw;
  }
  modal_ = false;
  Hide();
  return modalResult_;
}

bool TForm::ModalEnded() {
  if (modalEnded_) return true;
  if (Application && Application->Terminated()) {
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return modalEnded_ = true;
  }
  if (modalResult_ == mrNone) return false;
  TCloseAction action = caHide;
  Dispatch([&] { DoClose(action); });
  if (action == caNone) {
    modalResult_ = mrNone;
    return false;
  }
  return modalEnded_ = true;
}

void TForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
  } else {
    Hide();
  }
}

void TForm::DoClose(TCloseAction& action) { RaiseEvent(OnClose, this, action); }

void TForm::NativeCloseRequest() {
  Dispatch([&] { Close(); });
}

void TForm::NativeEndSession() {
  Dispatch([&] { RaiseEvent(OnEndSession, this); });
}

void TForm::SetActiveControl(TControl* control) {
  activeControl_ = control;
  if (control && Visible() && control->CanFocus()) control->SetFocus();
}

void TForm::ActiveControlChanged(TControl* control) { activeControl_ = control; }

void TForm::ControlDestroyed(TControl* control) {
  for (TControl* up = activeControl_; up; up = up->Parent()) {
    if (up == control) {
      activeControl_ = nullptr;
      return;
    }
  }
}

void TForm::FocusInitial() {
  if (activeControl_ && activeControl_->CanFocus()) {
    activeControl_->SetFocus();
    return;
  }
  activeControl_ = nullptr;
  SelectNext(true);
}

void TForm::SelectNext(bool forward) {
  std::vector<TControl*> stops;
  CollectTabStops(*this, stops);
  if (stops.empty()) return;
  const auto found = std::find(stops.begin(), stops.end(), activeControl_);
  std::size_t index;
  if (found == stops.end()) {
    index = forward ? 0 : stops.size() - 1;
  } else {
    const std::size_t at = static_cast<std::size_t>(found - stops.begin());
    index = forward ? (at + 1) % stops.size() : (at + stops.size() - 1) % stops.size();
  }
  stops[index]->SetFocus();
}

TButton* TForm::DefaultButton() const { return FindButtonIn(*this, false); }
TButton* TForm::CancelButton() const { return FindButtonIn(*this, true); }

void TForm::AddShortCutHandler(const void* key, ShortCutHandler handler) {
  RemoveShortCutHandler(key);
  shortCutHandlers_.emplace_back(key, std::move(handler));
}

void TForm::RemoveShortCutHandler(const void* key) {
  std::erase_if(shortCutHandlers_, [key](const auto& entry) { return entry.first == key; });
}

namespace {

// The popup menus of the controls inside `control`, in child order; the
// control's own first.
void CollectPopupMenus(const TControl& control, std::vector<TPopupMenu*>& menus) {
  if (TPopupMenu* menu = control.PopupMenu();
      menu && std::find(menus.begin(), menus.end(), menu) == menus.end()) {
    menus.push_back(menu);
  }
  if (const auto* container = dynamic_cast<const TWinControl*>(&control)) {
    for (int i = 0; i < container->ControlCount(); ++i) {
      CollectPopupMenus(*container->Controls(i), menus);
    }
  }
}

}  // namespace

bool TForm::IsShortCut(TShortCut shortCut) {
  // A handler may register or remove others: walk a copy.
  const auto handlers = shortCutHandlers_;
  for (const auto& [key, handler] : handlers) {
    if (handler(shortCut)) return true;
  }
  // The popup menus of this form's controls: their shortcuts stay in the
  // form that shows them.
  std::vector<TPopupMenu*> menus;
  CollectPopupMenus(*this, menus);
  for (TPopupMenu* menu : menus) {
    if (menu->IsShortCut(shortCut)) return true;
  }
  return false;
}

bool TForm::NativeKeyDown(TKey key, TShiftState shift) {
  bool used = false;
  Dispatch([&] {
    // The focused control first: an open label edit or drop-down list takes
    // Esc and Enter before any shortcut or button of the form.
    TControl* focus = activeControl_;
    const bool controlWantsIt = focus && focus->WantsKey(key, shift);
    if (!controlWantsIt && IsShortCut(ShortCut(key, shift))) {
      used = true;
      return;
    }
    if (!controlWantsIt && !(shift & (ssCtrl | ssAlt))) {
      if (key == vkTab) {
        SelectNext(!(shift & ssShift));
        used = true;
        return;
      }
      if (key == vkReturn && !shift) {
        auto* focusedButton = dynamic_cast<TButton*>(focus);
        TButton* target = focusedButton ? focusedButton : DefaultButton();
        if (target && target->Enabled()) {
          target->Click();
          used = true;
          return;
        }
      }
      if (key == vkEscape && !shift) {
        if (TButton* target = CancelButton()) {
          target->Click();
          used = true;
          return;
        }
      }
    }
    if (keyPreview_ && OnKeyDown && !BeingDestroyed()) {
      TKey previewed = key;
      OnKeyDown(this, previewed, shift);
      if (previewed == 0) used = true;
    }
  });
  return used;
}

TFrame::TFrame(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 320, 240); }

std::unique_ptr<ControlPeer> TFrame::CreatePeer(Backend& backend) {
  return backend.CreateFramePeer(*this);
}

void TFrame::SetAutoScroll(bool autoScroll) {
  if (autoScroll_ == autoScroll) return;
  autoScroll_ = autoScroll;
  UpdateScrollBar();
}

TSize TFrame::ContentSize() const {
  TSize size;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* child = Controls(i);
    if (!child->Visible()) continue;
    size.Width = std::max(size.Width, child->BoundsRect().Right);
    size.Height = std::max(size.Height, child->BoundsRect().Bottom);
  }
  return size;
}

int TFrame::MaxScrollPosition() const {
  return scrollBarVisible_ ? std::max(0, ContentSize().Height - ClientHeight()) : 0;
}

void TFrame::SetScrollPosition(int position) {
  position = std::clamp(position, 0, MaxScrollPosition());
  if (position == scrollPosition_) return;
  const int previous = scrollPosition_;
  scrollPosition_ = position;
  TellPeer(previous);
}

void TFrame::ScrollInView(const TControl& control) {
  if (!scrollBarVisible_) return;
  // The control's place in this frame's content, through the containers between.
  int top = control.Top();
  const TWinControl* up = control.Parent();
  for (; up && up != this; up = up->Parent()) top += up->Top() - up->ScrollOffset();
  if (!up) return;
  // With the gap that the layout leaves between items, where there is room.
  const int above = top - kViewMargin;
  const int below = top + control.Height() + kViewMargin;
  int position = scrollPosition_;
  if (below > position + ClientHeight()) position = below - ClientHeight();
  if (above < position) position = above;
  SetScrollPosition(position);
}

void TFrame::ScrollByWheel(int delta) {
  constexpr int kNotch = 120;
  SetScrollPosition(scrollPosition_ - delta * kWheelLines * kLineStep / kNotch);
}

void TFrame::NativeScroll(TScrollCode code, int position) {
  Dispatch([&] {
    switch (code) {
      case scLineUp:
        SetScrollPosition(scrollPosition_ - kLineStep);
        break;
      case scLineDown:
        SetScrollPosition(scrollPosition_ + kLineStep);
        break;
      case scPageUp:
        SetScrollPosition(scrollPosition_ - ClientHeight());
        break;
      case scPageDown:
        SetScrollPosition(scrollPosition_ + ClientHeight());
        break;
      case scTrack:
        SetScrollPosition(position);
        break;
      case scTop:
        SetScrollPosition(0);
        break;
      case scBottom:
        SetScrollPosition(MaxScrollPosition());
        break;
    }
  });
}

void TFrame::SizeChanged() {
  UpdateScrollBar();
  TWinControl::SizeChanged();
}

void TFrame::ControlsChanged() { UpdateScrollBar(); }

void TFrame::UpdateScrollBar() {
  if (Destroying()) return;
  const bool visible = autoScroll_ && ContentSize().Height > Height();
  if (visible != scrollBarVisible_) {
    scrollBarVisible_ = visible;
    scrollBarWidth_ = visible ? CurrentBackend().ScrollBarWidth() : 0;
    Realign();
  }
  const int previous = scrollPosition_;
  scrollPosition_ = std::clamp(scrollPosition_, 0, MaxScrollPosition());
  TellPeer(previous);
}

void TFrame::TellPeer(int previousPosition) {
  if (auto* peer = PeerAs<FramePeer>()) peer->ScrollChanged(previousPosition);
}

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
  // The forms reach back here while they are destroyed.
  DestroyComponents();
}

void TApplication::SetHintHidePause(int milliseconds) {
  hintHidePause_ = milliseconds;
  CurrentBackend().HintHidePauseChanged();
}

void TApplication::Run() {
  // Told to end before its loop ran (a refused start): nothing is shown.
  if (terminated_) return;
  if (mainForm_) mainForm_->Show();
  CurrentBackend().RunLoop(nullptr);
}

void TApplication::ProcessMessages() { CurrentBackend().ProcessMessages(); }

void TApplication::Terminate() {
  terminated_ = true;
  CurrentBackend().WakeUp();
}

void TApplication::HandleException(const std::exception_ptr& error) noexcept {
  try {
    if (OnException && OnException(error)) return;
  } catch (...) {
    // The hook failed: the report below still tells the user of the error.
  }
  // Only the program's own errors carry a text for the user; any other's
  // what() is a library's word ("std::bad_alloc"), never shown bare.
  std::string text;
  try {
    std::rethrow_exception(error);
  } catch (const Exception& caught) {
    text = caught.Message();
  } catch (const std::bad_alloc&) {
    text = "Недостаточно памяти: действие не выполнено.";
  } catch (...) {
    text = "Внутренняя ошибка программы: действие не выполнено.";
  }
  try {
    MessageBox(text, title_, mb::kOk | mb::kIconStop);
  } catch (...) {
    // The report itself failed: there is no other way left to tell the user.
  }
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  return CurrentBackend().ShowMessageBox(text, caption, flags);
}

void TApplication::DoIdle(bool& done) {
  Dispatch([&] {
    if (OnIdle) OnIdle(this, done);
  });
  const auto events = events_;
  for (TApplicationEvents* hook : events) {
    // An idle handler may destroy another form and its hook.
    if (std::find(events_.begin(), events_.end(), hook) == events_.end()) continue;
    Dispatch([&] {
      if (hook->OnIdle && !hook->BeingDestroyed()) hook->OnIdle(hook, done);
    });
  }
}

TApplicationEvents::TApplicationEvents(TComponent* owner) : TComponent(owner) {
  if (Application) Application->events_.push_back(this);
}

TApplicationEvents::~TApplicationEvents() {
  if (!Application) return;
  auto& events = Application->events_;
  events.erase(std::remove(events.begin(), events.end(), this), events.end());
}

TScreen::TScreen() : TComponent(nullptr) {}
int TScreen::Width() const {
  return simulated_ ? simulatedSize_.Width : CurrentBackend().ScreenSize().Width;
}
int TScreen::Height() const {
  return simulated_ ? simulatedSize_.Height : CurrentBackend().ScreenSize().Height;
}

std::vector<TRect> TScreen::WorkAreas() const {
  if (!simulated_) return CurrentBackend().MonitorWorkAreas();
  if (simulatedAreas_.empty()) return {TRect{0, 0, simulatedSize_.Width, simulatedSize_.Height}};
  return simulatedAreas_;
}

void TScreen::SimulateLayout(TSize primary, std::vector<TRect> workAreas) {
  simulated_ = true;
  simulatedSize_ = primary;
  simulatedAreas_ = std::move(workAreas);
}

void TScreen::EndSimulation() {
  simulated_ = false;
  simulatedAreas_.clear();
}

namespace {

// The place nearest `low` where a range of `size` fits inside the area; the
// area's start when it is too small.
int Fit(int low, int size, int areaLow, int areaHigh) {
  if (low + size > areaHigh) low = areaHigh - size;
  return low < areaLow ? areaLow : low;
}

}  // namespace

TRect TScreen::KeepOnScreen(const TRect& bounds, int titleHeight) const {
  const std::vector<TRect> areas = WorkAreas();
  const int title = std::clamp(titleHeight, 0, bounds.Height());
  // Touching an edge shows nothing of the window: that is off the area too.
  const bool sliver = std::any_of(areas.begin(), areas.end(), [&](const TRect& area) {
    return bounds.Left < area.Right && area.Left < bounds.Right && bounds.Top < area.Bottom &&
           area.Top < bounds.Bottom;
  });
  // What must come onto one area: the title bar, or all of a window that
  // shows nothing now.
  const int height = sliver ? title : bounds.Height();
  TRect best = bounds;
  long long bestDistance = -1;
  for (const TRect& area : areas) {
    const int left = Fit(bounds.Left, bounds.Width(), area.Left, area.Right);
    const int top = Fit(bounds.Top, height, area.Top, area.Bottom);
    if (left == bounds.Left && top == bounds.Top) return bounds;
    const long long dx = static_cast<long long>(left) - bounds.Left;
    const long long dy = static_cast<long long>(top) - bounds.Top;
    if (bestDistance < 0 || dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = {left, top, left + bounds.Width(), top + bounds.Height()};
    }
  }
  return best;
}

void ShowMessage(const std::string& text) {
  Application->MessageBox(text, Application->Title(), mb::kOk);
}

ApplicationScope::ApplicationScope(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)) {
  currentBackend = backend_.get();
  Screen = new TScreen();
  Application = new TApplication();
}

ApplicationScope::~ApplicationScope() {
  // The forms' OnDestroy handlers still see Application and Screen.
  Application->Free();
  Application = nullptr;
  Screen->Free();
  Screen = nullptr;
  currentBackend = nullptr;
}

}  // namespace ui
