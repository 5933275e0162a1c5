#include "ui/SpeedButton.h"

#include "ui/headless/Peer.h"

namespace ui::headless {

std::unique_ptr<ContainerPeer> HeadlessBackend::CreateSpeedButtonPeer(TSpeedButton&) {
  return std::make_unique<PlainContainerPeer>();
}

}  // namespace ui::headless
