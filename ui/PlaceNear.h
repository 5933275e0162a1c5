#pragma once
// Finding an entry in a long list of owned entries without a scan from the
// start each time.
#include <cstddef>
#include <memory>
#include <vector>

namespace ui {

// The place of `item` in `list`, searched outward from `hint`, which is then
// updated: walking a list in order, or after an entry came or went, the item
// is there or next to it, so a walk over ten thousand rows stays linear.
template <class T>
int PlaceNear(const std::vector<std::unique_ptr<T>>& list, const T* item, std::size_t& hint) {
  const std::size_t start = hint;
  for (std::size_t distance = 0; start + distance < list.size() || distance <= start; ++distance) {
    // Unsigned: a place below 0 wraps beyond the end and is skipped.
    for (const std::size_t i : {start + distance, start - distance}) {
      if (i < list.size() && list[i].get() == item) {
        hint = i;
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

}  // namespace ui
