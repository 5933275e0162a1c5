#pragma once
// The frame of an External section of a settings database: its items become
// controls stacked from the top, each bound to its registry value and
// written at every click and keystroke. The frame keeps a record per item
// and says what a write made through one of them is, for the journal.
#include <optional>
#include <string>
#include <vector>

#include "core/JournalLine.h"
#include "database/DIniFile.h"
#include "external/ItemStack.h"
#include "platform/Library.h"
#include "ui/Forms.h"

namespace external {

// What an item control stands for; the control's Tag is its index.
struct TItemRecord {
  // The item's section in the frame's database.
  std::string Section;
  // A CheckBoxDll item's library, loaded for this item alone; destroying the
  // record ends the load.
  platform::Library Module;
  // A CheckBoxDll item's library: `pluginFolder` + its DLL key.
  std::string DllPath;
};

class TExternalFrame : public ui::TFrame {
 public:
  // Builds the items of `section`, sized to `panel`'s area, in which it is
  // made but not yet shown. The database stays the caller's and outlives
  // the frame; `pluginFolder` (with its delimiter) holds CheckBoxDll libraries.
  TExternalFrame(ui::TWinControl& panel, const std::string& section, database::TDIniFile& database,
                 std::string pluginFolder);
  ~TExternalFrame() override;
  TExternalFrame(const TExternalFrame&) = delete;
  TExternalFrame& operator=(const TExternalFrame&) = delete;

  // What comes once the frame stands in its panel: a message box lets other
  // events run, so a list cut at the limit is told only then.
  void Shown();

  // The change handler of every item control; a sender that is not one of
  // this frame's item controls changes nothing.
  void ItemChanged(ui::TObject* sender);
  void LinkClick(ui::TObject* sender);
  void MailClick(ui::TObject* sender);

  const std::vector<TItemRecord>& ItemRecords() const { return itemRecords_; }
  // While an item's change is written: the item's name and what its control
  // showed before and after; otherwise none.
  const std::optional<core::JournalContext>& ItemContext() const { return itemContext_; }

 private:
  void CreateItem(const std::string& item, ItemStack& stack);
  void CreateTextItem(const std::string& item, ItemStack& stack);
  void CreateEditTextItem(const std::string& item, ItemStack& stack);
  void CreateCheckBoxItem(const std::string& item, ItemStack& stack);
  void CreateCheckBoxDllItem(const std::string& item, ItemStack& stack);
  // Appends the record of an item control; returns its index.
  int AddItemRecord(const std::string& item);
  // Loads a CheckBoxDll item's library into its record; true when it says checked.
  bool AskCheckBoxDll(const std::string& item, TItemRecord& record);
  // The record of one of this frame's item controls; null for any other sender.
  const TItemRecord* ItemRecordOf(ui::TObject* sender) const;
  void WriteEditText(ui::TControl& control, const std::string& section);
  void WriteCheckBox(ui::TControl& control, const std::string& section);
  core::JournalContext ItemJournalContext(ui::TControl& control, const std::string& section) const;

  database::TDIniFile& database_;
  std::string pluginFolder_;
  std::vector<TItemRecord> itemRecords_;
  bool itemsCut_ = false;
  std::optional<core::JournalContext> itemContext_;
};

}  // namespace external
