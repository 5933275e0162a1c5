// The database editor's file work: opening and closing the database file,
// with the question about its changes, and the list of additional files.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/StorableText.h"
#include "editor/SettingsForm.h"
#include "forms/GetTextForm.h"
#include "forms/StorableTextCheck.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace editor {
namespace {

// Every line that a write-back puts into the file, headers included.
std::vector<std::string> DocumentLines(const database::TDIniFile& document) {
  std::vector<std::string> lines = document.LeadingLines();
  const database::TDSectionList& sections = document.Sections();
  for (size_t i = 0; i < sections.Count(); ++i) {
    lines.push_back(sections[i].Name);
    lines.insert(lines.end(), sections[i].Lines.begin(), sections[i].Lines.end());
  }
  return lines;
}

}  // namespace

void TSettingsForm::sbOpenNextIniClick(ui::TObject*) {
  OpenDialog->SetFileName(edIniFile->Text());
  if (OpenDialog->Execute()) edIniFile->SetText(OpenDialog->FileName());
}

void TSettingsForm::bbOpenClick(ui::TObject*) {
  const std::string openFileName = FFileName;
  FFileName = edIniFile->Text();
  if (!CloseDatabase(true)) {
    // The open document stays, with the name it was opened under.
    FFileName = openFileName;
    return;
  }
  // The stale tree of a file that failed to open stays hidden and untouched.
  if (!FOpened) return;
  if (FFullExpand) tvFrames->FullExpand();
  if (FSelected >= 0 && FSelected < tvFrames->Items().Count()) {
    tvFrames->SetSelected(tvFrames->Items()[FSelected]);
  }
  // The idle rules show the tree now, so that it takes the focus.
  bool done = true;
  ApplicationEvents1Idle(ApplicationEvents1, done);
  if (tvFrames->CanFocus()) tvFrames->SetFocus();
}

bool TSettingsForm::AskSaveChanges() {
  const int answer = ui::Application->MessageBox("Сохранить сделанные изменения?",
                                                 ui::Application->Title(), ui::mb::kYesNo);
  if (answer != ui::idYes) {
    FIni->SetModified(false);
    return true;
  }
  return forms::AcceptStorableText(DocumentLines(*FIni));
}

bool TSettingsForm::CloseDatabase(bool reopen) {
  if (FOpened && FIni && FIni->Modified() && !AskSaveChanges()) {
    // A reopen is called off; a dialog already going writes nothing.
    if (reopen) return false;
    FIni->SetModified(false);
  }
  if (FIni) {
    // Cleared first: a document that cannot be written back is gone as well.
    FOpened = false;
    database::Release(FIni);
  }
  FOpened = false;
  if (!reopen) return true;
  if (platform::FileExists(FFileName)) {
    FIni = std::make_unique<database::TDIniFile>(FFileName);
    FOpened = true;
    FillView();
  } else {
    ui::ShowMessage("Не найден файл :\n" + FFileName);
  }
  return true;
}

void TSettingsForm::bbOkClick(ui::TObject*) {
  // The file came in as Windows-1251, so whatever it cannot hold now was
  // typed here: titles, library and file names.
  if (FIni && FIni->Modified() && !forms::AcceptStorableText(DocumentLines(*FIni))) {
    SetModalResult(ui::mrNone);
    return;
  }
  if (FIni) {
    FOpened = false;
    database::Release(FIni);
  }
  FOpened = false;
}

void TSettingsForm::CloseActionExecute(ui::TObject*) { Close(); }

// The question about the changes comes when the dialog goes, except for
// changes the file cannot store: asked now, the dialog can stay open for the
// user to replace that text.
void TSettingsForm::FormClose(ui::TObject*, ui::TCloseAction& action) {
  if (!FOpened || !FIni || !FIni->Modified() || core::IsStorableText(DocumentLines(*FIni))) return;
  if (!AskSaveChanges()) action = ui::caNone;
}

void TSettingsForm::FormDestroy(ui::TObject*) {
  try {
    CloseDatabase(false);
  } catch (...) {
    ui::Application->HandleException(std::current_exception());
  }
  FFrameList.reset();
  try {
    SaveWindowState();
  } catch (...) {
    ui::Application->HandleException(std::current_exception());
  }
}

std::string TSettingsForm::NewSectionId() const {
  if (!FOpened || !FIni) throw ui::Exception("Файл не открыт!");
  std::vector<std::string> sections;
  FIni->ReadSections(sections);
  for (unsigned number = 0;; ++number) {
    char id[16];
    std::snprintf(id, sizeof id, "%04X", number);
    const bool taken = std::any_of(sections.begin(), sections.end(), [&](const std::string& s) {
      return text::SameTextAscii(s, id);
    });
    if (!taken) return id;
  }
}

void TSettingsForm::WriteFileList() {
  FIni->WriteInteger("Main", "Files", lstAddFiles->Items().Count());
  for (int n = 0; n < lstAddFiles->Items().Count(); ++n) {
    FIni->WriteString("Main", Numbered("File", n), lstAddFiles->Items()[n]);
  }
}

void TSettingsForm::sbAddFileClick(ui::TObject*) {
  if (!FIni) return;
  ui::Owned<forms::TGetTextForm> prompt(new forms::TGetTextForm(this, "Введите имя файла"));
  if (prompt->ShowModal() != ui::mrOk) return;
  lstAddFiles->Items().Add(prompt->GetEnteredText());
  WriteFileList();
}

void TSettingsForm::sbDeleteFileClick(ui::TObject*) {
  const int row = lstAddFiles->ItemIndex();
  if (row < 0 || !FIni) return;
  lstAddFiles->Items().Delete(row);
  WriteFileList();
}

void TSettingsForm::sbUpFileClick(ui::TObject*) {
  const int row = lstAddFiles->ItemIndex();
  if (row <= 0 || !FIni) return;
  lstAddFiles->Items().Exchange(row, row - 1);
  lstAddFiles->SetItemIndex(row - 1);
  WriteFileList();
}

void TSettingsForm::sbDownFileClick(ui::TObject*) {
  const int row = lstAddFiles->ItemIndex();
  if (row < 0 || row >= lstAddFiles->Items().Count() - 1 || !FIni) return;
  lstAddFiles->Items().Exchange(row, row + 1);
  lstAddFiles->SetItemIndex(row + 1);
  WriteFileList();
}

}  // namespace editor
