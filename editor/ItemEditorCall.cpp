#include "editor/ItemEditorCall.h"

#if __has_include("editor/EditItemForm.h")
#include "editor/EditItemForm.h"
#include "ui/Forms.h"
#else
#include "platform/Exception.h"
#endif

namespace editor {

bool OpenItemEditor(ui::TComponent* owner, const std::string& id, database::TDIniFile& document) {
#if __has_include("editor/EditItemForm.h")
  ui::Owned<TEditItemForm> form(new TEditItemForm(owner, id, document));
  return form->ShowModal() == ui::mrOk;
#else
  // A build without the item editor dialog.
  (void)owner;
  (void)id;
  (void)document;
  throw ui::Exception("Item editor not available");
#endif
}

}  // namespace editor
