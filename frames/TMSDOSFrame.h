#pragma once
// The boot options of section Options in the boot options file: eleven
// switches and three numbers, each written to the file as it changes. The
// file is hidden, system and read-only; every write lifts its attributes for
// the moment of writing and puts them back.
#include <string>

#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace frames {

class TMSDOSFrame : public ui::TFrame {
 public:
  // Edits the file that MsdosSysPath() names when it is built.
  explicit TMSDOSFrame(ui::TComponent* owner);

  ui::TLabel* Label1;
  ui::TEdit* edStartDelay;
  ui::TCheckBox* cbNoPicture;
  ui::TCheckBox* cbNoScanDisk;
  ui::TCheckBox* cbNetSafe;
  ui::TCheckBox* cbNoF8;
  ui::TCheckBox* cbEnablePrewOS;
  ui::TCheckBox* cbLoadPrewOS;
  ui::TCheckBox* cbAlwaysMenu;
  ui::TPanel* pDelay;
  ui::TPanel* pDelayLeft;
  ui::TLabel* lbDelayMenu;
  ui::TLabel* lbItemMenu;
  ui::TPanel* Panel1;
  ui::TPanel* pDelayRight;
  ui::TEdit* edDelayMenu;
  ui::TEdit* edItemMenu;
  ui::TPanel* pNoLoad;
  ui::TGroupBox* GroupBox1;
  ui::TPanel* pNoLoadLeft;
  ui::TCheckBox* cbNoLoadDrvSpace;
  ui::TCheckBox* cbNoLoadDblSpace;
  ui::TPanel* pNoLoadRight;
  ui::TCheckBox* cbNoLoadDoubleBuffer;
  ui::TCheckBox* cbNoLoadGUI;

  // Writes the key of the sender: a check box's switch or a field's number.
  void UserClick(ui::TObject* sender);
  void pDelayResize(ui::TObject* sender);
  void pNoLoadResize(ui::TObject* sender);
  void LoadOptions();
  // The previous system is started by default only where it may be started.
  void UpdatePrevOS();

  // Set while LoadOptions fills the controls: their events write nothing.
  bool Updating = false;

 private:
  ui::TCheckBox* AddSwitch(ui::TWinControl* parent, int row);
  ui::TEdit* AddNumber(ui::TWinControl* parent, int row);
  ui::TPanel* AddPanel(ui::TWinControl* parent, ui::TAlign align);
  void LayOut();
  // After a refused write-back: the controls show the file as it stayed.
  void ShowStoredOptions() noexcept;

  const std::string FMsdosSysPath;
};

}  // namespace frames
