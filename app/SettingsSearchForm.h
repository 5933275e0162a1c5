#pragma once
// The window "Поиск настроек": the settings of every frame found as the user
// types, and the frame of the chosen one shown with its control focused.
// Owned by the main window and not modal: it stays open while the user
// works in the frame it led to.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/SettingsIndex.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/ListView.h"
#include "ui/StdCtrls.h"

namespace app {

class TSettingsSearchForm : public ui::TForm {
 public:
  explicit TSettingsSearchForm(ui::TComponent* owner);
  ~TSettingsSearchForm() override;

  ui::TEdit* edQuery;
  ui::TListView* lvResults;
  ui::TPanel* pStatus;
  ui::TLabel* lbStatus;

  // The rows to search, built at the first search and again whenever the
  // generation it was built at is no longer IndexGeneration's.
  std::function<core::SettingsIndex()> BuildIndex;
  std::function<unsigned()> IndexGeneration;
  // Shows the frame of a row with its setting focused.
  std::function<void(const core::SettingRow&)> OnGo;

  // Brings the window up with the query focused, its results up to date.
  void Open();
  // Makes the index and searches again when the index is missing or out of
  // date (the database was reloaded); true when it did.
  bool Refresh();
  void edQueryChange(ui::TObject* sender);
  // The row chosen in the list, or the first when none is: Enter, double click.
  void GoToChosen();
  // The status line's text in place of the count, until the next keystroke.
  void ShowStatus(const std::string& text);
  const core::SettingsIndex& Index();
  // The rows of the index the list shows, in its order.
  const std::vector<size_t>& Found() const { return found_; }

 private:
  void Search();
  // A cell of the list: the setting, its frame, its place.
  std::string CellText(int row, int column) const;
  void FitColumns();
  void RestoreWindowState();
  void SaveWindowState();

  std::optional<core::SettingsIndex> index_;
  unsigned generation_ = 0;
  std::vector<size_t> found_;
};

}  // namespace app
