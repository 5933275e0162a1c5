#pragma once
// TCP/IP tuning: MTU (with the MSS beside it), RWIN, TTL, Path MTU discovery
// and black hole detection, and the NDI cache size, each written to the
// registry as a string at every change.
#include <optional>
#include <string>
#include <vector>

#include "ui/ComboBox.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/SpeedButton.h"
#include "ui/StdCtrls.h"

namespace frames {

class TInternetFrame : public ui::TFrame {
 public:
  explicit TInternetFrame(ui::TComponent* owner);
  ~TInternetFrame() override;

  ui::TPanel* MainPanel;
  ui::TComboBox* cmbMTU;
  ui::TLabel* lbMTU;
  ui::TLabel* lbMSS;
  ui::TLabel* lbMSSInfo;
  ui::TEdit* edRWIN;
  ui::TLabel* lbRWIN;
  ui::TSpeedButton* bbRWIN;
  ui::TComboBox* cmbTTL;
  ui::TLabel* lbTTL;
  ui::TCheckBox* cbPathMTU;
  ui::TCheckBox* cbPathMTUB;
  ui::TComboBox* cmbNDI;
  ui::TLabel* lbNDI;
  ui::TLabel* lbInfo1;
  ui::TLabel* lbInfo2;
  ui::TLabel* lbInfo3;
  ui::TTimer* Timer;

  // Relative path of the TCP/IP adapter's key; empty while not found.
  std::string AdapterKey;
  bool Updating = false;

  void MainPanelResize(ui::TObject* sender);
  void TimerTimer(ui::TObject* sender);
  void InternetPropertyChange(ui::TObject* sender);
  void bbRWINClick(ui::TObject* sender);
  void lbInfo2Click(ui::TObject* sender);

 private:
  template <class Control>
  Control* Add(int tag = 0);
  ui::TLabel* AddLabel(const std::string& caption, int tag = 0);
  void Load();
  void FindAdapterKey();
  // Tells which values are of a type that no field shows.
  static void ShowUnreadable(const std::vector<std::string>& places);
  // The MTU typed or stored, when it is a decimal integer.
  std::optional<int> Mtu() const;
  // The MTU, or the error the user is told of for a text that is none.
  int MtuOrThrow() const;
  void ShowMss();
  void WriteChange(ui::TObject* sender);

  // Set once the loading found no adapter key: MTU stays disabled.
  bool FMtuUnavailable = false;
};

}  // namespace frames
