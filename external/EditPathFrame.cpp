#include "external/EditPathFrame.h"

#include <algorithm>

#include "forms/ProgramImages.h"
#include "ui/ImgList.h"

namespace external {

TEditPathFrame::TEditPathFrame(ui::TComponent* owner) : TFrame(owner) {
  SetName("EditPathFrame");
  SetAutoScroll(false);
  SetBounds(0, 0, 339, 22);

  edText = new ui::TEdit(this);
  edText->SetName("edText");
  edText->SetParent(this);
  edText->SetBounds(0, 0, 314, ui::metrics::kEditHeight);
  edText->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
  edText->OnChange = [this](ui::TObject* sender) { edTextChange(sender); };

  auto* images = new ui::TImageList(this);
  forms::AddProgramImages(*images);
  sbBrowse = new ui::TSpeedButton(this);
  sbBrowse->SetName("sbBrowse");
  sbBrowse->SetParent(this);
  sbBrowse->SetBounds(316, 0, 23, 22);
  sbBrowse->SetAnchors(ui::akTop | ui::akRight);
  sbBrowse->SetFlat(true);
  sbBrowse->SetImages(images);
  sbBrowse->SetImageIndex(forms::piOpenFolder);
  sbBrowse->SetHint("Пролистать");
  sbBrowse->SetShowHint(true);
  sbBrowse->OnClick = [this](ui::TObject* sender) { sbBrowseClick(sender); };

  OpenDialog = new ui::TOpenDialog(this);
  OpenDialog->SetName("OpenDialog");
  OpenDialog->SetFilter("Все файлы|*.*");

  SetHeight(std::max(edText->Top() + edText->Height(), sbBrowse->Top() + sbBrowse->Height()));
}

void TEditPathFrame::edTextChange(ui::TObject*) {
  if (OnPathChange) OnPathChange(this);
}

void TEditPathFrame::HintChanged() {
  edText->SetHint(Hint());
  edText->SetShowHint(ShowHint());
}

void TEditPathFrame::sbBrowseClick(ui::TObject*) {
  OpenDialog->SetFileName(Path());
  if (OpenDialog->Execute()) SetPath(OpenDialog->FileName());
}

}  // namespace external
