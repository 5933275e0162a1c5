#pragma once
// The window "Применение файла": what a settings file would change on this
// machine, each place with its state now and after, every row checked; the
// checked rows are applied as one change of the journal, or nothing is.
#include <memory>
#include <optional>
#include <string>

#include "core/Journal.h"
#include "core/SettingsFileApply.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Guards.h"
#include "ui/ListView.h"
#include "ui/StdCtrls.h"

namespace app {

class TApplyFileForm : public ui::TForm {
 public:
  // Reads the file at once; a file that cannot be read throws
  // SettingsFileError and no window is made. `journal` may be null. A
  // policy file's root is `policyRoot`, else the one its folder names.
  TApplyFileForm(ui::TComponent* owner, std::string path, core::TJournal* journal,
                 std::optional<platform::RegistryRoot> policyRoot = std::nullopt);

  // Only for a policy file, which names no root.
  ui::TLabel* lRoot;
  ui::TRadioButton* rbMachine;
  ui::TRadioButton* rbUser;
  ui::TListView* lvRows;
  ui::TPanel* pButtons;
  ui::TLabel* lUnchanged;
  ui::TButton* bApply;
  ui::TButton* bCancel;

  bool IsPolicy() const { return policy_; }
  // The file's changes are still being held against the machine's state:
  // the rows come when that is done.
  bool Reading() const { return static_cast<bool>(reading_); }
  const core::ApplyPreview& Preview() const { return preview_; }
  // The last apply wrote every checked row.
  bool Applied() const { return applied_; }

  void bApplyClick(ui::TObject* sender);

 private:
  // Reads the file for the root chosen and fills the rows, every one checked
  // that may be written. A large file is held against the machine a slice at
  // a time, at the timer's ticks; a new reading drops the one under way.
  void Read();
  void ReadSlice();
  void ShowRows();
  std::string CellText(int row, int column) const;

  std::string path_;
  core::TJournal* journal_;
  bool policy_ = false;
  core::ApplyPreview preview_;
  std::unique_ptr<core::SlicedPreview> reading_;
  ui::TTimer* tmReading_ = nullptr;
  bool applied_ = false;
  ui::ReentryFlag busy_;
};

// The file the user picks for applying; nothing when cancelled.
std::optional<std::string> ChooseSettingsFile();

enum class ApplyEnd { Applied, Closed, Unreadable };
// Shows the preview of `path` over `owner`, or tells why the file cannot be
// read; Closed when the window closed without applying.
ApplyEnd ApplySettingsFile(ui::TComponent* owner, const std::string& path, core::TJournal* journal,
                           std::optional<platform::RegistryRoot> policyRoot = std::nullopt);

// "/apply" without "/quiet": the start-up password when set, then the
// preview alone, recorded in the journal file `journalFile`. The exit code:
// kExitDone when the file was applied, kExitCancelled when the window closed
// without it, kExitFailed when the file could not be read or the password
// was not given.
int RunApplyWindow(const std::string& path, std::optional<platform::RegistryRoot> policyRoot,
                   const std::string& journalFile);

}  // namespace app
