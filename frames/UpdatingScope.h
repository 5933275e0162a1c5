#pragma once
// A frame's Updating flag, set while the frame fills its own controls so that
// their change events write nothing, and cleared however the fill ends.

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
