#include "frames/DeleteProgramFrame.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "core/Journal.h"
#include "forms/ProgramImages.h"
#include "platform/PhaseMarks.h"
#include "platform/Process.h"
#include "platform/Shell.h"
#include "platform/SystemPlaces.h"
#include "ui/Dialogs.h"

namespace frames {
namespace {

constexpr int kPollInterval = 1000;

std::string EntryKey(const std::string& name) {
  return std::string(platform::kUninstallKey) + "\\" + name;
}

// Entries read between two looks at the clock in a load in slices.
constexpr std::size_t kEntriesPerSlice = 16;

// The entries of one Uninstall key, in the registry's order, a few at a
// time; none when the key cannot be opened.
class EntriesReading {
 public:
  EntriesReading(platform::RegistryRoot root, platform::RegistryView view)
      : registry_(platform::RegistryAt(root, view)), root_(root), view_(view) {
    if (registry_.OpenKeyReadOnly(platform::kUninstallKey)) registry_.GetKeyNames(names_);
  }
  // Reads the next `count` sub-keys; true when all are read.
  bool Step(std::size_t count) {
    for (std::size_t i = 0; i < count && next_ < names_.size(); ++i) ReadEntry(names_[next_++]);
    return Finished();
  }
  bool Finished() const { return next_ >= names_.size(); }
  int Done() const { return static_cast<int>(next_); }
  int Total() const { return static_cast<int>(names_.size()); }
  TDProgramList Take() { return std::move(programs_); }

 private:
  void ReadEntry(const std::string& name) {
    std::string key = EntryKey(name);
    // A sub-key that cannot be opened is no entry, as one without the values.
    if (!registry_.OpenKeyReadOnly(key)) return;
    // An entry whose values are no text is left out: there is nothing to
    // show for it, or no command to start.
    auto displayName = registry_.ReadStringValue("DisplayName");
    auto command = displayName ? registry_.ReadStringValue("UninstallString") : std::nullopt;
    if (!command) return;
    programs_.push_back({std::move(key), std::move(displayName->text), std::move(command->text),
                         view_, root_, command->expand});
  }

  platform::TRegistry registry_;
  platform::RegistryRoot root_;
  platform::RegistryView view_;
  std::vector<std::string> names_;
  std::size_t next_ = 0;
  TDProgramList programs_;
};

TDProgramList ReadEntries(platform::RegistryRoot root, platform::RegistryView view) {
  EntriesReading reading(root, view);
  reading.Step(static_cast<std::size_t>(reading.Total()));
  return reading.Take();
}

// The command as the system would run it.
std::string CommandOf(const TDProgramHeader& program) {
  return program.ExpandCommand ? platform::ExpandEnvironmentText(program.UninstallString)
                               : program.UninstallString;
}

}  // namespace

TDeleteProgramFrame::TDeleteProgramFrame(ui::TComponent* owner) : TBuiltInFrame(owner, kSettings) {
  SetName("DeleteProgramFrame");
  SetAutoScroll(false);
  SetBounds(0, 0, 320, 240);
  // The system lists the machine's programs in each of its views; the user's
  // key is one in both views.
  auto addSource = [this](platform::RegistryRoot root, platform::RegistryView view) {
    sources_.push_back(
        {root, view, platform::TRegistryWatch(platform::RegistryViewStore(view)), {}});
  };
  for (platform::RegistryView view : platform::RegistryViews()) {
    addSource(platform::RegistryRoot::LocalMachine, view);
  }
  addSource(platform::RegistryRoot::CurrentUser, platform::RegistryView::Native);
  Build(LoadTime::AfterShow);
}

void TDeleteProgramFrame::BuildControls() {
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
  bbDelete->SetGlyph(forms::ProgramPicture(forms::piUninstall));
  bbDelete->SetHint("Запустить программу удаления");
  bbDelete->SetEnabled(false);
  bbDelete->OnClick = [this](ui::TObject* sender) { bbDeleteClick(sender); };

  bbDeleteList = new ui::TBitBtn(this);
  bbDeleteList->SetName("bbDeleteList");
  bbDeleteList->SetParent(pButtons);
  bbDeleteList->SetCaption("Удалить из списка");
  bbDeleteList->SetGlyph(forms::ProgramPicture(forms::piRemoveEntry));
  bbDeleteList->SetHint("Убрать запись из реестра, не удаляя программу");
  bbDeleteList->SetEnabled(false);
  bbDeleteList->OnClick = [this](ui::TObject* sender) { bbDeleteListClick(sender); };

  pButtons->OnResize = [this](ui::TObject* sender) { pButtonsResize(sender); };
  pButtonsResize(pButtons);

  Timer1 = new ui::TTimer(this);
  Timer1->SetName("Timer1");
  Timer1->SetInterval(kPollInterval);
  // Started by the first loading.
  Timer1->SetEnabled(false);
  Timer1->OnTimer = [this](ui::TObject* sender) { Timer1Timer(sender); };
}

void TDeleteProgramFrame::pButtonsResize(ui::TObject*) {
  const int width = std::max(0, (pButtons->Width() - 16) / 2);
  bbDelete->SetBounds(4, 4, width, bbDelete->Height());
  bbDeleteList->SetBounds(bbDelete->Width() + 12, 4, width, bbDelete->Height());
  pButtons->SetHeight(bbDelete->Height() + 8);
}

void TDeleteProgramFrame::Timer1Timer(ui::TObject*) {
  // A reading still under way is let finish: the next tick asks again.
  if (!LoadingInSlices()) Reload();
}

void TDeleteProgramFrame::Load() {
  // The first loading ends the frame change: its phases are marked.
  const bool first = !Loaded();
  if (first) platform::phases::Mark("first tick");
  const bool changed = UninstallKeysChanged();
  if (first) platform::phases::Mark("uninstall keys watched");
  Timer1->SetEnabled(true);
  if (!changed) {
    lstMainClick(lstMain);
    return;
  }
  // The keys that changed are read again in slices; they stay marked until
  // read whole, so that a reading dropped halfway is made again.
  struct Reading {
    std::size_t source;
    EntriesReading entries;
  };
  auto readings = std::make_shared<std::vector<Reading>>();
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    if (sources_[i].stale) readings->push_back({i, {sources_[i].root, sources_[i].view}});
  }
  LoadInSlices(*lstMain, [this, readings, first] {
    LoadProgress progress;
    bool stepped = false;
    for (Reading& reading : *readings) {
      if (!stepped && !reading.entries.Finished()) {
        reading.entries.Step(kEntriesPerSlice);
        stepped = true;
      }
      progress.done += reading.entries.Done();
      progress.total += reading.entries.Total();
    }
    if (progress.done < progress.total) return progress;
    for (Reading& reading : *readings) {
      Source& source = sources_[reading.source];
      source.entries = reading.entries.Take();
      source.stale = false;
    }
    ShowPrograms(first);
    lstMainClick(lstMain);
    if (first) platform::phases::Mark("list filled");
    return progress;
  });
}

