#pragma once
// The one place that makes the frame of a tree record, whatever its kind:
// a built-in frame from the catalogue, an external frame from its database
// section, a plug-in frame from its library.
#include <functional>
#include <string>

#include "database/DIniFile.h"
#include "ui/Forms.h"

namespace frames {

// What a tree record's frame is made from.
struct FrameSource {
  // The record's section in `database`, the file that defines it; the
  // database outlives the frame.
  std::string section;
  database::TDIniFile& database;
  // A DLL section's library: the plug-in folder and the section's DLL key.
  std::string dllPath;
  // The plug-in folder, with its delimiter.
  std::string pluginFolder;
};

// The frame the section's Type asks for, made in `panel` but not yet shown
// there; null when the section names no frame the program has.
ui::TFrame* MakeFrame(ui::TWinControl& panel, const FrameSource& source);

// Shows a frame of MakeFrame's filling `panel`: `layOut` fits the frame's
// items to the width, then what the frame does once it stands runs (a
// message, a library's build of its own controls). That may let messages
// through which free the frame: the caller touches it no more.
void ShowFrame(ui::TWinControl& panel, ui::TFrame& frame, const std::function<void()>& layOut);

}  // namespace frames
