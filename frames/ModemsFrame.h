#pragma once
// The modems registered in the system, by model, and the initialisation
// strings of the selected one as lines of text.
#include <string>
#include <vector>

#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/ListBox.h"
#include "ui/Memo.h"
#include "ui/StdCtrls.h"

namespace frames {

class TModemsFrame : public ui::TFrame {
 public:
  explicit TModemsFrame(ui::TComponent* owner);
  ~TModemsFrame() override;

  ui::TGroupBox* GroupBox1;
  ui::TPanel* MainPanel;
  ui::TListBox* lstModems;
  ui::TMemo* edModemInit;
  // Shown while the selected modem's strings cannot be edited, and why.
  ui::TLabel* lbNote;
  ui::TTimer* Timer;

  // Row i's modem key, relative to HKEY_LOCAL_MACHINE.
  std::vector<std::string> ModemKeys;
  bool Updating = false;

  void TimerTimer(ui::TObject* sender);
  void MainPanelResize(ui::TObject* sender);
  void lstModemsClick(ui::TObject* sender);
  void edModemInitChange(ui::TObject* sender);
  void LoadModems();

 private:
  void ShowInitStrings();
  void WriteInitStrings();

  // Set while the selected modem holds a value that is no text.
  bool FReadOnlyStrings = false;
};

}  // namespace frames
