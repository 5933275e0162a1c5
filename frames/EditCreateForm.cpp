#include "frames/EditCreateForm.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/StorableText.h"
#include "forms/WindowState.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/SystemPlaces.h"
#include "platform/Text.h"

namespace frames {
namespace {

constexpr int kClientWidth = 324;
constexpr int kClientHeight = 395;
constexpr int kButtonWidth = 75;
constexpr int kApplyWidth = 85;

constexpr const char* kNullFile = "NullFile";
constexpr const char* kFileName = "FileName";
constexpr const char* kData = "Data";
constexpr const char* kNoFileChosen = "Имя файла не определено, хотя надо бы";
// Characters that a file name, and so an extension, cannot hold.
constexpr std::string_view kNotInFileNames = "\\/:*?\"<>|";

// Below the resolution key; the system places the dialog until it is stored.
forms::WindowPlace EditCreatePlace() {
  return {.subkey = "EditMenuCreateForm", .systemPlacesUnstored = true};
}

void PlaceUnder(ui::TControl& control, const ui::TControl& above, int gap) {
  control.SetTop(ui::Bottom(above) + gap);
}

// The name as the open key lists it, whatever its letter case; nothing when absent.
std::optional<std::string> ListedValue(const std::vector<std::string>& names, const char* name) {
  const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& listed) {
    return text::SameTextAscii(listed, name);
  });
  if (found == names.end()) return std::nullopt;
  return *found;
}

// Data holds Windows-1251 text with CR LF line breaks, up to its first NUL.
std::vector<std::uint8_t> DataBytes(const std::string& memoText) {
  const std::string bytes = text::ToCp1251(ui::CrLfText(memoText));
  return {bytes.begin(), bytes.end()};
}

std::string DataText(std::string_view bytes) {
  return ui::MemoText(text::FromCp1251(bytes.substr(0, bytes.find('\0'))));
}

// The reason a typed file type cannot be saved; empty when it can.
std::string TypeRefusal(const std::string& type) {
  if (type.empty()) return "Укажите тип файла.";
  if (type.find_first_of(kNotInFileNames) != std::string::npos) {
    return "Тип файла \"" + type + "\" не может содержать символы \\ / : * ? \" < > |";
  }
  return {};
}

// The registry's limit for the name of one key, in UTF-16 units.
constexpr std::size_t kKeyNameLimit = 255;

// The key's first name on `path` that the registry cannot hold; empty when none.
std::string OverlongKeyName(std::string_view path) {
  while (!path.empty()) {
    const std::size_t slash = path.find('\\');
    const std::string_view name = path.substr(0, slash);
    if (text::Widen(name).size() > kKeyNameLimit) return std::string(name);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return {};
}

// The first characters of a long name, enough to know it by.
std::string Beginning(const std::string& name) {
  constexpr std::size_t kShown = 24;
  const std::wstring wide = text::Widen(name);
  if (wide.size() <= kShown) return name;
  return text::Narrow(std::wstring_view(wide).substr(0, kShown)) + "…";
}

// The reason the save could not write `path` below HKEY_CLASSES_ROOT: the
// key, or the nearest key above that exists, in which it would be created,
// refuses the user full access. Empty when it does not, or when no key of
// the path exists yet: the save itself then tells.
std::string WriteRefusal(const std::string& path) {
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::ClassesRoot);
  for (std::string_view key = path; !key.empty();) {
    if (registry.OpenKeyReadOnly(key)) {
      if (registry.OpenKey(key, false)) return {};
      return platform::WriteRefused(platform::RegistryRoot::ClassesRoot, key).Message();
    }
    const std::size_t slash = key.find_last_of('\\');
    key = key.substr(0, slash == std::string_view::npos ? 0 : slash);
  }
  return {};
}

