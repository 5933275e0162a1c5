#include "frames/TMSDOSFrame.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "database/DIniFile.h"
#include "frames/MsdosSysPath.h"
#include "platform/Exception.h"
#include "platform/Files.h"

namespace frames {
namespace {

constexpr const char* kSection = "Options";

// A check box's Tag is its row.
struct Switch {
  const char* control;
  const char* caption;
  bool defaultValue;
  // Checked when the value is 0, and written as 0 when checked.
  bool inverted;
};

constexpr Switch kSwitches[] = {
    {"cbNoPicture", "Не показывать заставку", true, true},
    {"cbNoScanDisk", "Отключить автозапуск Scandisk", true, true},
    {"cbNetSafe", "Разрешить работу сети в Safe Mode", true, false},
    {"cbNoF8", "Запретить реакцию на F4, F8...", true, true},
    {"cbEnablePrewOS", "Разрешить загрузку предыдущей ОС", false, false},
    {"cbLoadPrewOS", "Загружать предыдущую ОС", true, true},
    {"cbAlwaysMenu", "Показывать меню F8 без ее (F8) нажатия", false, false},
    {"cbNoLoadDrvSpace", "DrvSpace", true, true},
    {"cbNoLoadDblSpace", "DblSpace", true, true},
    {"cbNoLoadDoubleBuffer", "DoubleBuffer", true, true},
    {"cbNoLoadGUI", "Оболочку", true, true},
};

// An edit field's Tag is its row. The text is shown as stored.
struct Number {
  const char* control;
  const char* shownWhenAbsent;
};

constexpr Number kNumbers[] = {
    {"edStartDelay", "2"},
    {"edDelayMenu", ""},
    {"edItemMenu", ""},
};

// The key a control writes, as its setting names it.
std::string KeyOf(std::string_view control) {
  const std::string_view place = FindFrameSetting(TMSDOSFrame::kSettings, control)->place.value;
  return std::string(place.substr(place.find('\\') + 1));
}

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
  if (!platform::SetAttributes(path, attributes)) throw platform::FileAttributesError(path);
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

TMSDOSFrame::TMSDOSFrame(ui::TComponent* owner)
    : TBuiltInFrame(owner, kSettings), msdosSysPath_(MsdosSysPath()) {
  SetName("MSDOSFrame");
  SetBounds(0, 0, 320, 400);
  Build(LoadTime::AtOnce);
}

void TMSDOSFrame::BuildControls() {
  Label1 = new ui::TLabel(this);
  Label1->SetName("Label1");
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

  pDelay = AddPanel(this, "pDelay", ui::alNone);
  pDelayLeft = AddPanel(pDelay, "pDelayLeft", ui::alLeft);
  lbDelayMenu = new ui::TLabel(this);
  lbDelayMenu->SetName("lbDelayMenu");
  lbItemMenu = new ui::TLabel(this);
  lbItemMenu->SetName("lbItemMenu");
  for (ui::TLabel* label : {lbDelayMenu, lbItemMenu}) {
    label->SetParent(pDelayLeft);
    label->SetAutoSize(false);
    label->SetAlignment(ui::taRightJustify);
    label->SetHeight(ui::metrics::kLabelHeight);
  }
  lbDelayMenu->SetCaption("Задержка меню");
  lbItemMenu->SetCaption("Пункт меню");
  Panel1 = AddPanel(pDelay, "Panel1", ui::alLeft);
  Panel1->SetBevelOuter(ui::bvLowered);
  Panel1->SetWidth(2);
  pDelayRight = AddPanel(pDelay, "pDelayRight", ui::alClient);
  edDelayMenu = AddNumber(pDelayRight, 1);
  edItemMenu = AddNumber(pDelayRight, 2);

  pNoLoad = AddPanel(this, "pNoLoad", ui::alNone);
  GroupBox1 = new ui::TGroupBox(this);
  GroupBox1->SetName("GroupBox1");
  GroupBox1->SetParent(pNoLoad);
  GroupBox1->SetAlign(ui::alClient);
  GroupBox1->SetCaption("Не грузить");
  pNoLoadLeft = AddPanel(GroupBox1, "pNoLoadLeft", ui::alLeft);
  cbNoLoadDrvSpace = AddSwitch(pNoLoadLeft, 7);
  cbNoLoadDblSpace = AddSwitch(pNoLoadLeft, 8);
  pNoLoadRight = AddPanel(GroupBox1, "pNoLoadRight", ui::alClient);
  cbNoLoadDoubleBuffer = AddSwitch(pNoLoadRight, 9);
  cbNoLoadGUI = AddSwitch(pNoLoadRight, 10);

  pDelay->OnResize = [this](ui::TObject* sender) { pDelayResize(sender); };
  pNoLoad->OnResize = [this](ui::TObject* sender) { pNoLoadResize(sender); };
  for (int i = 0; i < ControlCount(); ++i) {
    Controls(i)->SetLeft(4);
    Controls(i)->SetWidth(Width() - 8);
  }
  LayOut();
}

ui::TCheckBox* TMSDOSFrame::AddSwitch(ui::TWinControl* parent, int row) {
  auto* box = new ui::TCheckBox(this);
  box->SetName(kSwitches[row].control);
  box->SetParent(parent);
  box->SetTag(row);
  box->SetCaption(kSwitches[row].caption);
  box->OnClick = [this](ui::TObject* sender) { UserClick(sender); };
  return box;
}

ui::TEdit* TMSDOSFrame::AddNumber(ui::TWinControl* parent, int row) {
  auto* edit = new ui::TEdit(this);
  edit->SetName(kNumbers[row].control);
  edit->SetParent(parent);
  edit->SetTag(row);
  edit->SetHint(kNumberHint);
  edit->OnChange = [this](ui::TObject* sender) { UserClick(sender); };
  return edit;
}

ui::TPanel* TMSDOSFrame::AddPanel(ui::TWinControl* parent, const char* name, ui::TAlign align) {
  auto* panel = new ui::TPanel(this);
  panel->SetName(name);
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

void TMSDOSFrame::Load() {
  const database::TDIniFile document(msdosSysPath_);
  for (ui::TCheckBox* box :
       {cbNoPicture, cbNoScanDisk, cbNetSafe, cbNoF8, cbEnablePrewOS, cbLoadPrewOS, cbAlwaysMenu,
        cbNoLoadDrvSpace, cbNoLoadDblSpace, cbNoLoadDoubleBuffer, cbNoLoadGUI}) {
    const Switch& row = kSwitches[box->Tag()];
    box->SetChecked(document.ReadBool(kSection, KeyOf(row.control), row.defaultValue) !=
                    row.inverted);
  }
  for (ui::TEdit* edit : {edStartDelay, edDelayMenu, edItemMenu}) {
    const Number& row = kNumbers[edit->Tag()];
    edit->SetText(document.ReadString(kSection, KeyOf(row.control), row.shownWhenAbsent));
  }
  UpdatePrevOS();
}

void TMSDOSFrame::UpdatePrevOS() { cbLoadPrewOS->SetEnabled(cbEnablePrewOS->Checked()); }

void TMSDOSFrame::UserClick(ui::TObject* sender) {
  UpdatePrevOS();
  if (Filling()) return;
  auto document = std::make_unique<database::TDIniFile>(msdosSysPath_);
  // A number that does not convert changes nothing, but the file's
  // attributes go through the same write-back as after a change.
  std::optional<std::string> notANumber;
  if (auto* box = dynamic_cast<ui::TCheckBox*>(sender)) {
    const Switch& row = kSwitches[box->Tag()];
    document->WriteBool(kSection, KeyOf(row.control), box->Checked() != row.inverted);
  } else if (auto* edit = dynamic_cast<ui::TEdit*>(sender)) {
    const std::string key = KeyOf(kNumbers[edit->Tag()].control);
    if (edit->Text().empty()) {
      document->DeleteKey(kSection, key);
    } else if (const auto number = database::ParseInteger(edit->Text())) {
      document->WriteInteger(kSection, key, *number);
    } else {
      notANumber = edit->Text();
    }
  }
  WriteChange([&document] { WriteBack(document); });
  if (notANumber) {
    throw platform::Exception("Значение \"" + *notANumber + "\" не является целым числом");
  }
}

}  // namespace frames
