#include "frames/ModemsFrame.h"

#include <algorithm>
#include <cstdint>

#include "platform/Registry.h"
#include "platform/SystemPlaces.h"

namespace frames {
namespace {

constexpr const char* kModemClassKey = TModemsFrame::kModemClassKey;

// A value that is no string shows as empty text rather than stopping the list.
std::string StringOrEmpty(const platform::TRegistry& registry, const std::string& name) {
  const auto type = registry.GetDataType(name);
  if (type != platform::RegistryDataType::String &&
      type != platform::RegistryDataType::ExpandString) {
    return {};
  }
  return registry.ReadString(name);
}

constexpr const char* kReadOnlyNote =
    "Строки этого модема только для просмотра: не все\n"
    "значения его раздела Init - текст (они показаны\n"
    "байтами в скобках), и запись строк стёрла бы их.";

// A line of the Init key: the text of a string value; the bytes of any
// other, which no line of text can hold as they are.
struct InitLine {
  std::string text;
  bool isText = true;
};

InitLine ReadInitLine(const platform::TRegistry& registry, const std::string& name) {
  const auto value = registry.ReadValue(name);
  if (!value) return {};
  if (value->type == platform::registry_type::String ||
      value->type == platform::registry_type::ExpandString) {
    return {registry.ReadString(name)};
  }
  std::string bytes;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (const std::uint8_t byte : value->data) {
    if (!bytes.empty()) bytes += ' ';
    bytes += kDigits[byte >> 4];
    bytes += kDigits[byte & 0x0F];
  }
  return {"[не текст: " + bytes + "]", false};
}

}  // namespace

TModemsFrame::TModemsFrame(ui::TComponent* owner) : TBuiltInFrame(owner, kSettings) {
  SetName("ModemsFrame");
  SetBounds(0, 0, 320, 240);
  // Reads every modem's key: the frame is painted first.
  Build(LoadTime::AfterShow);
}

void TModemsFrame::BuildControls() {
  GroupBox1 = new ui::TGroupBox(this);
  GroupBox1->SetName("GroupBox1");
  GroupBox1->SetParent(this);
  GroupBox1->SetAlign(ui::alClient);
  GroupBox1->SetCaption(" Строка инициализации модема ");

  MainPanel = new ui::TPanel(this);
  MainPanel->SetName("MainPanel");
  MainPanel->SetParent(GroupBox1);
  MainPanel->SetAlign(ui::alClient);

  lstModems = new ui::TListBox(this);
  lstModems->SetName("lstModems");
  lstModems->SetParent(MainPanel);
  lstModems->SetAlign(ui::alTop);
  lstModems->SetHint("Список обнаруженных модемов");

  edModemInit = new ui::TMemo(this);
  ApplySetting(*edModemInit, "edModemInit");
  edModemInit->SetParent(MainPanel);
  edModemInit->SetAlign(ui::alClient);
  edModemInit->SetScrollBars(ui::ssBoth);
  edModemInit->SetWordWrap(false);

  lbNote = new ui::TLabel(this);
  lbNote->SetName("lbNote");
  lbNote->SetParent(MainPanel);
  lbNote->SetAlign(ui::alBottom);
  lbNote->SetCaption(kReadOnlyNote);
  lbNote->SetVisible(false);

  lstModems->OnClick = [this](ui::TObject* sender) { lstModemsClick(sender); };
  edModemInit->OnChange = [this](ui::TObject* sender) { edModemInitChange(sender); };
  MainPanel->OnResize = [this](ui::TObject* sender) { MainPanelResize(sender); };
  MainPanelResize(MainPanel);
}

void TModemsFrame::MainPanelResize(ui::TObject*) { lstModems->SetHeight(MainPanel->Height() / 3); }

void TModemsFrame::Load() {
  // A reload after a refused write stays on the modem the user chose.
  const int selected = lstModems->ItemIndex();
  lstModems->Items().Clear();
  edModemInit->SetText("");
  modemKeys_.clear();

  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  std::vector<std::string> names;
  if (registry.OpenKeyReadOnly(kModemClassKey)) registry.GetKeyNames(names);
  std::vector<std::string> models;
  for (const std::string& name : names) {
    const std::string path = std::string(kModemClassKey) + "\\" + name;
    modemKeys_.push_back(path);
    models.push_back(registry.OpenKeyReadOnly(path) ? StringOrEmpty(registry, "Model") : "");
  }
  lstModems->Items().Assign(models);

  const bool found = !modemKeys_.empty();
  lstModems->SetEnabled(found);
  edModemInit->SetEnabled(found);
  if (found) {
    lstModems->SetItemIndex(selected > 0 && selected < lstModems->Items().Count() ? selected : 0);
    ShowInitStrings();
  } else {
    edModemInit->SetText("Модемы не обнаружены");
  }
}

void TModemsFrame::lstModemsClick(ui::TObject*) {
  if (Filling() || modemKeys_.empty()) return;
  const auto filling = FillingScope();
  ShowInitStrings();
}

void TModemsFrame::ShowInitStrings() {
  // The field's text changes once: each change redraws its scroll bars.
  std::vector<std::string> lines;
  bool allText = true;
  const int row = lstModems->ItemIndex();
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  if (row >= 0 && row < static_cast<int>(modemKeys_.size()) &&
      registry.OpenKeyReadOnly(modemKeys_[static_cast<size_t>(row)] + "\\Init")) {
    std::vector<std::string> names;
    registry.GetValueNames(names);
    for (const std::string& name : names) {
      InitLine line = ReadInitLine(registry, name);
      allText = allText && line.isText;
      lines.push_back(std::move(line.text));
    }
  }
  // Every write rewrites the whole key: strings beside a value that no line
  // holds as it is are shown, not edited.
  readOnlyStrings_ = !allText;
  edModemInit->SetReadOnly(readOnlyStrings_);
  lbNote->SetVisible(readOnlyStrings_);
  edModemInit->Lines().Assign(lines);
}

void TModemsFrame::edModemInitChange(ui::TObject*) {
  if (Filling() || readOnlyStrings_) return;
  WriteChange([this] { WriteInitStrings(); });
}

void TModemsFrame::WriteInitStrings() {
  const int row = lstModems->ItemIndex();
  if (row < 0 || row >= static_cast<int>(modemKeys_.size())) return;
  const std::string initKey = modemKeys_[static_cast<size_t>(row)] + "\\Init";
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  registry.OpenKeyForWriting(initKey);
  // The new strings go in before the old ones go out, so that a write that
  // fails half-way leaves the modem with strings, never with none.
  const ui::TStrings& lines = edModemInit->Lines();
  std::vector<std::string> written;
  for (int n = 0; n < lines.Count(); ++n) {
    written.push_back(std::to_string(n + 1));
    registry.WriteString(written.back(), lines[n]);
  }
  std::vector<std::string> names;
  registry.GetValueNames(names);
  for (const std::string& name : names) {
    if (std::find(written.begin(), written.end(), name) == written.end()) {
      (void)registry.DeleteValue(name);
    }
  }
  std::vector<std::string> subKeys;
  registry.GetKeyNames(subKeys);
  for (const std::string& subKey : subKeys) (void)registry.DeleteKey(initKey + "\\" + subKey);
}

}  // namespace frames
