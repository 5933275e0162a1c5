#pragma once
// The two guards that forms, frames and peers share: one holds a flag for a
// scope, one keeps a handler that lets messages through from running twice.
#include <memory>

namespace ui {

// Sets a flag (Updating, a peer's own echo) for the scope and puts back what
// it was however the scope is left, so that no failure leaves its owner deaf
// and a nested scope does not clear its caller's flag.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = previous_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

// An owner's mark for one kind of step that runs a modal loop (a prompt, a
// file dialog, a frame's build): whether such a step is running, and whether
// the owner still exists. The loop lets through messages that may free the
// owner, so the state outlives it and the step can ask.
class ReentryFlag {
 public:
  ReentryFlag() = default;
  ~ReentryFlag() { state_->ownerAlive = false; }
  ReentryFlag(const ReentryFlag&) = delete;
  ReentryFlag& operator=(const ReentryFlag&) = delete;

  bool Active() const { return state_->active; }

 private:
  friend class ReentryGuard;
  struct State {
    bool active = false;
    bool ownerAlive = true;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// One such step. When another step under the same flag runs already, it is
// not Entered() and the handler does nothing; only the step that entered
// clears the flag. After the modal loop, OwnerAlive() says whether the owner
// may still be touched.
class ReentryGuard {
 public:
  explicit ReentryGuard(ReentryFlag& flag) : state_(flag.state_), entered_(!state_->active) {
    state_->active = true;
  }
  ~ReentryGuard() {
    if (entered_) state_->active = false;
  }
  ReentryGuard(const ReentryGuard&) = delete;
  ReentryGuard& operator=(const ReentryGuard&) = delete;

  bool Entered() const { return entered_; }
  bool OwnerAlive() const { return state_->ownerAlive; }

 private:
  std::shared_ptr<ReentryFlag::State> state_;
  bool entered_;
};

}  // namespace ui