// The first free name n.<type> in the ShellNew folder of the Windows folder.
std::string CopyTarget(const std::string& type) {
  const std::string folder = platform::WindowsFile("ShellNew") + platform::kPathDelimiter;
  for (int n = 0;; ++n) {
    const std::string target = folder + std::to_string(n) + "." + type;
    if (!platform::FileExists(target) && !platform::DirectoryExists(target)) return target;
  }
}

const ShellNewEntries kNoEntries;

std::string FolderOf(const std::string& path) {
  return path.substr(0, path.find_last_of(platform::kPathDelimiter));
}

}  // namespace

TEditCreateForm::TEditCreateForm(ui::TComponent* owner) : TForm(owner), entries_(&kNoEntries) {
  CreateControls();
  SetCaption(ui::Application->Title() + " : Меню \"Создать\"");
  SetModified(false);
  forms::RestoreWindowPlace(*this, EditCreatePlace());
  FormResize(this);
}

void TEditCreateForm::CreateControls() {
  SetName("EditCreateForm");
  SetBorderIcons(ui::biSystemMenu);
  SetPosition(ui::poDefaultPosOnly);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  OnResize = [this](ui::TObject* sender) { FormResize(sender); };
  OnDestroy = [this](ui::TObject* sender) { FormDestroy(sender); };
  SetKeyPreview(true);
  OnKeyDown = [this](ui::TObject* sender, ui::TKey& key, ui::TShiftState shift) {
    FormKeyDown(sender, key, shift);
  };

  pExt = ui::Place<ui::TPanel>(this, this, "pExt", 0, 0, kClientWidth, 27);
  pExt->SetAlign(ui::alTop);
  cbTypes = ui::Place<ui::TComboBox>(this, pExt, "cbTypes", 2, 2, 250, ui::metrics::kEditHeight);
  cbTypes->SetHint("Расширение файла, без точки");
  cbTypes->SetShowHint(true);
  lbExt = ui::Place<ui::TLabel>(this, pExt, "lbExt", 258, 6, 0, ui::metrics::kLabelHeight);
  lbExt->SetCaption("Тип файла");

  pDescr = ui::Place<ui::TPanel>(this, this, "pDescr", 0, 27, kClientWidth, 27);
  pDescr->SetAlign(ui::alTop);
  edDescr = ui::Place<ui::TEdit>(this, pDescr, "edDescr", 2, 2, 250, ui::metrics::kEditHeight);
  edDescr->SetHint("Название типа в меню \"Создать\"");
  edDescr->SetShowHint(true);
  lbDescr = ui::Place<ui::TLabel>(this, pDescr, "lbDescr", 258, 6, 0, ui::metrics::kLabelHeight);
  lbDescr->SetCaption("Описание");

  CreateButtons();
  CreateTypes();

  OpenDialog = new ui::TOpenDialog(this);
  OpenDialog->SetName("OpenDialog");
  OpenDialog->SetFilter("Все файлы|*.*");

  // Attached after the controls have their first state: building marks nothing.
  cbTypes->OnChange = [this](ui::TObject* sender) { cbTypesChange(sender); };
  cbTypes->OnClick = [this](ui::TObject* sender) { cbTypesClick(sender); };
  edDescr->OnChange = [this](ui::TObject* sender) { EditType(sender); };
  edFile->OnChange = [this](ui::TObject* sender) { EditType(sender); };
  for (ui::TRadioButton* file : {rbEmpty, rbUseFile, rbCopyFromFile}) {
    file->OnClick = [this](ui::TObject* sender) { rbFileClick(sender); };
  }
  rbUseMemo->OnClick = [this](ui::TObject* sender) { rbUseMemoClick(sender); };
  rbUseFile->OnMouseUp = [this](ui::TObject* sender, ui::TMouseButton button, ui::TShiftState shift,
                                int x, int y) { rbUseFileMouseUp(sender, button, shift, x, y); };
  rbCopyFromFile->OnMouseUp = [this](ui::TObject* sender, ui::TMouseButton button,
                                     ui::TShiftState shift, int x,
                                     int y) { rbCopyFromFileMouseUp(sender, button, shift, x, y); };
}

