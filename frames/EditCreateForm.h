#pragma once
// The modal dialog in which the user edits or adds one entry of the shell's
// "New" menu: the file type, its description and what a new file of that
// type holds. It writes below HKEY_CLASSES_ROOT only when the user saves.
#include <cstdint>
#include <string>
#include <vector>

#include "frames/RegistrySavePoint.h"
#include "frames/ShellNewEntries.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Dialogs.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Guards.h"
#include "ui/Memo.h"
#include "ui/StdCtrls.h"

namespace frames {

class TEditCreateForm : public ui::TForm {
 public:
  explicit TEditCreateForm(ui::TComponent* owner);

  // For a new entry; `entries` are read, never changed, and must outlive the dialog.
  void Prepare(const ShellNewEntries& entries);
  // For entry `index` of `entries`, loaded from the registry.
  void Prepare(const ShellNewEntries& entries, int index);

  bool Modified() const { return modified_; }
  // The file chosen for "Копировать из файла:".
  const std::string& CopySourceName() const { return copySourceName_; }

  ui::TPanel* pExt;
  ui::TComboBox* cbTypes;
  ui::TLabel* lbExt;
  ui::TPanel* pDescr;
  ui::TEdit* edDescr;
  ui::TLabel* lbDescr;
  ui::TGroupBox* GroupBox1;
  ui::TPanel* pTypes;
  ui::TRadioButton* rbEmpty;
  ui::TRadioButton* rbUseFile;
  ui::TPanel* pUseFileName;
  ui::TRadioButton* rbCopyFromFile;
  ui::TPanel* pCopyFileName;
  ui::TRadioButton* rbUseMemo;
  ui::TMemo* edFile;
  ui::TPanel* pButton;
  ui::TBitBtn* bbCancel;
  ui::TBitBtn* bbOk;
  ui::TBitBtn* bbApply;
  ui::TOpenDialog* OpenDialog;

  void cbTypesClick(ui::TObject* sender);
  void cbTypesChange(ui::TObject* sender);
  void EditType(ui::TObject* sender);
  void rbFileClick(ui::TObject* sender);
  void rbUseMemoClick(ui::TObject* sender);
  void rbUseFileMouseUp(ui::TObject* sender, ui::TMouseButton button, ui::TShiftState shift, int x,
                        int y);
  void rbCopyFromFileMouseUp(ui::TObject* sender, ui::TMouseButton button, ui::TShiftState shift,
                             int x, int y);
  void bbApplyClick(ui::TObject* sender);
  void bbOkClick(ui::TObject* sender);
  void FormResize(ui::TObject* sender);
  void FormKeyDown(ui::TObject* sender, ui::TKey& key, ui::TShiftState shift);
  void FormDestroy(ui::TObject* sender);

 private:
  void CreateControls();
  void CreateTypes();
  void CreateButtons();
  void SetModified(bool modified);
  // Loads ShellNew of entry `index` into the radio buttons and edFile.
  void LoadShellNew(int index);
  // A left button released over the control: a click.
  static bool ReleasedOver(const ui::TControl& control, ui::TMouseButton button, int x, int y);
  // Selects `choice` and asks for its file, kept in `name` and shown in `shown`.
  void ChooseFile(ui::TRadioButton& choice, std::string& name, ui::TPanel& shown);
  // The keys a save writes below HKEY_CLASSES_ROOT.
  struct EntryKeys {
    std::string extension;
    std::string shellNew;
    std::string typeKey;
    // The extension key names no type key yet: the save names it.
    bool nameType = false;
    std::vector<std::string> Written() const;
  };
  // Writes the entry; false, with the user told why, when nothing was written.
  bool Save();
  // False, with the user told which characters and the field focused, when
  // a text the save would write cannot be stored; `fileName` is FileName's.
  bool AcceptStorableFields(const std::string& fileName);
  EntryKeys FindEntryKeys(const std::string& type) const;
  static std::string KeyRefusal(const EntryKeys& keys);
  // The registry's part of saving: the extension and type keys, ShellNew
  // with the chosen value; each key kept in `savePoint` before it is written.
  void WriteEntry(const EntryKeys& keys, const std::string& fileName,
                  const std::vector<std::uint8_t>& data, RegistrySavePoint& savePoint);

  // Until prepared, the dialog knows no entry: every type is a new one.
  const ShellNewEntries* entries_;
  bool modified_ = false;
  // The file chosen for "Использовать файл:" and for "Копировать из файла:".
  std::string useFileName_;
  std::string copySourceName_;
  // Set while the file dialog runs: its modal loop lets a second click through.
  ui::ReentryFlag choosing_;
};

}  // namespace frames
