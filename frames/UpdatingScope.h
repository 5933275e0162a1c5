#pragma once
// A frame's Updating flag, set while the frame fills its own controls and
// cleared however that ends, so that a failure never leaves the frame deaf.
namespace frames {

class UpdatingScope {
 public:
  explicit UpdatingScope(bool& updating) : updating_(updating) { updating_ = true; }
  ~UpdatingScope() { updating_ = false; }
  UpdatingScope(const UpdatingScope&) = delete;
  UpdatingScope& operator=(const UpdatingScope&) = delete;

 private:
  bool& updating_;
};

}  // namespace frames