void TEditCreateForm::CreateTypes() {
  GroupBox1 = ui::Place<ui::TGroupBox>(this, this, "GroupBox1", 0, 54, kClientWidth, 312);
  GroupBox1->SetAlign(ui::alClient);
  GroupBox1->SetCaption(" Содержимое вновь созданного файла ");
  pTypes = ui::Place<ui::TPanel>(this, GroupBox1, "pTypes", 2, 15, kClientWidth - 4, 150);
  pTypes->SetAlign(ui::alTop);
  const int width = kClientWidth - 12;
  rbEmpty = ui::Place<ui::TRadioButton>(this, pTypes, "rbEmpty", 4, 4, width,
                                        ui::metrics::kCheckBoxHeight);
  rbEmpty->SetCaption("Пустой");
  rbEmpty->SetChecked(true);
  rbUseFile = ui::Place<ui::TRadioButton>(this, pTypes, "rbUseFile", 4, 25, width,
                                          ui::metrics::kCheckBoxHeight);
  rbUseFile->SetCaption("Использовать файл:");
  rbUseFile->SetHint("Этот файл желательно поместить в директорию WINDOWS\\ShellNew");
  rbUseFile->SetShowHint(true);
  pUseFileName =
      ui::Place<ui::TPanel>(this, pTypes, "pUseFileName", 4, 44, width, ui::metrics::kEditHeight);
  pUseFileName->SetBevelOuter(ui::bvLowered);
  pUseFileName->SetShowHint(true);
  rbCopyFromFile = ui::Place<ui::TRadioButton>(this, pTypes, "rbCopyFromFile", 4, 69, width,
                                               ui::metrics::kCheckBoxHeight);
  rbCopyFromFile->SetCaption("Копировать из файла:");
  rbCopyFromFile->SetHint("Копия файла ляжет в папку WINDOWS\\ShellNew");
  rbCopyFromFile->SetShowHint(true);
  pCopyFileName =
      ui::Place<ui::TPanel>(this, pTypes, "pCopyFileName", 4, 88, width, ui::metrics::kEditHeight);
  pCopyFileName->SetBevelOuter(ui::bvLowered);
  pCopyFileName->SetShowHint(true);
  rbUseMemo = ui::Place<ui::TRadioButton>(this, pTypes, "rbUseMemo", 4, 113, width,
                                          ui::metrics::kCheckBoxHeight);
  rbUseMemo->SetCaption("Ввести сейчас:");

  edFile = ui::Place<ui::TMemo>(this, GroupBox1, "edFile", 2, 165, kClientWidth - 4, 145);
  edFile->SetAlign(ui::alClient);
  edFile->SetScrollBars(ui::ssBoth);
  edFile->SetWordWrap(false);
  edFile->SetWantTabs(true);
  edFile->SetEnabled(false);
}

void TEditCreateForm::CreateButtons() {
  pButton = ui::Place<ui::TPanel>(this, this, "pButton", 0, kClientHeight - 29, kClientWidth, 29);
  pButton->SetAlign(ui::alBottom);
  bbCancel = ui::Place<ui::TBitBtn>(this, pButton, "bbCancel", 2, 2, kButtonWidth,
                                    ui::metrics::kButtonHeight);
  bbCancel->SetKind(ui::bkCancel);
  bbCancel->SetCaption("Отмена");
  bbCancel->SetHint("Выйти без сохранения");
  bbCancel->SetShowHint(true);
  bbOk = ui::Place<ui::TBitBtn>(this, pButton, "bbOk", 83, 2, kButtonWidth,
                                ui::metrics::kButtonHeight);
  bbOk->SetKind(ui::bkOK);
  bbOk->SetHint("Сохранить и выйти из данного диалога");
  bbOk->SetShowHint(true);
  bbOk->OnClick = [this](ui::TObject* sender) { bbOkClick(sender); };
  bbApply = ui::Place<ui::TBitBtn>(this, pButton, "bbApply", 164, 2, kApplyWidth,
                                   ui::metrics::kButtonHeight);
  bbApply->SetCaption("Сохранить");
  bbApply->SetHint("Сохранить, не закрывая диалог");
  bbApply->SetShowHint(true);
  bbApply->OnClick = [this](ui::TObject* sender) { bbApplyClick(sender); };
}

