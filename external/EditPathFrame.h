#pragma once
// An edit field for a file name with a button that picks the file.
#include <string>

#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include "ui/SpeedButton.h"
#include "ui/StdCtrls.h"

namespace external {

class TEditPathFrame : public ui::TFrame {
 public:
  explicit TEditPathFrame(ui::TComponent* owner);

  ui::TEdit* edText;
  ui::TSpeedButton* sbBrowse;
  ui::TOpenDialog* OpenDialog;

  const std::string& Path() const { return edText->Text(); }
  // A different text changes the field, which raises OnPathChange.
  void SetPath(const std::string& path) { edText->SetText(path); }

  // Raised with the frame as sender at every change of the field's text.
  ui::TNotifyEvent OnPathChange;

  void edTextChange(ui::TObject* sender);
  void sbBrowseClick(ui::TObject* sender);

 protected:
  // The frame's hint describes the path: it shows over the field as well;
  // the button keeps its own.
  void HintChanged() override;
};

}  // namespace external
