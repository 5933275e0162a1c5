#pragma once
// The built-in frames a settings database can name: the name it gives each
// one, what the frame is for, how to make it, and what it writes. A new
// frame is its own files here and one row of the catalogue.
#include <span>
#include <string_view>

#include "frames/FrameSettings.h"
#include "ui/Forms.h"

namespace frames {

struct CatalogueFrame {
  // As the database's NameFrame key holds it.
  const char* name;
  // What the database editor says the frame is for.
  const char* note;
  // Null while the frame is not built yet: the main window then shows none.
  ui::TFrame* (*create)(ui::TComponent* owner);
  // The frame's settings table, read without building the frame.
  FrameSettings settings = {};
};

// Every built-in frame, in the order the database editor lists them.
std::span<const CatalogueFrame> BuiltInFrames();
// The frame a database names, whatever the ASCII case; null when none is.
const CatalogueFrame* FindBuiltInFrame(std::string_view name);

// A frame FindBuiltInFrame finds, before the catalogue's own, while this
// lives: a frame the program does not have, for its tests.
class ScopedBuiltInFrame {
 public:
  explicit ScopedBuiltInFrame(CatalogueFrame frame);
  ~ScopedBuiltInFrame();
  ScopedBuiltInFrame(const ScopedBuiltInFrame&) = delete;
  ScopedBuiltInFrame& operator=(const ScopedBuiltInFrame&) = delete;

 private:
  CatalogueFrame frame_;
};

}  // namespace frames