void TEditCreateForm::SetModified(bool modified) {
  modified_ = modified;
  bbApply->SetEnabled(modified);
}

void TEditCreateForm::Prepare(const ShellNewEntries& entries) {
  entries_ = &entries;
  cbTypes->SetText("");
  std::vector<std::string> types;
  types.reserve(entries.Extensions.size());
  for (const std::string& extension : entries.Extensions) types.push_back(extension.substr(1));
  cbTypes->Items().Assign(types);
  edDescr->SetText("");
  rbEmpty->SetChecked(true);
  edFile->SetEnabled(false);
  edFile->SetText("");
  SetModified(false);
}

void TEditCreateForm::Prepare(const ShellNewEntries& entries, int index) {
  Prepare(entries);
  cbTypes->SetItemIndex(index);
  cbTypesClick(cbTypes);
}

void TEditCreateForm::cbTypesClick(ui::TObject*) {
  int index = cbTypes->ItemIndex();
  if (index < 0) {
    for (int i = cbTypes->Items().Count() - 1; i >= 0; --i) {
      if (cbTypes->Items()[i] == cbTypes->Text()) {
        index = i;
        break;
      }
    }
  }
  if (index < 0 || index >= entries_->Count()) return;
  edDescr->SetText(entries_->Descriptions[static_cast<std::size_t>(index)]);
  LoadShellNew(index);
  SetModified(false);
}

void TEditCreateForm::LoadShellNew(int index) {
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::ClassesRoot);
  const std::string key =
      entries_->ShellNewParents[static_cast<std::size_t>(index)] + "\\" + std::string(kShellNew);
  if (!registry.OpenKeyReadOnly(key)) return;
  std::vector<std::string> names;
  registry.GetValueNames(names);
  if (const auto nullFile = ListedValue(names, kNullFile)) {
    edFile->SetText(registry.ReadString(*nullFile));
    if (edFile->Text().empty()) {
      rbEmpty->SetChecked(true);
    } else {
      rbUseMemo->SetChecked(true);
    }
  } else if (const auto fileName = ListedValue(names, kFileName)) {
    useFileName_ = registry.ReadString(*fileName);
    pUseFileName->SetCaption(useFileName_);
    pUseFileName->SetHint(useFileName_);
    rbUseFile->SetChecked(true);
  } else if (const auto data = ListedValue(names, kData)) {
    rbUseMemo->SetChecked(true);
    // One byte more than the value, which stays zero: the text ends there at the latest.
    std::string bytes(static_cast<std::size_t>(std::max(registry.GetDataSize(*data), 0)) + 1, '\0');
    const int read = registry.ReadBinaryData(
        *data, {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size() - 1});
    edFile->SetText(DataText(std::string_view(bytes).substr(0, static_cast<std::size_t>(read))));
  }
}

void TEditCreateForm::cbTypesChange(ui::TObject*) {
  const std::string type = cbTypes->Text();
  for (int i = 0; i < cbTypes->Items().Count(); ++i) {
    if (text::SameTextAscii(cbTypes->Items()[i], type)) {
      cbTypesClick(cbTypes);
      return;
    }
  }
  // Another type is a change to save, even with the description typed before it.
  SetModified(true);
  // A name that no extension can have names no key either.
  if (!TypeRefusal(type).empty()) return;
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::ClassesRoot);
  if (!registry.OpenKeyReadOnly("." + type)) return;
  const std::string typeKey = registry.ReadString("");
  if (typeKey.empty() || !registry.OpenKeyReadOnly(typeKey)) return;
  const std::string description = registry.ReadString("");
  if (description.empty()) return;
  edDescr->SetText(description);
}

