// The main window's change journal: recording from the start, with the frame
// on show and the item as each record's context; Ctrl+Z and the journal window.
#include <optional>

#include "app/AppInfo.h"
#include "app/EffectNotice.h"
#include "app/JournalForm.h"
#include "app/JournalScope.h"
#include "app/MainForm.h"
#include "app/ProgramEnvironment.h"
#include "core/JournalUndo.h"
#include "core/RegistryKeys.h"
#include "external/ExternalFrame.h"
#include "frames/BuiltInFrame.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Dispatch.h"
#include "ui/ListBox.h"
#include "ui/ListView.h"

namespace app {
namespace {

bool InsideOf(const ui::TControl& control, const ui::TControl& container) {
  for (const ui::TControl* up = &control; up; up = up->Parent()) {
    if (up == &container) return true;
  }
  return false;
}

}  // namespace

void TMainForm::StartJournal() {
  const std::string iniFolder = Environment().ExeDir + "ini" + platform::kPathDelimiter;
  FJournal = std::make_unique<core::TJournal>(iniFolder + kJournalFileName);
  FJournal->Ignores = [iniFolder](const platform::Change& change) {
    return ProgramOwnChange(change, iniFolder);
  };
  FJournal->ContextOf = [this] { return JournalContextNow(); };
  FJournal->ActionOf = [] { return static_cast<std::uint64_t>(ui::EventNumber()); };
  FJournal->OnNotRecording = [this](const std::string& message) {
    pJournal->SetCaption(message);
    pJournal->SetHint(message);
    pJournal->SetShowHint(true);
    pJournal->SetVisible(true);
  };
  FJournalSink = std::make_unique<platform::ScopedChangeSink>(*FJournal);
  EffectNotice->Follow(FJournal.get());
  // Read beside the start, off the window's thread: by the first click or
  // the journal's window it is most likely done.
  FJournal->ReadInBackground();
}

core::JournalContext TMainForm::JournalContextNow() const {
  core::JournalContext context;
  // An item of an external frame: the frame names what its write was.
  const auto* items = dynamic_cast<const external::TExternalFrame*>(FCurrentFrame);
  const std::optional<core::JournalContext> item = items ? items->ItemContext() : std::nullopt;
  if (item) context = *item;
  context.frame = FFrameTitle;
  if (item) return context;
  // A built-in frame's control: the one the user acted on has the focus.
  ui::TControl* control = ActiveControl();
  if (auto* box = dynamic_cast<ui::TCheckBox*>(control)) {
    context.setting = box->Caption();
    context.shownNew = box->Checked() ? "включено" : "выключено";
    context.shownOld = box->Checked() ? "выключено" : "включено";
  } else if (dynamic_cast<ui::TButton*>(control) || dynamic_cast<ui::TRadioButton*>(control)) {
    context.setting = control->Caption();
  } else if (auto* list = dynamic_cast<ui::TListView*>(control); list && list->Selected()) {
    // A list's change concerns its row: the program started, the entry removed.
    context.setting = list->Selected()->Caption();
    return context;
  } else if (auto* rows = dynamic_cast<ui::TListBox*>(control); rows && rows->ItemIndex() >= 0) {
    context.setting = rows->Items()[rows->ItemIndex()];
    return context;
  } else if (control) {
    // A field's caption is its text: what it is for is its hint.
    context.setting = control->Hint();
  }
  // A frame that describes its settings names the control's: a caption or
  // a hint is only a guess at it.
  const auto* frame = dynamic_cast<const frames::TBuiltInFrame*>(FCurrentFrame);
  if (frame && control && InsideOf(*control, *frame)) {
    if (const frames::FrameSetting* setting = frame->SettingOf(*control)) {
      context.setting = std::string(setting->name);
    }
  }
  return context;
}

void TMainForm::ReloadFrame() {
  // What the undo took back no longer waits to take effect.
  EffectNotice->Update();
  if (tvList->Selected()) {
    RequestFrame(FrameRequest::SelectedNode);
  } else if (FCurrentFrame) {
    RequestFrame(FrameRequest::About);
  }
}

namespace {

class MessageBoxUndoDialogs : public core::UndoDialogs {
 public:
  bool AskOverwrite(const std::string& text) override {
    return ui::Application->MessageBox(text, ui::Application->Title(),
                                       ui::mb::kYesNo | ui::mb::kIconWarning) == ui::idYes;
  }
  void ShowMessage(const std::string& text) override { ui::ShowMessage(text); }
};

}  // namespace

void TMainForm::UndoLastActionExecute(ui::TObject*) {
  if (!FJournal) return;
  const ui::ReentryGuard undoing(FUndoing);
  if (!undoing.Entered()) return;
  const std::vector<std::uint64_t> last = core::LastSessionChange(*FJournal);
  if (last.empty()) {
    ui::ShowMessage("За этот сеанс отменять нечего.");
    return;
  }
  MessageBoxUndoDialogs dialogs;
  if (core::UndoRecords(*FJournal, last, dialogs) > 0) ReloadFrame();
}

void TMainForm::JournalActionExecute(ui::TObject*) {
  if (!FJournal) return;
  bool undone = false;
  {
    ui::Owned<TJournalForm> form(new TJournalForm(this, *FJournal));
    form->OnUndone = [&undone] { undone = true; };
    form->ShowModal();
  }
  if (undone) ReloadFrame();
}

}  // namespace app
