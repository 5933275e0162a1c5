#pragma once
// The database editor: one settings database file at a time, its additional
// files, its frame tree, the kind and content of each frame and the items of
// external frames. Every edit goes to the in-memory document at once; the
// file changes only at OK or when the user answers Yes to the save question.
#include <memory>
#include <string>
#include <vector>

#include "core/FrameList.h"
#include "database/DIniFile.h"
#include "editor/ItemEditorCall.h"
#include "forms/ProgramImages.h"
#include "ui/ActnList.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/ImgList.h"
#include "ui/ListBox.h"
#include "ui/ListView.h"
#include "ui/Pages.h"
#include "ui/SpeedButton.h"
#include "ui/Splitter.h"
#include "ui/StdCtrls.h"
#include "ui/TreeView.h"

namespace editor {

class TSettingsForm : public ui::TForm {
 public:
  TSettingsForm(ui::TComponent* owner, const std::string& fileName);
  ~TSettingsForm() override;

  // Opens the item editor; replaceable so that a caller can run another dialog.
  TEditItemCall EditItem = OpenItemEditor;

  ui::TPanel* pButtons;
  ui::TPageControl* PageControl1;
  ui::TTabSheet* TabSheet1;
  ui::TPanel* MainPanel;
  ui::TGroupBox* OpenBox;
  ui::TPanel* pFile;
  ui::TEdit* edIniFile;
  ui::TSpeedButton* sbOpenNextIni;
  ui::TButton* bbOpen;
  ui::TGroupBox* pLeft;
  ui::TSpeedButton* sbAddFile;
  ui::TSpeedButton* sbDeleteFile;
  ui::TSpeedButton* sbUpFile;
  ui::TSpeedButton* sbDownFile;
  ui::TListBox* lstAddFiles;
  ui::TSplitter* Splitter1;
  ui::TPanel* pRight;
  ui::TGroupBox* cbxFrames;
  ui::TSpeedButton* sbAddFrame;
  ui::TSpeedButton* sbDeleteFrame;
  ui::TSpeedButton* sbFrameUp;
  ui::TSpeedButton* sbFrameDown;
  ui::TSpeedButton* sbFrameLeft;
  ui::TSpeedButton* sbFrameRight;
  ui::TTreeView* tvFrames;
  ui::TSplitter* Splitter2;
  ui::TGroupBox* cbxFrame;
  ui::TPageControl* pcTypeFrame;
  ui::TTabSheet* tsExternal;
  ui::TTabSheet* tsInternal;
  ui::TTabSheet* tsDLL;
  ui::TSpeedButton* sbItemAdd;
  ui::TSpeedButton* sbItemDelete;
  ui::TSpeedButton* sbItemEdit;
  ui::TSpeedButton* sbItemUp;
  ui::TSpeedButton* sbItemDown;
  ui::TListView* lstExtItems;
  ui::TListView* lstInternalFrame;
  ui::TPanel* pDllFrame;
  ui::TLabel* Label1;
  ui::TEdit* edDllName;
  ui::TBitBtn* bbHelp;
  ui::TBitBtn* BitBtn2;
  ui::TBitBtn* bbOk;
  ui::TActionList* ActionList1;
  ui::TAction* CloseAction;
  ui::TApplicationEvents* ApplicationEvents1;
  ui::TOpenDialog* OpenDialog;
  ui::TImageList* ImageList1;

  void FormClose(ui::TObject* sender, ui::TCloseAction& action);
  void FormDestroy(ui::TObject* sender);
  void MainPanelResize(ui::TObject* sender);
  void pFileResize(ui::TObject* sender);
  void pDllFrameResize(ui::TObject* sender);
  void sbOpenNextIniClick(ui::TObject* sender);
  void bbOpenClick(ui::TObject* sender);
  void bbOkClick(ui::TObject* sender);
  void CloseActionExecute(ui::TObject* sender);
  void ApplicationEvents1Idle(ui::TObject* sender, bool& done);
  void sbAddFileClick(ui::TObject* sender);
  void sbDeleteFileClick(ui::TObject* sender);
  void sbUpFileClick(ui::TObject* sender);
  void sbDownFileClick(ui::TObject* sender);
  void sbAddFrameClick(ui::TObject* sender);
  void sbDeleteFrameClick(ui::TObject* sender);
  void sbFrameUpClick(ui::TObject* sender);
  void sbFrameDownClick(ui::TObject* sender);
  void sbFrameLeftClick(ui::TObject* sender);
  void sbFrameRightClick(ui::TObject* sender);
  void tvFramesChange(ui::TObject* sender, ui::TTreeNode* node);
  void tvFramesEdited(ui::TObject* sender, ui::TTreeNode* node, std::string& text);
  void pcTypeFrameChange(ui::TObject* sender);
  void lstInternalFrameChange(ui::TObject* sender, ui::TListItem* item, ui::TItemChange change);
  void edDllNameChange(ui::TObject* sender);
  void sbItemAddClick(ui::TObject* sender);
  void sbItemDeleteClick(ui::TObject* sender);
  void lstExtItemsDblClick(ui::TObject* sender);
  void sbItemUpClick(ui::TObject* sender);
  void sbItemDownClick(ui::TObject* sender);

  const std::string& FileName() const { return FFileName; }
  bool Opened() const { return FOpened; }
  // The open document, or null.
  database::TDIniFile* Document() const { return FIni.get(); }
  const core::TFrameList& FrameList() const { return *FFrameList; }
  // The section id of a node of tvFrames.
  const std::string& NodeSection(const ui::TTreeNode* node) const;
  // The smallest 4-digit upper-case hexadecimal id that names no section.
  std::string NewSectionId() const;

 private:
  void CreateControls();
  void CreateFilePanel();
  void CreateFramePanel();
  void CreateContentPages();
  void CreateButtonBar();
  ui::TPanel* AddToolColumn(ui::TWinControl* parent);
  ui::TSpeedButton* AddToolButton(ui::TPanel* column, forms::ProgramImage image,
                                  const std::string& hint,
                                  void (TSettingsForm::*handler)(ui::TObject*));

  // "Сохранить сделанные изменения?": No drops the changes; Yes keeps them
  // for the write-back unless they hold text the file cannot store, which
  // the user is told of, and false comes back.
  bool AskSaveChanges();
  // False when a reopen waits for the user to replace such text.
  bool CloseDatabase(bool reopen);
  void FillView();
  // `cut`: the file list above was cut already, which the tree's report tells.
  void FillTree(bool cut);
  ui::TTreeNode* AddFrameNode(ui::TTreeNode* parent, const std::string& section);
  void WriteFrameLists();
  void WriteNodeFrameList(ui::TTreeNode* node);
  void DeleteFrameNode(ui::TTreeNode* node);
  void ShowFrameContent();
  void FillItemList(const std::string& frame);
  void WriteFileList();
  void SwapItems(int first, int second);
  void RestoreWindowState();
  void SaveWindowState();
  // The id of the selected frame; empty when none is selected.
  std::string SelectedSection() const;
  // The key of entry `n` of a counted list: "Frame0", "Item3".
  static std::string Numbered(const char* key, int n);

  std::string FFileName;
  bool FOpened = false;
  std::unique_ptr<core::TFrameList> FFrameList;
  bool FShowing = false;
  std::unique_ptr<database::TDIniFile> FIni;
  bool FFullExpand = false;
  int FSelected = 0;
};

}  // namespace editor
