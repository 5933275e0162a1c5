#pragma once
// The shell's "New" menu frame over the classes root of either backend,
// with the tests' own file types (ShellNewKeys), put back afterwards.
#include <string>

#include "ProgramTest.h"
#include "ShellNewKeys.h"
#include "UiDriver.h"
#include "frames/MenuCreateFrame.h"
#include "platform/Text.h"

namespace uitest {

class MenuCreateFrameTest : public UiTest {
 protected:
  frames::TMenuCreateFrame& Show() {
    form_ = NewForm(360, 300);
    frame_ = new frames::TMenuCreateFrame(form_);
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Pump();
    // The list comes with the timer's only tick.
    User().Wait(250);
    return *frame_;
  }
  // The row of `extension`, -1 when it is not listed.
  int RowOf(const std::string& extension) const {
    const auto& extensions = frame_->Entries().Extensions;
    for (int i = 0; i < static_cast<int>(extensions.size()); ++i) {
      if (text::SameTextAscii(extensions[static_cast<std::size_t>(i)], extension)) return i;
    }
    return -1;
  }
  std::string ParentOf(const std::string& extension) const {
    const int row = RowOf(extension);
    return row < 0 ? "" : frame_->Entries().ShellNewParents[static_cast<std::size_t>(row)];
  }
  // Rows and entries in step, row by row.
  void ExpectRowsAreTheDescriptions() const {
    const frames::ShellNewEntries& entries = frame_->Entries();
    ASSERT_EQ(frame_->lstMenuCreate->Items().Count(), entries.Count());
    ASSERT_EQ(entries.Descriptions.size(), entries.Extensions.size());
    ASSERT_EQ(entries.ShellNewParents.size(), entries.Extensions.size());
    for (int i = 0; i < entries.Count(); ++i) {
      EXPECT_EQ(frame_->lstMenuCreate->Items()[i],
                entries.Descriptions[static_cast<std::size_t>(i)]);
    }
  }
  void ExpectButtons(bool add, bool remove, bool edit) const {
    EXPECT_EQ(frame_->sbAdd->Enabled(), add);
    EXPECT_EQ(frame_->sbDelete->Enabled(), remove);
    EXPECT_EQ(frame_->sbEdit->Enabled(), edit);
  }

  // The editor's window state, saved when it closes, goes back afterwards.
  SavedProgramKey savedProgramKey_;
  testsupport::ShellNewKeys keys_;
  ui::TForm* form_ = nullptr;
  frames::TMenuCreateFrame* frame_ = nullptr;
};

}  // namespace uitest
