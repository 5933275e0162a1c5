#include "ui/ExtCtrls.h"

#include "ui/headless/Peer.h"

namespace ui::headless {

namespace {

class TimerPeerImpl : public TimerPeer {
 public:
  TimerPeerImpl(HeadlessBackend& backend, TTimer& timer) : backend_(backend), timer_(timer) {}
  ~TimerPeerImpl() override { backend_.Unschedule(timer_); }
  void Changed() override { backend_.Schedule(timer_); }

 private:
  HeadlessBackend& backend_;
  TTimer& timer_;
};

}  // namespace

std::unique_ptr<ContainerPeer> HeadlessBackend::CreatePanelPeer(TPanel& panel) {
  return std::make_unique<ContainerPeerImpl>(*this, panel);
}

std::unique_ptr<ContainerPeer> HeadlessBackend::CreateBevelPeer(TBevel& bevel) {
  return std::make_unique<ContainerPeerImpl>(*this, bevel);
}

std::unique_ptr<TimerPeer> HeadlessBackend::CreateTimerPeer(TTimer& timer) {
  return std::make_unique<TimerPeerImpl>(*this, timer);
}

}  // namespace ui::headless
