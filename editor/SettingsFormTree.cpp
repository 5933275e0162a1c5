// The database editor's frame tree: filling it from the file, the frame
// commands, and the content pages of the selected frame.
#include <string>
#include <utility>
#include <vector>

#include "core/FrameTreeWalk.h"
#include "database/DatabaseLists.h"
#include "editor/SettingsForm.h"
#include "forms/GetTextForm.h"
#include "platform/Text.h"
#include "ui/Guards.h"

namespace editor {

const std::string& TSettingsForm::NodeSection(const ui::TTreeNode* node) const {
  return (*FFrameList)[static_cast<size_t>(node->ImageIndex())].Section;
}

std::string TSettingsForm::SelectedSection() const {
  ui::TTreeNode* node = tvFrames->Selected();
  return node ? NodeSection(node) : std::string();
}

void TSettingsForm::FillView() {
  lstAddFiles->Items().Clear();
  bool cut = false;
  const int files = database::ReadListCount(*FIni, "Main", "Files", cut);
  for (int n = 0; n < files; ++n) {
    lstAddFiles->Items().Add(FIni->ReadString("Main", Numbered("File", n), ""));
  }
  tvFrames->Items().Clear();
  FFrameList->Clear();
  FillTree(cut);
}

ui::TTreeNode* TSettingsForm::AddFrameNode(ui::TTreeNode* parent, const std::string& section) {
  auto record = std::make_unique<core::TFrameHeader>();
  record->FileName = FFileName;
  record->Section = section;
  const size_t index = FFrameList->Add(std::move(record));
  const std::string title = FIni->ReadString(section, "Title", "");
  ui::TTreeNode* node =
      parent ? tvFrames->Items().AddChild(parent, title) : tvFrames->Items().Add(nullptr, title);
  node->SetImageIndex(static_cast<int>(index));
  return node;
}

// Depth first without recursion, so that a long chain of frames cannot run
// out of stack; a frame among its own ancestors would repeat its branch
// without end and is skipped, and a damaged database stops at the list limit.
void TSettingsForm::FillTree(bool cut) {
  core::TFrameWalk walk;
  walk.cut = cut;
  tvFrames->Items().BeginUpdate();
  const int frames = database::ReadListCount(*FIni, "Main", "Frames", walk.cut);
  for (int n = 0; n < frames && !walk.stopped && walk.RoomForNode(); ++n) {
    const std::string section = FIni->ReadString("Main", Numbered("Frame", n), "");
    ++walk.nodes;
    core::WalkChildFrames(*FIni, FFileName, AddFrameNode(nullptr, section), section, walk,
                          [this](ui::TTreeNode* parent, const std::string& child) {
                            return AddFrameNode(parent, child);
                          });
  }
  tvFrames->Items().EndUpdate();
  const std::string message = walk.Report();
  if (!message.empty()) ui::ShowMessage(message);
}

void TSettingsForm::WriteFrameLists() {
  int n = 0;
  for (ui::TTreeNode* node = tvFrames->Items().GetFirstNode(); node;
       node = node->GetNextSibling(), ++n) {
    WriteNodeFrameList(node);
    FIni->WriteString("Main", Numbered("Frame", n), NodeSection(node));
  }
  FIni->WriteInteger("Main", "Frames", n);
}

void TSettingsForm::WriteNodeFrameList(ui::TTreeNode* node) {
  const std::string& section = NodeSection(node);
  FIni->WriteInteger(section, "Frames", node->Count());
  for (int n = 0; n < node->Count(); ++n) {
    ui::TTreeNode* child = node->Item(n);
    FIni->WriteString(section, Numbered("Frame", n), NodeSection(child));
    WriteNodeFrameList(child);
  }
}

void TSettingsForm::sbAddFrameClick(ui::TObject*) {
  ui::Owned<forms::TGetTextForm> prompt(new forms::TGetTextForm(this, "Введите имя нового фрейма"));
  if (prompt->ShowModal() != ui::mrOk) return;
  const std::string title = prompt->GetEnteredText();
  prompt.reset();
  const std::string id = NewSectionId();
  FIni->WriteString(id, "Title", title);
  auto record = std::make_unique<core::TFrameHeader>();
  record->FileName = FFileName;
  record->Section = id;
  const size_t index = FFrameList->Add(std::move(record));
  ui::TTreeNode* selected = tvFrames->Selected();
  ui::TTreeNode* node = selected ? tvFrames->Items().AddChild(selected, title)
                                 : tvFrames->Items().Add(nullptr, title);
  node->SetImageIndex(static_cast<int>(index));
  tvFrames->SetSelected(node);
  WriteFrameLists();
}

void TSettingsForm::sbDeleteFrameClick(ui::TObject*) {
  ui::TTreeNode* node = tvFrames->Selected();
  if (!node || !FIni) return;
  DeleteFrameNode(node);
  WriteFrameLists();
}

void TSettingsForm::DeleteFrameNode(ui::TTreeNode* node) {
  while (node->HasChildren()) DeleteFrameNode(node->GetLastChild());
  const std::string section = NodeSection(node);
  FIni->EraseSection(section);
  node->Delete();
  WriteFrameLists();
}

void TSettingsForm::sbFrameUpClick(ui::TObject*) {
  ui::TTreeNode* node = tvFrames->Selected();
  if (!node || !FIni) return;
  if (ui::TTreeNode* previous = node->GetPrevSibling()) node->MoveTo(previous, ui::naInsert);
  WriteFrameLists();
}

void TSettingsForm::sbFrameDownClick(ui::TObject*) {
  ui::TTreeNode* node = tvFrames->Selected();
  if (!node || !FIni) return;
  ui::TTreeNode* next = node->GetNextSibling();
  if (!next) return;
  if (ui::TTreeNode* afterNext = next->GetNextSibling()) {
    node->MoveTo(afterNext, ui::naInsert);
  } else {
    node->MoveTo(next, ui::naAdd);
  }
  WriteFrameLists();
}

void TSettingsForm::sbFrameRightClick(ui::TObject*) {
  ui::TTreeNode* node = tvFrames->Selected();
  if (!node || !FIni) return;
  if (ui::TTreeNode* previous = node->GetPrevSibling()) node->MoveTo(previous, ui::naAddChild);
  WriteFrameLists();
}

void TSettingsForm::sbFrameLeftClick(ui::TObject*) {
  ui::TTreeNode* node = tvFrames->Selected();
  if (!node || !FIni) return;
  ui::TTreeNode* parent = node->Parent();
  if (!parent) return;
  node->MoveTo(parent, ui::naAdd);
  WriteFrameLists();
}

void TSettingsForm::tvFramesEdited(ui::TObject*, ui::TTreeNode* node, std::string& text) {
  if (!node || !FIni) return;
  FIni->WriteString(NodeSection(node), "Title", text);
}

// ---- Frame content

void TSettingsForm::tvFramesChange(ui::TObject*, ui::TTreeNode*) { ShowFrameContent(); }

void TSettingsForm::ShowFrameContent() {
  if (!tvFrames->Selected() || !FIni) return;
  const std::string section = SelectedSection();
  const std::string type = text::UpperAscii(FIni->ReadString(section, "Type", "Internal"));
  const ui::FlagScope showing(FShowing);
  if (type == "INTERNAL") {
    lstInternalFrame->SetSelected(nullptr);
    pcTypeFrame->SetActivePage(tsInternal);
    const std::string name = FIni->ReadString(section, "NameFrame", "");
    for (int i = 0; i < lstInternalFrame->Items().Count(); ++i) {
      ui::TListItem* row = lstInternalFrame->Items()[i];
      if (row->Caption() == name) {
        lstInternalFrame->SetSelected(row);
        break;
      }
    }
  } else if (type == "EXTERNAL") {
    pcTypeFrame->SetActivePage(tsExternal);
    FillItemList(section);
  } else if (type == "DLL") {
    pcTypeFrame->SetActivePage(tsDLL);
    edDllName->SetText(FIni->ReadString(section, "DLL", ""));
  }
}

void TSettingsForm::pcTypeFrameChange(ui::TObject*) {
  if (FShowing || !FIni || !tvFrames->Selected()) return;
  ui::TTabSheet* page = pcTypeFrame->ActivePage();
  const char* type = page == tsExternal ? "External" : page == tsDLL ? "DLL" : "Internal";
  FIni->WriteString(SelectedSection(), "Type", type);
  ShowFrameContent();
}

void TSettingsForm::lstInternalFrameChange(ui::TObject*, ui::TListItem* item, ui::TItemChange) {
  if (FShowing || !FIni || !tvFrames->Selected()) return;
  // The row that loses the selection reports too; only the chosen one counts.
  if (!item || !item->Selected()) return;
  const std::string section = SelectedSection();
  FIni->WriteString(section, "NameFrame", item->Caption());
  FIni->WriteString(section, "Type", "Internal");
}

void TSettingsForm::edDllNameChange(ui::TObject*) {
  if (FShowing || !FIni || !tvFrames->Selected()) return;
  FIni->WriteString(SelectedSection(), "DLL", edDllName->Text());
}

}  // namespace editor
