#pragma once
// A built-in frame whose constructor lets the messages through, as several
// of the program's frames do, for the tests of what arrives meanwhile; and
// the main database that shows it first and the About frame second.
#include <functional>
#include <string>

#include "ProgramTitle.h"
#include "frames/FrameCatalogue.h"
#include "ui/Forms.h"

namespace uitest {

// What comes while it is being built is `duringBuild`.
class PumpingFrame : public ui::TFrame {
 public:
  static inline std::function<void()> duringBuild;
  explicit PumpingFrame(ui::TComponent* owner) : TFrame(owner) {
    if (duringBuild) duringBuild();
    ui::Application->ProcessMessages();
  }
};

// Found under the name the database below gives it, while this lives.
class ScopedPumpingFrame {
 public:
  ScopedPumpingFrame()
      : frame_({"PumpingFrame", "",
                [](ui::TComponent* owner) -> ui::TFrame* { return new PumpingFrame(owner); }}) {}
  ~ScopedPumpingFrame() { PumpingFrame::duringBuild = nullptr; }
  ScopedPumpingFrame(const ScopedPumpingFrame&) = delete;
  ScopedPumpingFrame& operator=(const ScopedPumpingFrame&) = delete;

 private:
  frames::ScopedBuiltInFrame frame_;
};

// Node 0 "насос", the pumping frame; node 1 "о программе", the About frame.
// UTF-8 with CR LF.
inline std::string PumpingThenAboutDatabase() {
  std::string content;
  for (const char* line :
       {"[Main]", testsupport::VersionLine().c_str(), "Frames=2", "Frame0=P", "Frame1=A", "", "[P]",
        "Title=насос", "Type=INTERNAL", "NameFrame=PumpingFrame", "", "[A]", "Title=о программе",
        "Type=INTERNAL", "NameFrame=AboutFrame"}) {
    content += std::string(line) + "\r\n";
  }
  return content;
}

}  // namespace uitest
