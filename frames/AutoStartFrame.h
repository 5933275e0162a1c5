#pragma once
// Every program that Windows starts by itself, one row with a check box
// each: switched off and on, its command line edited, deleted, moved between
// the personal and the common registry, or added. Every change is written at
// once.
#include "frames/AutoStartEntries.h"
#include "frames/BuiltInFrame.h"
#include "platform/SystemPlaces.h"
#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"
#include "ui/ListView.h"
#include "ui/StdCtrls.h"

namespace frames {

class TAutoStartFrame : public TBuiltInFrame {
 public:
  explicit TAutoStartFrame(ui::TComponent* owner);

  static constexpr const char* kCommandLineHint = "Командная строка запуска";
  // The list shows the places Windows starts programs from (the Run keys of
  // both roots first, win.ini, the Startup folders); a change names its
  // entry itself.
  static constexpr FrameSetting kSettings[] = {
      {"lvMain",
       "Автозапуск программ",
       "",
       {SettingPlace::Kind::Registry, platform::RegistryRoot::CurrentUser, platform::kRunKey, ""}},
      {"edCmdLine",
       "Командная строка автозапуска",
       kCommandLineHint,
       {SettingPlace::Kind::Registry, platform::RegistryRoot::CurrentUser, platform::kRunKey, ""}},
  };

  ui::TPanel* MainPanel = nullptr;
  ui::TListView* lvMain = nullptr;
  ui::TPanel* pTool = nullptr;
  ui::TEdit* edCmdLine = nullptr;
  ui::TBitBtn* bbDelete = nullptr;
  ui::TBitBtn* bbInUser = nullptr;
  ui::TBitBtn* bbInUsers = nullptr;
  ui::TBitBtn* bbAdd = nullptr;

  // Row i of lvMain shows entry i.
  const TASList& Entries() const { return entries_; }

  void MainPanelResize(ui::TObject* sender);
  void pToolResize(ui::TObject* sender);
  void edCmdLineChange(ui::TObject* sender);
  void bbDeleteClick(ui::TObject* sender);
  void MoveInRegistryClick(ui::TObject* sender);
  void bbAddClick(ui::TObject* sender);
  void lvMainChange(ui::TObject* sender, ui::TListItem* item, ui::TItemChange change);

 protected:
  void BuildControls() override;
  // Reads the places again; rows of the same entries are only brought up to
  // date, so the selection and the scrolling stay; new rows are made in
  // slices.
  void Load() override;

 private:
  ui::TBitBtn* AddButton(const char* name, const std::string& caption, const std::string& hint);
  void AddRow(const TASHeader& entry);
  void ShowRow(int index);
  // The selected entry's command line in the field, the tools to match.
  void ShowSelected();
  // The selected row's index, -1 when none is.
  int SelectedIndex() const;
  void UpdateTools();
  void ApplyCheckChange();

  TASList entries_;
};

}  // namespace frames
