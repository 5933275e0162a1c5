#include "ui/Splitter.h"

#include "ui/headless/Commands.h"
#include "ui/headless/Peer.h"

namespace ui::headless {

std::unique_ptr<ContainerPeer> HeadlessBackend::CreateSplitterPeer(TSplitter&) {
  return std::make_unique<PlainContainerPeer>();
}

void DragSplitter(TSplitter& splitter, int offset, int steps) {
  splitter.NativeBeginDrag();
  for (int step = 1; step <= steps; ++step) splitter.NativeDrag(offset * step / steps);
  splitter.NativeEndDrag();
  AfterUserAction();
}

}  // namespace ui::headless