void TEditCreateForm::EditType(ui::TObject*) { SetModified(true); }

void TEditCreateForm::rbFileClick(ui::TObject*) {
  edFile->SetEnabled(false);
  SetModified(true);
}

void TEditCreateForm::rbUseMemoClick(ui::TObject*) {
  edFile->SetEnabled(true);
  SetModified(true);
}

void TEditCreateForm::rbUseFileMouseUp(ui::TObject*, ui::TMouseButton button, ui::TShiftState,
                                       int x, int y) {
  if (ReleasedOver(*rbUseFile, button, x, y)) ChooseFile(*rbUseFile, useFileName_, *pUseFileName);
}

void TEditCreateForm::rbCopyFromFileMouseUp(ui::TObject*, ui::TMouseButton button, ui::TShiftState,
                                            int x, int y) {
  if (ReleasedOver(*rbCopyFromFile, button, x, y)) {
    ChooseFile(*rbCopyFromFile, copySourceName_, *pCopyFileName);
  }
}

bool TEditCreateForm::ReleasedOver(const ui::TControl& control, ui::TMouseButton button, int x,
                                   int y) {
  return button == ui::mbLeft && x >= 0 && y >= 0 && x < control.Width() && y < control.Height();
}

// Space on either file choice chooses the file as a click does: without a
// mouse there would be no way to name one.
void TEditCreateForm::FormKeyDown(ui::TObject*, ui::TKey& key, ui::TShiftState shift) {
  if (key != ui::vkSpace || shift != 0) return;
  if (ActiveControl() == rbUseFile) {
    key = 0;
    ChooseFile(*rbUseFile, useFileName_, *pUseFileName);
  } else if (ActiveControl() == rbCopyFromFile) {
    key = 0;
    ChooseFile(*rbCopyFromFile, copySourceName_, *pCopyFileName);
  }
}

void TEditCreateForm::ChooseFile(ui::TRadioButton& choice, std::string& name, ui::TPanel& shown) {
  // The file dialog would take the release from the button before it selects
  // itself, so it is selected first.
  choice.SetChecked(true);
  const ui::ReentryGuard choosing(choosing_);
  if (!choosing.Entered()) return;
  const bool chosen = OpenDialog->Execute();
  // The dialog's loop let through what may have closed this one for good.
  if (!choosing.OwnerAlive()) return;
  if (chosen) {
    name = OpenDialog->FileName();
    shown.SetCaption(name);
    shown.SetHint(name);
    SetModified(true);
  } else if (name.empty()) {
    ui::ShowMessage(kNoFileChosen);
  }
}