bool TDeleteProgramFrame::UninstallKeysChanged() {
  bool changed = !Loaded();
  for (Source& source : sources_) {
    // Marked by a removal of this frame.
    changed = changed || source.stale;
    if (source.watch.Watching() && !source.watch.Changed()) continue;
    // Watching anew rather than re-arming: a key deleted and made again is
    // a new key, which the old watch never reports on. A key that is missing
    // is tried again at every tick, which costs one failed opening.
    (void)source.watch.Open(source.root, platform::kUninstallKey);
    source.stale = true;
    changed = true;
  }
  return changed;
}

void TDeleteProgramFrame::LoadPrograms() {
  // Only the keys that changed are read again.
  for (Source& source : sources_) {
    if (std::exchange(source.stale, false)) source.entries = ReadEntries(source.root, source.view);
  }
  ShowPrograms(!Loaded());
}

void TDeleteProgramFrame::ShowPrograms(bool first) {
  TDProgramList fresh;
  for (const Source& source : sources_) {
    fresh.insert(fresh.end(), source.entries.begin(), source.entries.end());
  }
  if (first) platform::phases::Mark("uninstall entries read");
  // An unchanged list leaves the list box, its selection and its scrolling alone.
  if (fresh == programs_) return;
  const int row = lstMain->ItemIndex();
  std::optional<TDProgramHeader> selected;
  if (row >= 0) selected = programs_[static_cast<size_t>(row)];
  programs_ = std::move(fresh);
  FillList(selected ? &*selected : nullptr);
}

void TDeleteProgramFrame::FillList(const TDProgramHeader* selected) {
  std::vector<std::string> names;
  names.reserve(programs_.size());
  for (const TDProgramHeader& program : programs_) names.push_back(program.DisplayName);
  lstMain->Items().Assign(names);
  // The entry itself, not its name: a namesake is another program, which a
  // click on the buttons must not reach unseen.
  if (selected) {
    const auto found = std::find_if(programs_.begin(), programs_.end(), [&](const auto& program) {
      return program.SameEntry(*selected);
    });
    if (found != programs_.end()) {
      lstMain->SetItemIndex(static_cast<int>(found - programs_.begin()));
    }
  }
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
  const TDProgramHeader& program = programs_[static_cast<size_t>(selected)];
  const std::string command = CommandOf(program);
  // Not waited for: the poll drops the row once the uninstaller has removed
  // its key.
  if (platform::CurrentShell().StartCommandLine(command, platform::ShowMode::Normal)) return;
  ui::ShowMessage("Не удалось запустить программу удаления \"" + program.DisplayName + "\":\n" +
                  command);
}

void TDeleteProgramFrame::bbDeleteListClick(ui::TObject*) {
  lstMainClick(lstMain);
  const int selected = lstMain->ItemIndex();
  if (selected < 0) return;
  // A copy: the reading that follows replaces the list.
  const TDProgramHeader program = programs_[static_cast<size_t>(selected)];
  WriteChange([&] {
    platform::TRegistry registry = platform::RegistryAt(program.Root, program.View);
    // The journal names the program, not the button.
    const core::JournalNameScope named({{}, program.DisplayName, {}, {}});
    const bool refused =
        !registry.DeleteKey(program.Key) &&
        platform::RegistryViewStore(program.View).OpenKey(program.Root, program.Key, false, true);
    for (Source& source : sources_) {
      if (source.root == program.Root && source.view == program.View) source.stale = true;
    }
    // The entry stays in the list; without a word the click would seem lost.
    if (refused) throw platform::WriteRefused(program.Root, program.Key);
    LoadPrograms();
  });
}

}  // namespace frames
