#include "core/FrameList.h"

namespace core {

size_t TFrameList::Add(std::unique_ptr<TFrameHeader> record) {
  records_.push_back(std::move(record));
  return records_.size() - 1;
}

void TFrameList::Clear() {
  for (std::unique_ptr<TFrameHeader>& record : records_) record.reset();
  records_.clear();
}

}  // namespace core
