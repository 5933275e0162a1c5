#pragma once
// Sets a frame's flag (Updating, a dialog on show) for the scope and puts back
// what it was however the scope is left, so that no failure leaves a frame
// deaf and a nested scope does not clear its caller's flag.
namespace frames {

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

}  // namespace frames
