#pragma once
// The programs Windows knows how to uninstall, by their display names: start
// one's uninstaller, or remove its entry from the registry. The list follows
// the registry by itself, once a second.
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/ListBox.h"

namespace frames {

// One uninstall entry: its key below HKEY_LOCAL_MACHINE, in the registry view
// it stands in, and the two values that make it an entry.
struct TDProgramHeader {
  std::string Key;
  std::string DisplayName;
  std::string UninstallString;
  platform::RegistryView View = platform::RegistryView::Native;
  bool operator==(const TDProgramHeader&) const = default;
};

// Equal lists hold equal records in the same order.
using TDProgramList = std::vector<TDProgramHeader>;

// The Uninstall key below HKEY_LOCAL_MACHINE.
inline constexpr const char* kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

class TDeleteProgramFrame : public ui::TFrame {
 public:
  explicit TDeleteProgramFrame(ui::TComponent* owner);
  ~TDeleteProgramFrame() override;

  ui::TPanel* pButtons;
  ui::TBitBtn* bbDelete;
  ui::TBitBtn* bbDeleteList;
  ui::TListBox* lstMain;
  ui::TTimer* Timer1;

  void Timer1Timer(ui::TObject* sender);
  void lstMainClick(ui::TObject* sender);
  void bbDeleteClick(ui::TObject* sender);
  void bbDeleteListClick(ui::TObject* sender);
  void pButtonsResize(ui::TObject* sender);

  // Row i of lstMain shows record i.
  const TDProgramList& Programs() const { return programs_; }

 private:
  // What the registry holds now; replaces Programs and refills the list box
  // only when that differs.
  void LoadPrograms();
  // Rebuilds the list box from Programs, keeping the selected text.
  void FillList();
  // Whether an Uninstall key may have changed since the last reading. Each
  // view's watch is armed again before the caller reads.
  bool UninstallKeysChanged();

  // The Uninstall key of one registry view, watched for changes.
  struct ViewWatch {
    platform::RegistryView view;
    platform::TRegistryWatch watch;
  };

  TDProgramList programs_;
  std::vector<ViewWatch> watches_;
  bool loaded_ = false;
};

}  // namespace frames
