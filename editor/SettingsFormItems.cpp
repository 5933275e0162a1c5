// The database editor's items of an external frame: the list, and adding,
// editing, deleting and moving its items.
#include <string>

#include "database/DatabaseLists.h"
#include "editor/SettingsForm.h"

namespace editor {

void TSettingsForm::FillItemList(const std::string& frame) {
  lstExtItems->Items().Clear();
  const int items = database::ReadListCount(*FIni, frame, "Items");
  for (int n = 0; n < items; ++n) {
    const std::string item = FIni->ReadString(frame, Numbered("Item", n), "");
    ui::TListItem* row = lstExtItems->Items().Add();
    row->SetCaption(FIni->ReadString(item, "Title", ""));
    row->SubItems().Add(FIni->ReadString(item, "Type", ""));
  }
}

void TSettingsForm::sbItemAddClick(ui::TObject*) {
  if (!tvFrames->Selected()) return;
  const std::string frame = SelectedSection();
  const std::string id = NewSectionId();
  if (!EditItem(this, id, *FIni)) return;
  const int n = database::ReadListCount(*FIni, frame, "Items");
  FIni->WriteString(frame, Numbered("Item", n), id);
  FIni->WriteInteger(frame, "Items", n + 1);
  FillItemList(frame);
  lstExtItems->SetItemIndex(n);
}

void TSettingsForm::lstExtItemsDblClick(ui::TObject*) {
  const int n = lstExtItems->ItemIndex();
  if (n < 0 || !FIni || !tvFrames->Selected()) return;
  const std::string frame = SelectedSection();
  const std::string id = FIni->ReadString(frame, Numbered("Item", n), "");
  if (!EditItem(this, id, *FIni)) return;
  FillItemList(frame);
  lstExtItems->SetItemIndex(n);
}

void TSettingsForm::sbItemDeleteClick(ui::TObject*) {
  const int r = lstExtItems->ItemIndex();
  if (r < 0 || !FIni || !tvFrames->Selected()) return;
  const std::string frame = SelectedSection();
  const int c = lstExtItems->Items().Count();
  FIni->EraseSection(FIni->ReadString(frame, Numbered("Item", r), ""));
  for (int n = r; n <= c - 2; ++n) {
    FIni->WriteString(frame, Numbered("Item", n),
                      FIni->ReadString(frame, Numbered("Item", n + 1), ""));
  }
  FIni->WriteInteger(frame, "Items", c - 1);
  FIni->DeleteKey(frame, Numbered("Item", c - 1));
  lstExtItems->Items().Delete(r);
}

void TSettingsForm::SwapItems(int first, int second) {
  ui::TListItem* a = lstExtItems->Items()[first];
  ui::TListItem* b = lstExtItems->Items()[second];
  const std::string caption = a->Caption();
  const std::string type = a->SubItems().Count() > 0 ? a->SubItems()[0] : std::string();
  a->SetCaption(b->Caption());
  a->SubItems().Assign(b->SubItems().Vector());
  b->SetCaption(caption);
  b->SubItems().Assign({type});
  lstExtItems->SetItemIndex(second);
  const std::string frame = SelectedSection();
  const std::string firstId = FIni->ReadString(frame, Numbered("Item", first), "");
  const std::string secondId = FIni->ReadString(frame, Numbered("Item", second), "");
  FIni->WriteString(frame, Numbered("Item", first), secondId);
  FIni->WriteString(frame, Numbered("Item", second), firstId);
}

void TSettingsForm::sbItemUpClick(ui::TObject*) {
  const int r = lstExtItems->ItemIndex();
  if (r <= 0 || !FIni || !tvFrames->Selected()) return;
  SwapItems(r, r - 1);
}

void TSettingsForm::sbItemDownClick(ui::TObject*) {
  const int r = lstExtItems->ItemIndex();
  if (r < 0 || r >= lstExtItems->Items().Count() - 1 || !FIni || !tvFrames->Selected()) return;
  SwapItems(r, r + 1);
}

}  // namespace editor