bool TEditCreateForm::Save() {
  const std::string type = cbTypes->Text();
  if (const std::string refusal = TypeRefusal(type); !refusal.empty()) {
    ui::ShowMessage(refusal);
    return false;
  }
  std::string fileName;
  if (rbUseFile->Checked()) fileName = platform::ShortPath(useFileName_);
  if (rbCopyFromFile->Checked()) fileName = CopyTarget(type);
  if (!AcceptStorableFields(fileName)) return false;
  const EntryKeys keys = FindEntryKeys(type);
  if (const std::string refusal = KeyRefusal(keys); !refusal.empty()) {
    ui::ShowMessage(refusal);
    return false;
  }
  std::vector<std::uint8_t> data;
  if (rbUseMemo->Checked()) data = DataBytes(edFile->Text());

  // The copy comes first: when it fails the entry stays as it was.
  if (rbCopyFromFile->Checked()) {
    ui::ShowMessage("Файл будет скопирован в " + fileName);
    const std::string folder = FolderOf(fileName);
    const bool copied =
        (platform::DirectoryExists(folder) || platform::MakeDirectory(folder)) &&
        platform::CopyNewFile(copySourceName_, fileName) == platform::CopyResult::Copied;
    if (!copied) {
      ui::ShowMessage("Не удалось скопировать файл \"" + copySourceName_ + "\" в \"" + fileName +
                      "\". Ничего не сохранено.");
      return false;
    }
  }

  // A save is whole or not at all: a write refused half-way puts back every
  // key as it was, and a copy that no entry names is not left behind.
  RegistrySavePoint savePoint(platform::RegistryRoot::ClassesRoot);
  const auto undo = [&] {
    const bool putBack = savePoint.PutBack();
    if (putBack && rbCopyFromFile->Checked()) (void)platform::RemoveFile(fileName);
    return putBack;
  };
  try {
    WriteEntry(keys, fileName, data, savePoint);
  } catch (const ui::Exception& error) {
    ui::ShowMessage(error.Message() + (undo()
                                           ? "\nНичего не сохранено."
                                           : "\nПрежнее содержимое реестра вернуть не удалось."));
    return false;
  } catch (...) {
    (void)undo();
    throw;
  }
  if (rbUseFile->Checked()) useFileName_ = fileName;
  SetModified(false);
  return true;
}

bool TEditCreateForm::AcceptStorableFields(const std::string& fileName) {
  struct Field {
    std::string text;
    ui::TControl* control;
  };
  const Field fields[] = {
      {cbTypes->Text(), cbTypes},
      {edDescr->Text(), edDescr},
      {rbUseMemo->Checked() ? edFile->Text() : std::string(), edFile},
      {fileName, rbUseFile->Checked() ? static_cast<ui::TControl*>(rbUseFile) : rbCopyFromFile},
  };
  for (const Field& field : fields) {
    const std::string message = core::UnstorableTextMessage({field.text}, "в реестре");
    if (message.empty()) continue;
    ui::ShowMessage(message);
    field.control->SetFocus();
    return false;
  }
  return true;
}

// Checked before anything is written, so that a refusal leaves no trace:
// a name the registry cannot hold, then a key the user may not change.
std::string TEditCreateForm::KeyRefusal(const EntryKeys& keys) {
  const std::vector<std::string> written = keys.Written();
  for (const std::string& path : written) {
    if (const std::string name = OverlongKeyName(path); !name.empty()) {
      return "Тип файла слишком длинный: имя раздела реестра «" + Beginning(name) +
             "» состояло бы из " + std::to_string(text::Widen(name).size()) +
             " символов, а допустимо не больше " + std::to_string(kKeyNameLimit) + ".";
    }
  }
  for (const std::string& path : written) {
    if (std::string refusal = WriteRefusal(path); !refusal.empty()) return refusal;
  }
  return {};
}

TEditCreateForm::EntryKeys TEditCreateForm::FindEntryKeys(const std::string& type) const {
  int match = -1;
  for (int i = 0; i < cbTypes->Items().Count() && match < 0; ++i) {
    if (text::SameTextAscii(cbTypes->Items()[i], type)) match = i;
  }
  const bool existing = match >= 0 && match < entries_->Count();
  const auto index = static_cast<std::size_t>(match);
  EntryKeys keys;
  keys.extension = existing ? entries_->Extensions[index] : "." + type;
  keys.shellNew = (existing ? entries_->ShellNewParents[index] : keys.extension) + "\\" +
                  std::string(kShellNew);
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::ClassesRoot);
  if (registry.OpenKeyReadOnly(keys.extension)) keys.typeKey = registry.ReadString("");
  // Without a type key's name the root's own default value would be written.
  keys.nameType = keys.typeKey.empty();
  if (keys.nameType) keys.typeKey = type + ".file.type";
  return keys;
}

