#include "frames/TMSDOSFrame.h"

#include <memory>
#include <optional>

#include "database/DIniFile.h"
#include "frames/MsdosSysPath.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "ui/Guards.h"

namespace frames {
namespace {

constexpr const char* kSection = "Options";

// A check box's Tag is its row.
struct Switch {
  const char* caption;
  const char* key;
  bool defaultValue;
  // Checked when the value is 0, and written as 0 when checked.
  bool inverted;
};

constexpr Switch kSwitches[] = {
    {"Не показывать заставку", "Logo", true, true},
    {"Отключить автозапуск Scandisk", "AutoScan", true, true},
    {"Разрешить работу сети в Safe Mode", "Network", true, false},
    {"Запретить реакцию на F4, F8...", "BootKeys", true, true},
    {"Разрешить загрузку предыдущей ОС", "BootMulti", false, false},
    {"Загружать предыдущую ОС", "BootWin", true, true},
    {"Показывать меню F8 без ее (F8) нажатия", "BootMenu", false, false},
    {"DrvSpace", "DrvSpace", true, true},
    {"DblSpace", "DblSpace", true, true},
    {"DoubleBuffer", "DoubleBuffer", true, true},
    {"Оболочку", "BootGUI", true, true},
};

// An edit field's Tag is its row. The text is shown as stored.
struct Number {
  const char* key;
  const char* shownWhenAbsent;
};

constexpr Number kNumbers[] = {
    {"BootDelay", "2"},
    {"BootMenuDelay", ""},
    {"BootMenuDefault", ""},
};

constexpr const char* kNumberHint = "Пустое поле - установки по умолчанию";

// What the boot options file carries on the systems that read it.
constexpr platform::FileAttributes kNewFileAttributes =
    platform::FileAttributes(platform::FileAttributes::ReadOnly | platform::FileAttributes::Hidden |
                             platform::FileAttributes::System);

// Places the children one under the other from top 4, 2 pixels apart; the
// position below the last one.
int Stack(ui::TWinControl& container) {
  int top = 4;
  for (int i = 0; i < container.ControlCount(); ++i) {
    ui::TControl* child = container.Controls(i);
    child->SetTop(top);
    top += child->Height() + 2;
  }
  return top;
}

void SpreadOver(ui::TWinControl& panel) {
  for (int i = 0; i < panel.ControlCount(); ++i) {
    panel.Controls(i)->SetLeft(4);
    panel.Controls(i)->SetWidth(panel.Width() - 8);
  }
}

void PutAttributes(const std::string& path, platform::FileAttributes attributes) {
  if (!platform::SetAttributes(path, attributes)) {
    throw platform::Exception("Cannot set the attributes of file " + path);
  }
}

// Writes a changed document back to its file with the file's attributes
// lifted for the moment, since a read-only file is not replaced; they come
// back also when the write fails. A file the write creates gets those of a
// boot options file; a missing file has no former attributes to apply.
void WriteBack(std::unique_ptr<database::TDIniFile>& document) {
  const std::string path = document->FileName();
  const std::optional<platform::FileAttributes> former = platform::AttributesOf(path);
  // A file that keeps its read-only attribute is refused by the write-back,
  // which names it.
  if (former) (void)platform::SetAttributes(path, platform::FileAttributes());
  try {
    database::Release(document);
  } catch (...) {
    if (former) (void)platform::SetAttributes(path, *former);
    throw;
  }
  if (former) {
    PutAttributes(path, *former);
  } else if (platform::FileExists(path)) {
    PutAttributes(path, kNewFileAttributes);
  }
}

}  // namespace

TMSDOSFrame::TMSDOSFrame(ui::TComponent* owner) : TFrame(owner), FMsdosSysPath(MsdosSysPath()) {
  SetName("MSDOSFrame");
  SetBounds(0, 0, 320, 400);

  Label1 = new ui::TLabel(this);
  Label1->SetParent(this);
  Label1->SetCaption("Задержка перед стартом :");
  edStartDelay = AddNumber(this, 0);
  cbNoPicture = AddSwitch(this, 0);
  cbNoScanDisk = AddSwitch(this, 1);
  cbNetSafe = AddSwitch(this, 2);
  cbNoF8 = AddSwitch(this, 3);
  cbEnablePrewOS = AddSwitch(this, 4);
  cbLoadPrewOS = AddSwitch(this, 5);
  cbAlwaysMenu = AddSwitch(this, 6);

  pDelay = AddPanel(this, ui::alNone);
  pDelay->SetName("pDelay");
  pDelayLeft = AddPanel(pDelay, ui::alLeft);
  pDelayLeft->SetName("pDelayLeft");
  lbDelayMenu = new ui::TLabel(this);
  lbItemMenu = new ui::TLabel(this);
  for (ui::TLabel* label : {lbDelayMenu, lbItemMenu}) {
    label->SetParent(pDelayLeft);
    label->SetAutoSize(false);
    label->SetAlignment(ui::taRightJustify);
    label->SetHeight(ui::metrics::kLabelHeight);
  }
  lbDelayMenu->SetCaption("Задержка меню");
  lbItemMenu->SetCaption("Пункт меню");
  Panel1 = AddPanel(pDelay, ui::alLeft);
  Panel1->SetName("Panel1");
  Panel1->SetBevelOuter(ui::bvLowered);
  Panel1->SetWidth(2);
  pDelayRight = AddPanel(pDelay, ui::alClient);
  pDelayRight->SetName("pDelayRight");
  edDelayMenu = AddNumber(pDelayRight, 1);
  edItemMenu = AddNumber(pDelayRight, 2);

  pNoLoad = AddPanel(this, ui::alNone);
  pNoLoad->SetName("pNoLoad");
  GroupBox1 = new ui::TGroupBox(this);
  GroupBox1->SetParent(pNoLoad);
  GroupBox1->SetAlign(ui::alClient);
  GroupBox1->SetCaption("Не грузить");
  pNoLoadLeft = AddPanel(GroupBox1, ui::alLeft);
  pNoLoadLeft->SetName("pNoLoadLeft");
  cbNoLoadDrvSpace = AddSwitch(pNoLoadLeft, 7);
  cbNoLoadDblSpace = AddSwitch(pNoLoadLeft, 8);
  pNoLoadRight = AddPanel(GroupBox1, ui::alClient);
  pNoLoadRight->SetName("pNoLoadRight");
  cbNoLoadDoubleBuffer = AddSwitch(pNoLoadRight, 9);
  cbNoLoadGUI = AddSwitch(pNoLoadRight, 10);

  pDelay->OnResize = [this](ui::TObject* sender) { pDelayResize(sender); };
  pNoLoad->OnResize = [this](ui::TObject* sender) { pNoLoadResize(sender); };
  for (int i = 0; i < ControlCount(); ++i) {
    Controls(i)->SetLeft(4);
    Controls(i)->SetWidth(Width() - 8);
  }
  LayOut();
  LoadOptions();
}

ui::TCheckBox* TMSDOSFrame::AddSwitch(ui::TWinControl* parent, int row) {
  auto* box = new ui::TCheckBox(this);
  box->SetParent(parent);
  box->SetTag(row);
  box->SetCaption(kSwitches[row].caption);
  box->OnClick = [this](ui::TObject* sender) { UserClick(sender); };
  return box;
}

ui::TEdit* TMSDOSFrame::AddNumber(ui::TWinControl* parent, int row) {
  auto* edit = new ui::TEdit(this);
  edit->SetParent(parent);
  edit->SetTag(row);
  edit->SetHint(kNumberHint);
  edit->SetShowHint(true);
  edit->OnChange = [this](ui::TObject* sender) { UserClick(sender); };
  return edit;
}

ui::TPanel* TMSDOSFrame::AddPanel(ui::TWinControl* parent, ui::TAlign align) {
  auto* panel = new ui::TPanel(this);
  panel->SetParent(parent);
  panel->SetAlign(align);
  return panel;
}

void TMSDOSFrame::LayOut() {
  pDelay->SetHeight(Stack(*pDelayRight));
  lbItemMenu->SetTop(edItemMenu->Top());
  lbDelayMenu->SetTop(edDelayMenu->Top());
  pNoLoad->SetHeight(Stack(*pNoLoadRight) * 3 / 2);
  Stack(*pNoLoadLeft);
  Stack(*this);
}

void TMSDOSFrame::pDelayResize(ui::TObject*) {
  pDelayLeft->SetWidth(pDelay->Width() * 2 / 3);
  SpreadOver(*pDelayLeft);
  SpreadOver(*pDelayRight);
}

void TMSDOSFrame::pNoLoadResize(ui::TObject*) {
  pNoLoadLeft->SetWidth(pNoLoad->Width() / 2);
  SpreadOver(*pNoLoadLeft);
  SpreadOver(*pNoLoadRight);
}

void TMSDOSFrame::LoadOptions() {
  const ui::FlagScope updating(Updating);
  const database::TDIniFile document(FMsdosSysPath);
  for (ui::TCheckBox* box :
       {cbNoPicture, cbNoScanDisk, cbNetSafe, cbNoF8, cbEnablePrewOS, cbLoadPrewOS, cbAlwaysMenu,
        cbNoLoadDrvSpace, cbNoLoadDblSpace, cbNoLoadDoubleBuffer, cbNoLoadGUI}) {
    const Switch& row = kSwitches[box->Tag()];
    box->SetChecked(document.ReadBool(kSection, row.key, row.defaultValue) != row.inverted);
  }
  for (ui::TEdit* edit : {edStartDelay, edDelayMenu, edItemMenu}) {
    const Number& row = kNumbers[edit->Tag()];
    edit->SetText(document.ReadString(kSection, row.key, row.shownWhenAbsent));
  }
  UpdatePrevOS();
}

void TMSDOSFrame::UpdatePrevOS() { cbLoadPrewOS->SetEnabled(cbEnablePrewOS->Checked()); }

void TMSDOSFrame::UserClick(ui::TObject* sender) {
  UpdatePrevOS();
  if (Updating) return;
  auto document = std::make_unique<database::TDIniFile>(FMsdosSysPath);
  // A number that does not convert changes nothing, but the file's
  // attributes go through the same write-back as after a change.
  std::optional<std::string> notANumber;
  if (auto* box = dynamic_cast<ui::TCheckBox*>(sender)) {
    const Switch& row = kSwitches[box->Tag()];
    document->WriteBool(kSection, row.key, box->Checked() != row.inverted);
  } else if (auto* edit = dynamic_cast<ui::TEdit*>(sender)) {
    const Number& row = kNumbers[edit->Tag()];
    if (edit->Text().empty()) {
      document->DeleteKey(kSection, row.key);
    } else if (const auto number = database::ParseInteger(edit->Text())) {
      document->WriteInteger(kSection, row.key, *number);
    } else {
      notANumber = edit->Text();
    }
  }
  try {
    WriteBack(document);
  } catch (...) {
    ShowStoredOptions();
    throw;
  }
  if (notANumber) {
    throw platform::Exception("Значение \"" + *notANumber + "\" не является целым числом");
  }
}

void TMSDOSFrame::ShowStoredOptions() noexcept {
  // The write-back's error is the one the user is told; a file that cannot
  // be read now leaves the controls as they are.
  try {
    LoadOptions();
  } catch (...) {
  }
}

}  // namespace frames
