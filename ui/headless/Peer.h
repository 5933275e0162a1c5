#pragma once
// The base of the headless peers: the state is all in the control; only the
// focus is kept here, as a window system would.
#include "ui/Controls.h"
#include "ui/headless/Headless.h"

namespace ui::headless {

// A peer that does with a key what its window would: PressKey hands it the
// keys that the form leaves to the focused control.
class KeyTaker {
 public:
  virtual void KeyDown(TKey key, TShiftState shift) = 0;

 protected:
  ~KeyTaker() = default;
};

template <class Interface>
class Peer : public Interface {
 public:
  Peer(HeadlessBackend& backend, TControl& control) : backend_(backend), control_(control) {}
  ~Peer() override {
    if (backend_.Focused() == &control_) backend_.SetFocused(nullptr);
  }
  void BoundsChanged() override {}
  void VisibleChanged() override {
    if (!control_.Visible()) DropFocusWithin();
  }
  void EnabledChanged() override {
    if (!control_.Enabled()) DropFocusWithin();
  }
  void TextChanged() override {}
  void FontChanged() override {}
  void HintChanged() override {}
  void CursorChanged() override {}
  void SetFocus() override {
    backend_.SetFocused(&control_);
    control_.NativeFocused();
  }
  bool Focused() const override { return backend_.Focused() == &control_; }

 protected:
  // A hidden or disabled control loses the focus, also when a child of it has it.
  void DropFocusWithin() {
    for (TControl* up = backend_.Focused(); up; up = up->Parent()) {
      if (up == &control_) {
        backend_.SetFocused(nullptr);
        return;
      }
    }
  }

  HeadlessBackend& backend_;
  TControl& control_;
};

// Panels, bevels and group boxes.
class ContainerPeerImpl : public Peer<ContainerPeer> {
 public:
  using Peer::Peer;
  void AppearanceChanged() override {}
};

// Only the focus has to be kept for these kinds; they take none.
template <class Interface>
class PlainPeer : public Interface {
 public:
  void BoundsChanged() override {}
  void VisibleChanged() override {}
  void EnabledChanged() override {}
  void TextChanged() override {}
  void FontChanged() override {}
  void HintChanged() override {}
  void CursorChanged() override {}
  void SetFocus() override {}
  bool Focused() const override { return false; }
};

// Pages, splitters and speed buttons.
class PlainContainerPeer : public PlainPeer<ContainerPeer> {
 public:
  void AppearanceChanged() override {}
};

}  // namespace ui::headless
