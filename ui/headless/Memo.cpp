#include "ui/Memo.h"

#include "ui/headless/Peer.h"

namespace ui::headless {

namespace {

class MemoPeerImpl : public Peer<MemoPeer> {
 public:
  using Peer::Peer;
  void PasswordCharChanged() override {}
  void ReadOnlyChanged() override {}
};

}  // namespace

std::unique_ptr<MemoPeer> HeadlessBackend::CreateMemoPeer(TMemo& memo) {
  return std::make_unique<MemoPeerImpl>(*this, memo);
}

}  // namespace ui::headless
