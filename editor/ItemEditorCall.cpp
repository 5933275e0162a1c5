#include "editor/ItemEditorCall.h"

#include "editor/EditItemForm.h"
#include "ui/Forms.h"

namespace editor {

bool OpenItemEditor(ui::TComponent* owner, const std::string& id, database::TDIniFile& document) {
  ui::Owned<TEditItemForm> form(new TEditItemForm(owner, id, document));
  return form->ShowModal() == ui::mrOk;
}

}  // namespace editor
