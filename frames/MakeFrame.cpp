#include "frames/MakeFrame.h"

#include "external/ExternalFrame.h"
#include "external/PluginFrame.h"
#include "frames/FrameCatalogue.h"
#include "platform/Text.h"

namespace frames {

ui::TFrame* MakeFrame(ui::TWinControl& panel, const FrameSource& source) {
  const std::string type = text::UpperAscii(source.database.ReadString(source.section, "Type", ""));
  if (type == "INTERNAL") {
    const auto* frame =
        FindBuiltInFrame(source.database.ReadString(source.section, "NameFrame", ""));
    return frame && frame->create ? frame->create(&panel) : nullptr;
  }
  if (type == "EXTERNAL") {
    return new external::TExternalFrame(panel, source.section, source.database,
                                        source.pluginFolder);
  }
  if (type == "DLL") return new external::TPluginFrame(panel, source.pluginFolder, source.dllPath);
  return nullptr;
}

void ShowFrame(ui::TWinControl& panel, ui::TFrame& frame, const std::function<void()>& layOut) {
  auto* externalFrame = dynamic_cast<external::TExternalFrame*>(&frame);
  auto* pluginFrame = dynamic_cast<external::TPluginFrame*>(&frame);
  if (!externalFrame && !pluginFrame) {
    frame.SetAlign(ui::alClient);
    frame.SetParent(&panel);
    layOut();
    return;
  }
  // Laid out before the windows exist, so each is created in its place;
  // shown once, so no item is painted while the others arrive.
  layOut();
  frame.SetVisible(false);
  frame.SetParent(&panel);
  frame.SetAlign(ui::alClient);
  frame.SetVisible(true);
  if (externalFrame) externalFrame->Shown();
  if (pluginFrame) pluginFrame->Shown();
}

}  // namespace frames
