#include "app/SettingsSearchForm.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "forms/WindowState.h"

namespace app {
namespace {

constexpr int kStatusHeight = 19;
constexpr int kMargin = 4;

forms::WindowPlace SearchPlace() { return {.subkey = "SettingsSearchForm"}; }

std::string CountText(size_t found) {
  if (found == 0) return "Ничего не найдено";
  return "Найдено: " + std::to_string(found);
}

// A registry place as the column has room for: the root's short name and the
// last parts of the key, which tell one setting from its neighbours.
std::string ShortPlace(const std::string& place) {
  static const std::pair<std::string_view, std::string_view> kRoots[] = {
      {"HKEY_CURRENT_USER", "HKCU"}, {"HKEY_LOCAL_MACHINE", "HKLM"},  {"HKEY_CLASSES_ROOT", "HKCR"},
      {"HKEY_USERS", "HKU"},         {"HKEY_CURRENT_CONFIG", "HKCC"}, {"HKEY_DYN_DATA", "HKDD"}};
  const size_t slash = place.find('\\');
  if (slash == std::string::npos) return place;
  const std::string_view root = std::string_view(place).substr(0, slash);
  const auto known = std::find_if(std::begin(kRoots), std::end(kRoots),
                                  [&](const auto& pair) { return pair.first == root; });
  if (known == std::end(kRoots)) return place;
  std::string_view rest = std::string_view(place).substr(slash + 1);
  constexpr int kLastParts = 3;
  size_t start = rest.size();
  int parts = 0;
  while (parts < kLastParts && start != std::string_view::npos && start > 0) {
    start = rest.rfind('\\', start - 1);
    ++parts;
  }
  std::string shown(known->second);
  if (parts == kLastParts && start != std::string_view::npos) {
    shown += "\\…";
    rest = rest.substr(start);
  } else {
    shown += "\\";
  }
  return shown + std::string(rest);
}

}  // namespace

TSettingsSearchForm::TSettingsSearchForm(ui::TComponent* owner) : TForm(owner) {
  SetName("SettingsSearchForm");
  SetCaption(ui::Application->Title() + " : Поиск настроек");
  SetPosition(ui::poDesktopCenter);
  Font().SetName("MS Sans Serif");
  Font().SetSize(8);
  SetClientWidth(620);
  SetClientHeight(360);

  auto* pQuery = new ui::TPanel(this);
  pQuery->SetParent(this);
  pQuery->SetAlign(ui::alTop);
  pQuery->SetHeight(ui::metrics::kEditHeight + 2 * kMargin);
  edQuery = new ui::TEdit(this);
  edQuery->SetName("edQuery");
  edQuery->SetBounds(kMargin, kMargin, ClientWidth() - 2 * kMargin, ui::metrics::kEditHeight);
  edQuery->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
  edQuery->SetShowHint(true);
  edQuery->SetHint(
      "Слова названия или подсказки в любом порядке, имя параметра или место в реестре "
      "(Policies\\Explorer\\NoFind)");
  edQuery->OnChange = [this](ui::TObject* sender) { edQueryChange(sender); };
  edQuery->SetParent(pQuery);

  pStatus = new ui::TPanel(this);
  pStatus->SetParent(this);
  pStatus->SetAlign(ui::alBottom);
  pStatus->SetHeight(kStatusHeight);
  pStatus->SetBevelOuter(ui::bvLowered);
  lbStatus = new ui::TLabel(this);
  lbStatus->SetName("lbStatus");
  lbStatus->SetBounds(kMargin, 3, ClientWidth() - 2 * kMargin, ui::metrics::kLabelHeight);
  lbStatus->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
  lbStatus->SetEndEllipsis(true);
  lbStatus->SetParent(pStatus);

  lvResults = new ui::TListView(this);
  lvResults->SetName("lvResults");
  lvResults->SetAlign(ui::alClient);
  lvResults->SetViewStyle(ui::vsReport);
  lvResults->SetRowSelect(true);
  lvResults->SetHideSelection(false);
  // The window asks for the rows it shows: a query of one letter lists
  // thousands at the cost of a screenful.
  lvResults->SetOwnerData(true);
  lvResults->OnGetText = [this](int row, int column) { return CellText(row, column); };
  for (const char* caption : {"Настройка", "Фрейм", "Где"}) {
    lvResults->Columns().Add()->SetCaption(caption);
  }
  lvResults->OnDblClick = [this](ui::TObject*) { GoToChosen(); };
  lvResults->OnResize = [this](ui::TObject*) { FitColumns(); };
  lvResults->SetParent(this);
  FitColumns();

  SetKeyPreview(true);
  OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState shift) {
    if (key == ui::vkEscape) {
      key = 0;
      Close();
    } else if (key == ui::vkReturn) {
      key = 0;
      GoToChosen();
    } else if (key == ui::vkDown && ActiveControl() == edQuery && lvResults->RowCount() > 0) {
      // From the query down into the results, as in a list that drops down.
      key = 0;
      if (lvResults->ItemIndex() < 0) lvResults->SetItemIndex(0);
      lvResults->SetFocus();
    } else if ((key == ui::vkUp && ActiveControl() == lvResults && lvResults->ItemIndex() <= 0) ||
               (key == 'F' && (shift & ui::ssCtrl))) {
      // Back up to the query from the first row, or by the key that opened the window.
      key = 0;
      edQuery->SetFocus();
    }
  };
  OnClose = [this](ui::TObject*, ui::TCloseAction&) { SaveWindowState(); };
  RestoreWindowState();
  Search();
}

