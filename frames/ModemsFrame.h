#pragma once
// The modems registered in the system, by model, and the initialisation
// strings of the selected one as lines of text.
#include <string>
#include <vector>

#include "frames/BuiltInFrame.h"
#include "ui/ExtCtrls.h"
#include "ui/ListBox.h"
#include "ui/Memo.h"
#include "ui/StdCtrls.h"

namespace frames {

class TModemsFrame : public TBuiltInFrame {
 public:
  explicit TModemsFrame(ui::TComponent* owner);

  static constexpr const char* kModemClassKey = "System\\CurrentControlSet\\Services\\Class\\Modem";
  // The values of the selected modem's Init sub-key, one a line.
  static constexpr FrameSetting kSettings[] = {
      {"edModemInit",
       "Строка инициализации модема",
       "Строка инициализации выбранного модема",
       {SettingPlace::Kind::Registry, platform::RegistryRoot::LocalMachine, kModemClassKey, ""}},
  };

  ui::TGroupBox* GroupBox1 = nullptr;
  ui::TPanel* MainPanel = nullptr;
  ui::TListBox* lstModems = nullptr;
  ui::TMemo* edModemInit = nullptr;
  // Shown while the selected modem's strings cannot be edited, and why.
  ui::TLabel* lbNote = nullptr;

  // Row i's modem key, relative to HKEY_LOCAL_MACHINE.
  const std::vector<std::string>& ModemKeys() const { return modemKeys_; }

  void MainPanelResize(ui::TObject* sender);
  void lstModemsClick(ui::TObject* sender);
  void edModemInitChange(ui::TObject* sender);

 protected:
  void BuildControls() override;
  void Load() override;

 private:
  void ShowInitStrings();
  void WriteInitStrings();

  std::vector<std::string> modemKeys_;
  // Set while the selected modem holds a value that is no text.
  bool readOnlyStrings_ = false;
};

}  // namespace frames
