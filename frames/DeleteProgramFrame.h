#pragma once
// The programs Windows knows how to uninstall, by their display names: start
// one's uninstaller, or remove its entry from the registry. The list follows
// the registry by itself, once a second.
#include <string>
#include <vector>

#include "frames/BuiltInFrame.h"
#include "platform/Registry.h"
#include "platform/SystemPlaces.h"
#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"
#include "ui/ListBox.h"

namespace frames {

// One uninstall entry: its key below its root, in the registry view it
// stands in, and the two values that make it an entry. An entry is its root,
// view and key: two programs may show the same name.
struct TDProgramHeader {
  std::string Key;
  std::string DisplayName;
  std::string UninstallString;
  platform::RegistryView View = platform::RegistryView::Native;
  platform::RegistryRoot Root = platform::RegistryRoot::LocalMachine;
  // A REG_EXPAND_SZ command: its %NAME%s are expanded when it starts.
  bool ExpandCommand = false;
  bool operator==(const TDProgramHeader&) const = default;
  bool SameEntry(const TDProgramHeader& other) const {
    return Root == other.Root && View == other.View && Key == other.Key;
  }
};

// Equal lists hold equal records in the same order.
using TDProgramList = std::vector<TDProgramHeader>;

class TDeleteProgramFrame : public TBuiltInFrame {
 public:
  explicit TDeleteProgramFrame(ui::TComponent* owner);

  // The list shows the machine's Uninstall key (in each view) and the
  // user's; a removal names its program itself.
  static constexpr FrameSetting kSettings[] = {
      {"lstMain",
       "Установленные программы",
       "",
       {SettingPlace::Kind::Registry, platform::RegistryRoot::LocalMachine, platform::kUninstallKey,
        ""}},
  };

  ui::TListBox* lstMain = nullptr;
  ui::TPanel* pButtons = nullptr;
  ui::TBitBtn* bbDelete = nullptr;
  ui::TBitBtn* bbDeleteList = nullptr;
  // After the first loading, the poll: once a second the list follows the
  // registry.
  ui::TTimer* Timer1 = nullptr;

  void Timer1Timer(ui::TObject* sender);
  void lstMainClick(ui::TObject* sender);
  void bbDeleteClick(ui::TObject* sender);
  void bbDeleteListClick(ui::TObject* sender);
  void pButtonsResize(ui::TObject* sender);

  // Row i of lstMain shows record i.
  const TDProgramList& Programs() const { return programs_; }

 protected:
  void BuildControls() override;
  // Reads again the Uninstall keys that changed since the last reading, in
  // slices over many entries.
  void Load() override;

 private:
  // What the registry holds now, reading again the keys marked as changed;
  // replaces Programs and refills the list box only when that differs.
  void LoadPrograms();
  // Replaces Programs with what the sources hold and refills the list box,
  // only when that differs.
  void ShowPrograms(bool first);
  // Rebuilds the list box from Programs, keeping the selection on `selected`
  // when it is still listed.
  void FillList(const TDProgramHeader* selected);
  // Whether an Uninstall key may have changed since the last reading: each
  // such key is marked to be read again, its watch armed before it is read.
  bool UninstallKeysChanged();

  // One Uninstall key, watched for changes, with the entries last read from it.
  struct Source {
    platform::RegistryRoot root;
    platform::RegistryView view;
    platform::TRegistryWatch watch;
    TDProgramList entries;
    bool stale = true;
  };

  TDProgramList programs_;
  // The machine's keys first, then the user's.
  std::vector<Source> sources_;
};

}  // namespace frames