TSettingsSearchForm::~TSettingsSearchForm() = default;

void TSettingsSearchForm::FitColumns() {
  // The setting's name takes the most, the place the rest; room is left for
  // the vertical scroll bar of a long list, so that no horizontal one shows.
  constexpr int kScrollBarRoom = 22;
  const int width = lvResults->ClientWidth() - kScrollBarRoom;
  const int name = width * 40 / 100;
  const int frame = width * 22 / 100;
  lvResults->Columns()[0]->SetWidth(name);
  lvResults->Columns()[1]->SetWidth(frame);
  lvResults->Columns()[2]->SetWidth(width - name - frame);
}

bool TSettingsSearchForm::Refresh() {
  if (index_ && (IndexGeneration ? IndexGeneration() : 0) == generation_) return false;
  // Made at once, so that the next keystroke finds it ready.
  (void)Index();
  Search();
  return true;
}

void TSettingsSearchForm::Open() {
  Refresh();
  Show();
  SetActiveControl(edQuery);
  if (edQuery->CanFocus()) edQuery->SetFocus();
}

const core::SettingsIndex& TSettingsSearchForm::Index() {
  const unsigned generation = IndexGeneration ? IndexGeneration() : 0;
  if (!index_ || generation != generation_) {
    index_ = BuildIndex ? BuildIndex() : core::SettingsIndex();
    generation_ = generation;
  }
  return *index_;
}

void TSettingsSearchForm::edQueryChange(ui::TObject*) { Search(); }

void TSettingsSearchForm::Search() {
  const std::string query = edQuery->Text();
  if (query.find_first_not_of(" \t") == std::string::npos) {
    found_.clear();
    lvResults->SetRowCount(0);
    lbStatus->SetCaption("Введите слова названия, подсказки или место в реестре");
    return;
  }
  found_ = Index().Find(query);
  lvResults->SetRowCount(static_cast<int>(found_.size()));
  lvResults->SetItemIndex(found_.empty() ? -1 : 0);
  lbStatus->SetCaption(CountText(found_.size()));
}

std::string TSettingsSearchForm::CellText(int row, int column) const {
  if (!index_ || row < 0 || static_cast<size_t>(row) >= found_.size()) return {};
  const core::SettingRow& setting = index_->Row(found_[static_cast<size_t>(row)]);
  switch (column) {
    case 0:
      return setting.name;
    case 1:
      return setting.frameTitle;
    default:
      return setting.kind == core::SettingKind::Frame ? "фрейм" : ShortPlace(setting.where);
  }
}

void TSettingsSearchForm::GoToChosen() {
  // Rows of an index out of date lead nowhere: the list is made anew first.
  if (Refresh() || lvResults->RowCount() == 0) return;
  const int chosen = std::max(lvResults->ItemIndex(), 0);
  const core::SettingRow row = index_->Row(found_[static_cast<size_t>(chosen)]);
  if (OnGo) OnGo(row);
}

void TSettingsSearchForm::ShowStatus(const std::string& text) { lbStatus->SetCaption(text); }

void TSettingsSearchForm::RestoreWindowState() { forms::RestoreWindowPlace(*this, SearchPlace()); }

void TSettingsSearchForm::SaveWindowState() { forms::SaveWindowPlace(*this, SearchPlace()); }

}  // namespace app
