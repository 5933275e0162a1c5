#pragma once
// A frame of a tree record without a main window: a plain form with a
// panel, a settings database of the test's own, a dll folder holding copies
// of the test plug-ins, and the one function that makes a frame for a record.
#include <string>
#include <vector>

#include "ProgramTest.h"
#include "TestEnvironment.h"
#include "TestPluginFiles.h"
#include "database/DIniFile.h"
#include "external/ItemStack.h"
#include "frames/MakeFrame.h"
#include "ui/ExtCtrls.h"

namespace uitest {

class FrameAloneTest : public ProgramTest {
 protected:
  using Lines = std::vector<std::string>;

  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(platform::MakeDirectory(DllFolder()));
    for (const char* name : {"LumbrelItemPlugin.dll", "LumbrelCheckBoxPlugin.dll"}) {
      platform::WriteFileAtomically(DllFolder() + name,
                                    platform::ReadWholeFile(TestPluginFolder() + name));
    }
    window_ = NewForm();
    panel_ = new ui::TPanel(window_);
    panel_->SetAlign(ui::alClient);
    panel_->SetParent(window_);
    window_->Show();
    User().Pump();
  }
  void TearDown() override {
    // The frame goes before the database it reads.
    FreeFrame();
    if (window_) window_->Free();
    window_ = nullptr;
    ProgramTest::TearDown();
  }

  std::string DllFolder() const { return folder_.Path() + "dll" + platform::kPathDelimiter; }

  // Writes the database (UTF-8 lines, CR LF) and makes and shows the frame
  // of its section "F", as the main window would.
  ui::TFrame* Build(const Lines& database, const std::string& dll = "") {
    FreeFrame();
    std::string text;
    for (const std::string& line : database) text += line + "\r\n";
    const std::string path = folder_.Path() + "Frames.ini";
    platform::WriteFileAtomically(path, text::ToCp1251(text));
    database_ = std::make_unique<database::TDIniFile>(path);
    frame_ = frames::MakeFrame(*panel_, {"F", *database_, DllFolder() + dll, DllFolder()});
    if (!frame_) return nullptr;
    frames::ShowFrame(*panel_, *frame_,
                      [this] { external::FitItemsToWidth(*frame_, panel_->Width()); });
    User().Pump();
    return frame_;
  }
  void FreeFrame() { ui::FreeAndNil(frame_); }

  template <class T>
  T* Control(int index) {
    auto* control = frame_ ? dynamic_cast<T*>(frame_->Controls(index)) : nullptr;
    EXPECT_NE(control, nullptr) << "control " << index;
    return control;
  }

  void Configure(const std::string& library, const Lines& lines) {
    ConfigurePlugin(DllFolder(), library, lines);
  }
  Lines Calls(const std::string& library) const { return PluginCalls(DllFolder(), library); }

  ui::TForm* window_ = nullptr;
  ui::TPanel* panel_ = nullptr;
  std::unique_ptr<database::TDIniFile> database_;
  ui::TFrame* frame_ = nullptr;
};

}  // namespace uitest