std::vector<std::string> TEditCreateForm::EntryKeys::Written() const {
  std::vector<std::string> written;
  if (nameType) written.push_back(extension);
  written.push_back(shellNew);
  written.push_back(typeKey);
  return written;
}

void TEditCreateForm::WriteEntry(const EntryKeys& keys, const std::string& fileName,
                                 const std::vector<std::uint8_t>& data,
                                 RegistrySavePoint& savePoint) {
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::ClassesRoot);
  if (keys.nameType) {
    savePoint.Keep(keys.extension);
    registry.OpenKeyForWriting(keys.extension);
    registry.WriteString("", keys.typeKey);
  }

  savePoint.Keep(keys.shellNew);
  registry.OpenKeyForWriting(keys.shellNew);
  // The chosen value is written before the other two go: a refusal half-way
  // never leaves the entry with none.
  const char* chosen = kNullFile;
  if (rbEmpty->Checked()) {
    registry.WriteString(kNullFile, "");
  } else if (rbUseFile->Checked() || rbCopyFromFile->Checked()) {
    chosen = kFileName;
    registry.WriteString(kFileName, fileName);
  } else {
    chosen = kData;
    registry.WriteBinaryData(kData, data);
  }
  for (const char* other : {kNullFile, kFileName, kData}) {
    if (other != chosen) (void)registry.DeleteValue(other);
  }

  savePoint.Keep(keys.typeKey);
  registry.OpenKeyForWriting(keys.typeKey);
  registry.WriteString("", edDescr->Text());
}

void TEditCreateForm::bbApplyClick(ui::TObject*) { (void)Save(); }

void TEditCreateForm::bbOkClick(ui::TObject*) {
  // A save that is refused or fails keeps the dialog open with what was typed.
  SetModalResult(ui::mrNone);
  if (modified_ && !Save()) return;
  SetModalResult(ui::mrOk);
}

void TEditCreateForm::FormResize(ui::TObject*) {
  bbCancel->SetBounds(2, 2, bbCancel->Width(), bbCancel->Height());
  bbOk->SetBounds(bbCancel->Left() + bbCancel->Width() + 6, 2, bbOk->Width(), bbOk->Height());
  bbApply->SetBounds(bbOk->Left() + bbOk->Width() + 6, 2, bbApply->Width(), bbApply->Height());
  pButton->SetHeight(bbOk->Height() + 4);

  PlaceUnder(*rbUseFile, *rbEmpty, 4);
  PlaceUnder(*pUseFileName, *rbUseFile, 2);
  PlaceUnder(*rbCopyFromFile, *pUseFileName, 4);
  PlaceUnder(*pCopyFileName, *rbCopyFromFile, 2);
  PlaceUnder(*rbUseMemo, *pCopyFileName, 4);
  pTypes->SetHeight(ui::Bottom(*rbUseMemo) + 4);
  for (int i = 0; i < pTypes->ControlCount(); ++i) {
    ui::TControl* control = pTypes->Controls(i);
    control->SetBounds(4, control->Top(), pTypes->Width() - 8, control->Height());
  }

  const int labels = std::max(lbDescr->Width(), lbExt->Width()) + 4;
  lbExt->SetBounds(pExt->Width() - labels, 6, lbExt->Width(), lbExt->Height());
  lbDescr->SetBounds(lbExt->Left(), 6, lbDescr->Width(), lbDescr->Height());
  const int fieldWidth = pExt->Width() - labels - 6;
  cbTypes->SetBounds(2, 2, fieldWidth, cbTypes->Height());
  edDescr->SetBounds(2, 2, fieldWidth, edDescr->Height());
  pExt->SetHeight(cbTypes->Height() + 6);
  pDescr->SetHeight(edDescr->Height() + 6);
}

void TEditCreateForm::FormDestroy(ui::TObject*) {
  forms::SaveWindowPlace(*this, EditCreatePlace());
}

}  // namespace frames
