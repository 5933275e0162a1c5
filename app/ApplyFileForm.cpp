#include "app/ApplyFileForm.h"

#include <chrono>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/JournalScope.h"
#include "app/LoginForm.h"
#include "core/SettingsFileReader.h"
#include "platform/ChangeSink.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "ui/Dialogs.h"
#include "ui/Dispatch.h"

namespace app {
namespace {

constexpr int kMargin = 8;
constexpr int kButtonTop = 8;
constexpr int kButtonWidth = 90;
// One slice of a large file's preview: the window answers between slices.
constexpr std::chrono::milliseconds kSlice{25};

// The file begins as a Registry.pol: its root must be asked for. A file that
// cannot be read is no policy here; its reading tells why.
bool PolicyFileAt(const std::string& path) {
  const auto size = platform::FileSize(path);
  if (!size || *size > core::kSettingsFileLimit) return false;
  try {
    return core::IsPolicyFile(platform::ReadWholeFile(path));
  } catch (const platform::Exception&) {
    return false;
  }
}

std::string FileNameOf(const std::string& path) {
  const auto cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

TApplyFileForm::TApplyFileForm(ui::TComponent* owner, std::string path, core::TJournal* journal,
                               std::optional<platform::RegistryRoot> policyRoot)
    : TForm(owner), path_(std::move(path)), journal_(journal), policy_(PolicyFileAt(path_)) {
  SetName("ApplyFileForm");
  SetCaption(ui::Application->Title() + " : Применение файла " + FileNameOf(path_));
  SetPosition(ui::poDesktopCenter);
  SetClientWidth(760);
  SetClientHeight(400);

  lRoot = nullptr;
  rbMachine = nullptr;
  rbUser = nullptr;
  ui::TPanel* pRoot = nullptr;
  if (policy_) {
    pRoot = new ui::TPanel(this);
    pRoot->SetName("pRoot");
    pRoot->SetParent(this);
    pRoot->SetAlign(ui::alTop);
    pRoot->SetHeight(2 * kMargin + 13 + 4 + ui::metrics::kCheckBoxHeight);
    lRoot = new ui::TLabel(this);
    lRoot->SetName("lRoot");
    lRoot->SetParent(pRoot);
    lRoot->SetCaption(
        "Для компьютера (HKEY_LOCAL_MACHINE) или для пользователя (HKEY_CURRENT_USER)?");
    lRoot->SetBounds(kMargin, kMargin, 600, 13);
    const auto addRoot = [&](const char* name, const char* caption, int left) {
      auto* button = new ui::TRadioButton(this);
      button->SetName(name);
      button->SetParent(pRoot);
      button->SetCaption(caption);
      button->SetBounds(left, kMargin + 17, 260, ui::metrics::kCheckBoxHeight);
      return button;
    };
    rbMachine = addRoot("rbMachine", "Для компьютера (HKEY_LOCAL_MACHINE)", kMargin);
    rbUser = addRoot("rbUser", "Для пользователя (HKEY_CURRENT_USER)", kMargin + 280);
    // The folder the file lies in says which side it was made for.
    const bool user =
        policyRoot.value_or(core::PolicyRootOf(path_).value_or(
            platform::RegistryRoot::LocalMachine)) == platform::RegistryRoot::CurrentUser;
    (user ? rbUser : rbMachine)->SetChecked(true);
  }

  pButtons = new ui::TPanel(this);
  pButtons->SetName("pButtons");
  pButtons->SetParent(this);
  pButtons->SetAlign(ui::alBottom);
  pButtons->SetHeight(kButtonTop + ui::metrics::kButtonHeight + 8);

  lvRows = new ui::TListView(this);
  lvRows->SetName("lvRows");
  // A file of thousands of values: the window asks for the rows it shows.
  lvRows->SetOwnerData(true);
  lvRows->OnGetText = [this](int row, int column) { return CellText(row, column); };
  lvRows->SetParent(this);
  lvRows->SetAlign(ui::alClient);
  lvRows->SetViewStyle(ui::vsReport);
  lvRows->SetCheckBoxes(true);
  lvRows->SetRowSelect(true);
  lvRows->SetHideSelection(false);
  lvRows->SetShowHint(true);
  lvRows->SetHint(
      "Изменения, которые файл внесёт на этом компьютере; снимите отметку с тех, "
      "что применять не нужно");
  const std::pair<const char*, int> columns[] = {{"Место", 360}, {"Сейчас", 180}, {"Станет", 196}};
  for (const auto& [caption, width] : columns) {
    ui::TListColumn* column = lvRows->Columns().Add();
    column->SetCaption(caption);
    column->SetWidth(width);
  }

  lUnchanged = new ui::TLabel(this);
  lUnchanged->SetName("lUnchanged");
  lUnchanged->SetParent(pButtons);
  lUnchanged->SetBounds(kMargin, kButtonTop + 5, 500, 13);

  bApply = new ui::TButton(this);
  bApply->SetName("bApply");
  bApply->SetParent(pButtons);
  bApply->SetCaption("Применить");
  bApply->SetShowHint(true);
  bApply->SetHint("Записать отмеченные изменения; Ctrl+Z в главном окне вернёт всё сразу");
  bApply->SetDefault(true);
  bApply->SetBounds(ClientWidth() - kMargin - 2 * kButtonWidth - 6, kButtonTop, kButtonWidth,
                    ui::metrics::kButtonHeight);
  bApply->SetAnchors(ui::akRight | ui::akTop);
  bApply->OnClick = [this](ui::TObject* sender) { bApplyClick(sender); };
  bCancel = new ui::TButton(this);
  bCancel->SetName("bCancel");
  bCancel->SetParent(pButtons);
  bCancel->SetCaption("Отмена");
  bCancel->SetShowHint(true);
  bCancel->SetHint("Закрыть, ничего не записав");
  bCancel->SetCancel(true);
  bCancel->SetModalResult(ui::mrCancel);
  bCancel->SetBounds(ClientWidth() - kMargin - kButtonWidth, kButtonTop, kButtonWidth,
                     ui::metrics::kButtonHeight);
  bCancel->SetAnchors(ui::akRight | ui::akTop);

  tmReading_ = new ui::TTimer(this);
  tmReading_->SetEnabled(false);
  tmReading_->SetInterval(1);
  tmReading_->OnTimer = [this](ui::TObject*) { ReadSlice(); };

  Read();
  if (policy_) {
    // Set after the first reading: the preselected button's click is no change.
    rbMachine->OnClick = [this](ui::TObject*) { Read(); };
    rbUser->OnClick = [this](ui::TObject*) { Read(); };
  }
  SetActiveControl(lvRows);
}

void TApplyFileForm::Read() {
  std::optional<platform::RegistryRoot> root;
  if (policy_) {
    root = rbUser->Checked() ? platform::RegistryRoot::CurrentUser
                             : platform::RegistryRoot::LocalMachine;
  }
  reading_ = std::make_unique<core::SlicedPreview>(core::ReadSettingsFile(path_, root));
  preview_ = {};
  // A small file is done at once: the window opens with its rows.
  ReadSlice();
}

void TApplyFileForm::ReadSlice() {
  if (!reading_) return;
  bool done = false;
  try {
    done = reading_->Step(kSlice);
  } catch (...) {
    // Told once, by whoever called: the ticks do not ask again.
    tmReading_->SetEnabled(false);
    reading_.reset();
    throw;
  }
  if (!done) {
    lUnchanged->SetCaption("Загрузка… " + std::to_string(reading_->Taken()) + " из " +
                           std::to_string(reading_->Count()));
    bApply->SetEnabled(false);
    if (lvRows->RowCount() > 0) lvRows->SetRowCount(0);
    tmReading_->SetEnabled(true);
    return;
  }
  tmReading_->SetEnabled(false);
  preview_ = std::move(reading_->Preview());
  reading_.reset();
  bApply->SetEnabled(true);
  ShowRows();
}

void TApplyFileForm::ShowRows() {
  lUnchanged->SetShowHint(false);
  lUnchanged->SetHint("");
  lvRows->Items().BeginUpdate();
  lvRows->SetRowCount(static_cast<int>(preview_.rows.size()));
  for (std::size_t i = 0; i < preview_.rows.size(); ++i) {
    if (preview_.rows[i].mayWrite) lvRows->SetRowChecked(static_cast<int>(i), true);
  }
  lvRows->Items().EndUpdate();
  std::string summary =
      "Изменений: " + std::to_string(preview_.rows.size()) +
      ". Строк файла, которые ничего не меняют: " + std::to_string(preview_.unchanged) + ".";
  if (!preview_.notApplied.empty()) {
    summary += " Не применяется: " + std::to_string(preview_.notApplied.size()) + ".";
    lUnchanged->SetShowHint(true);
    std::string hint;
    for (const auto& line : preview_.notApplied) hint += (hint.empty() ? "" : "\r\n") + line;
    lUnchanged->SetHint(hint);
  }
  lUnchanged->SetCaption(summary);
}

std::string TApplyFileForm::CellText(int row, int column) const {
  if (row < 0 || static_cast<std::size_t>(row) >= preview_.rows.size()) return {};
  const core::ApplyRow& shown = preview_.rows[static_cast<std::size_t>(row)];
  switch (column) {
    case 0:
      return shown.place;
    case 1:
      return shown.now;
    case 2:
      return shown.mayWrite ? shown.becomes
                            : shown.becomes + " — " + std::string(core::kNeedsAdministrator);
    default:
      return {};
  }
}

void TApplyFileForm::bApplyClick(ui::TObject*) {
  const ui::ReentryGuard busy(busy_);
  if (!busy.Entered() || reading_) return;
  std::vector<core::ApplyRow> chosen;
  for (int i = 0; i < lvRows->RowCount(); ++i) {
    if (lvRows->RowChecked(i)) chosen.push_back(preview_.rows[static_cast<size_t>(i)]);
  }
  if (chosen.empty()) {
    ui::ShowMessage(preview_.rows.empty() ? "Файл ничего не меняет на этом компьютере."
                                          : "Отметьте изменения, которые нужно применить.");
    return;
  }
  // Every write of this click is one event of the journal: nothing between
  // them lets another event in.
  const core::ApplyOutcome outcome = core::ApplyRows(chosen, path_, journal_);
  if (!outcome.applied) {
    ui::ShowMessage(outcome.message);
    return;
  }
  applied_ = true;
  SetModalResult(ui::mrOk);
}

std::optional<std::string> ChooseSettingsFile() {
  ui::Owned<ui::TOpenDialog> dialog(new ui::TOpenDialog(nullptr));
  dialog->SetFilter(
      "Файлы настроек (*.reg; *.pol)|*.reg;*.pol|Файлы реестра (*.reg)|*.reg|"
      "Файлы политики (*.pol)|*.pol|Все файлы (*.*)|*.*");
  dialog->SetTitle("Применить файл");
  if (!dialog->Execute()) return std::nullopt;
  return dialog->FileName();
}

ApplyEnd ApplySettingsFile(ui::TComponent* owner, const std::string& path, core::TJournal* journal,
                           std::optional<platform::RegistryRoot> policyRoot) {
  try {
    ui::Owned<TApplyFileForm> form(new TApplyFileForm(owner, path, journal, policyRoot));
    form->ShowModal();
    return form->Applied() ? ApplyEnd::Applied : ApplyEnd::Closed;
  } catch (const core::SettingsFileError& error) {
    ui::ShowMessage(error.Message());
    return ApplyEnd::Unreadable;
  }
}

int RunApplyWindow(const std::string& path, std::optional<platform::RegistryRoot> policyRoot,
                   const std::string& journalFile) {
  // Applying changes settings: the password is asked as for the main window.
  if (PasswordValueStored()) {
    ui::Owned<TLoginForm> login;
    try {
      login.reset(new TLoginForm(nullptr));
    } catch (const ui::Exception&) {
      // No password is set after all.
    }
    if (login && login->ShowModal() != ui::mrOk) return kExitFailed;
  }
  const std::string iniFolder = platform::ExtractFilePath(journalFile);
  core::TJournal journal(journalFile);
  journal.Ignores = [&iniFolder](const platform::Change& change) {
    return ProgramOwnChange(change, iniFolder);
  };
  journal.ActionOf = [] { return static_cast<std::uint64_t>(ui::EventNumber()); };
  const platform::ScopedChangeSink recording(journal);
  const ApplyEnd end = ApplySettingsFile(nullptr, path, &journal, policyRoot);
  journal.Flush();
  switch (end) {
    case ApplyEnd::Applied:
      return kExitDone;
    case ApplyEnd::Closed:
      return kExitCancelled;
    case ApplyEnd::Unreadable:
      break;
  }
  return kExitFailed;
}

}  // namespace app
