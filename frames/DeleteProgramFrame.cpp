#include "frames/DeleteProgramFrame.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "core/Journal.h"
#include "platform/PhaseMarks.h"
#include "platform/Shell.h"
#include "ui/ImgList.h"

namespace frames {
namespace {

constexpr int kFirstTick = 10;
constexpr int kPollInterval = 1000;

// clang-format off
const std::vector<std::pair<char, std::uint32_t>>& Colours() {
  static const std::vector<std::pair<char, std::uint32_t>> palette = {
      {'K', 0xFF202020},  // outline
      {'W', 0xFFFFFFFF},
      {'L', 0xFFC8C8C8},  // light grey
      {'G', 0xFF808080},  // grey
      {'B', 0xFF1E5AC8},  // blue
      {'R', 0xFFD02828},  // red
      {'r', 0xFFF08080},  // light red
  };
  return palette;
}

// "Удалить": the program goes into the bin.
const std::vector<std::string_view> kUninstallPicture = {
    "......KKKK......",
    "..KKKKLLLLKKKK..",
    ".KLLLLLLLLLLLLK.",
    ".KKKKKKKKKKKKKK.",
    "..KWLWLWLWLWLK..",
    "..KWGWGWGWGWGK..",
    "..KWGWGWGWGWGK..",
    "..KWGWGWGWGWGK..",
    "..KWGWGWGWGWGK..",
    "..KWGWGWGWGWGK..",
    "..KWGWGWGWGWGK..",
    "..KWGWGWGWGWGK..",
    "..KWGWGWGWGWGK..",
    "..KLGLGLGLGLGK..",
    "...KKKKKKKKKK...",
    "................"};

// "Удалить из списка": a row struck off a list.
const std::vector<std::string_view> kRemoveEntryPicture = {
    "................",
    ".KKKKKKKKKKK....",
    ".KWWWWWWWWWK....",
    ".KWBBBBBBBWK....",
    ".KWWWWWWWWWK....",
    ".KWBBBBBBBWK....",
    ".KWWWWWWWWWK....",
    ".KWBBBBKKKKKKK..",
    ".KWWWWKrrRRRRRK.",
    ".KWBBBKrRRRRRRK.",
    ".KWWWWKKKKKKKKK.",
    ".KWBBBBBBBWK....",
    ".KWWWWWWWWWK....",
    ".KKKKKKKKKKK....",
    "................",
    "................"};
// clang-format on

ui::TImage Picture(const std::vector<std::string_view>& rows) {
  const auto images = ui::MakeOwned<ui::TImageList>(nullptr);
  images->AddPixelArt(rows, Colours());
  return images->Image(0);
}

std::string EntryKey(const std::string& name) { return std::string(kUninstallKey) + "\\" + name; }

// Appends the entries of one view's Uninstall key, in the registry's order;
// none when the key cannot be opened.
void ReadEntries(platform::RegistryView view, TDProgramList& programs) {
  platform::TRegistry registry(platform::RegistryViewStore(view));
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  if (!registry.OpenKeyReadOnly(kUninstallKey)) return;
  std::vector<std::string> names;
  registry.GetKeyNames(names);
  for (const std::string& name : names) {
    const std::string key = EntryKey(name);
    // A sub-key that cannot be opened is no entry, as one without the values.
    if (!registry.OpenKeyReadOnly(key)) continue;
    // An entry whose values are no text is left out: there is nothing to
    // show for it, or no command to start.
    auto displayName = registry.ReadStringValue("DisplayName");
    auto command = displayName ? registry.ReadStringValue("UninstallString") : std::nullopt;
    if (!command) continue;
    programs.push_back({key, std::move(displayName->text), std::move(command->text), view});
  }
}

}  // namespace

TDeleteProgramFrame::TDeleteProgramFrame(ui::TComponent* owner) : TFrame(owner) {
  SetName("DeleteProgramFrame");
  SetAutoScroll(false);
  SetBounds(0, 0, 320, 240);

  // First in the Tab order: the list, then the buttons below it.
  lstMain = new ui::TListBox(this);
  lstMain->SetName("lstMain");
  lstMain->SetParent(this);
  lstMain->SetAlign(ui::alClient);
  lstMain->SetItemHeight(13);
  lstMain->OnClick = [this](ui::TObject* sender) { lstMainClick(sender); };

  pButtons = new ui::TPanel(this);
  pButtons->SetName("pButtons");
  pButtons->SetParent(this);
  pButtons->SetAlign(ui::alBottom);

  bbDelete = new ui::TBitBtn(this);
  bbDelete->SetName("bbDelete");
  bbDelete->SetParent(pButtons);
  bbDelete->SetCaption("Удалить");
  bbDelete->SetGlyph(Picture(kUninstallPicture));
  bbDelete->SetHint("Запустить программу удаления");
  bbDelete->SetShowHint(true);
  bbDelete->SetEnabled(false);
  bbDelete->OnClick = [this](ui::TObject* sender) { bbDeleteClick(sender); };

  bbDeleteList = new ui::TBitBtn(this);
  bbDeleteList->SetName("bbDeleteList");
  bbDeleteList->SetParent(pButtons);
  bbDeleteList->SetCaption("Удалить из списка");
  bbDeleteList->SetGlyph(Picture(kRemoveEntryPicture));
  bbDeleteList->SetHint("Убрать запись из реестра, не удаляя программу");
  bbDeleteList->SetShowHint(true);
  bbDeleteList->SetEnabled(false);
  bbDeleteList->OnClick = [this](ui::TObject* sender) { bbDeleteListClick(sender); };

  pButtons->OnResize = [this](ui::TObject* sender) { pButtonsResize(sender); };
  pButtonsResize(pButtons);

  for (platform::RegistryView view : platform::RegistryViews()) {
    watches_.push_back({view, platform::TRegistryWatch(platform::RegistryViewStore(view))});
  }

  Timer1 = new ui::TTimer(this);
  Timer1->SetName("Timer1");
  Timer1->SetInterval(kFirstTick);
  Timer1->OnTimer = [this](ui::TObject* sender) { Timer1Timer(sender); };
}

TDeleteProgramFrame::~TDeleteProgramFrame() {
  // No tick may reach a frame half taken apart.
  Timer1->OnTimer = nullptr;
}

void TDeleteProgramFrame::pButtonsResize(ui::TObject*) {
  const int width = std::max(0, (pButtons->Width() - 16) / 2);
  bbDelete->SetBounds(4, 4, width, bbDelete->Height());
  bbDeleteList->SetBounds(bbDelete->Width() + 12, 4, width, bbDelete->Height());
  pButtons->SetHeight(bbDelete->Height() + 8);
}

void TDeleteProgramFrame::Timer1Timer(ui::TObject*) {
  // The first loading ends the frame change: its phases are marked.
  const bool first = !loaded_;
  if (first) platform::phases::Mark("first tick");
  Timer1->SetInterval(kPollInterval);
  const bool changed = UninstallKeysChanged();
  if (first) platform::phases::Mark("uninstall keys watched");
  if (changed) LoadPrograms();
  lstMainClick(lstMain);
  if (first) platform::phases::Mark("list filled");
}

bool TDeleteProgramFrame::UninstallKeysChanged() {
  bool changed = !loaded_;
  for (ViewWatch& watched : watches_) {
    if (watched.watch.Watching() && !watched.watch.Changed()) continue;
    // Watching anew rather than re-arming: a key deleted and made again is
    // a new key, which the old watch never reports on.
    (void)watched.watch.Open(platform::RegistryRoot::LocalMachine, kUninstallKey);
    changed = true;
  }
  return changed;
}

void TDeleteProgramFrame::LoadPrograms() {
  const bool first = !std::exchange(loaded_, true);
  TDProgramList fresh;
  for (platform::RegistryView view : platform::RegistryViews()) ReadEntries(view, fresh);
  if (first) platform::phases::Mark("uninstall entries read");
  // An unchanged list leaves the list box, its selection and its scrolling alone.
  if (fresh == programs_) return;
  programs_ = std::move(fresh);
  FillList();
}

void TDeleteProgramFrame::FillList() {
  const int selected = lstMain->ItemIndex();
  const std::string remembered = selected >= 0 ? lstMain->Items()[selected] : std::string();
  std::vector<std::string> names;
  names.reserve(programs_.size());
  for (const TDProgramHeader& program : programs_) names.push_back(program.DisplayName);
  lstMain->Items().Assign(names);
  if (!remembered.empty()) lstMain->SetItemIndex(lstMain->Items().IndexOf(remembered));
  lstMainClick(lstMain);
}

void TDeleteProgramFrame::lstMainClick(ui::TObject*) {
  const bool selected = lstMain->ItemIndex() >= 0;
  // A disabled button takes no keys: the focus goes back to the list.
  if (!selected && (bbDelete->Focused() || bbDeleteList->Focused()) && lstMain->CanFocus()) {
    lstMain->SetFocus();
  }
  bbDelete->SetEnabled(selected);
  bbDeleteList->SetEnabled(selected);
}

void TDeleteProgramFrame::bbDeleteClick(ui::TObject*) {
  lstMainClick(lstMain);
  const int selected = lstMain->ItemIndex();
  if (selected < 0) return;
  // Not waited for: the poll drops the row once the uninstaller has removed
  // its key. A command that cannot be started changes nothing to show.
  (void)platform::CurrentShell().StartCommandLine(
      programs_[static_cast<size_t>(selected)].UninstallString, platform::ShowMode::Normal);
}

void TDeleteProgramFrame::bbDeleteListClick(ui::TObject*) {
  lstMainClick(lstMain);
  const int selected = lstMain->ItemIndex();
  if (selected < 0) return;
  const TDProgramHeader& program = programs_[static_cast<size_t>(selected)];
  platform::TRegistry registry(platform::RegistryViewStore(program.View));
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  // The journal names the program, not the button.
  const app::JournalNameScope named({{}, program.DisplayName, {}, {}});
  // A key that cannot be removed stays in the list, which is all there is to tell.
  (void)registry.DeleteKey(program.Key);
  LoadPrograms();
}

}  // namespace frames
