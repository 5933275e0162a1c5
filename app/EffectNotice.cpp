#include "app/EffectNotice.h"

#include <algorithm>
#include <utility>

#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/SystemRefresh.h"

namespace app {
namespace {

constexpr int kRowHeight = 29;
constexpr int kButtonWidth = 150;
constexpr int kButtonHeight = 23;
constexpr int kMargin = 3;
constexpr int kLabelLeft = 6;
constexpr int kLabelHeight = 13;

constexpr const char* kShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

std::string ShellFolder(platform::RegistryRoot root, const char* name) {
  platform::TRegistry registry;
  registry.SetRootKey(root);
  if (!registry.OpenKeyReadOnly(kShellFolders)) return "";
  try {
    return registry.ReadString(name);
  } catch (const platform::RegistryError&) {
    return "";  // no such folder here: none of its files is told apart
  }
}

}  // namespace

std::string EffectNoticeText(core::EffectWhen when) {
  return "Изменение вступит в силу " + std::string(core::EffectText(when));
}

std::string EffectCommandCaption(core::EffectWhen when) {
  switch (when) {
    case core::EffectWhen::Explorer:
      return "Перезапустить Проводник";
    case core::EffectWhen::Logon:
      return "Выйти из системы";
    case core::EffectWhen::Restart:
      return "Перезагрузить";
    case core::EffectWhen::Now:
    case core::EffectWhen::Notify:
      break;
  }
  return "";
}

TEffectNotice::TEffectNotice(ui::TForm* form, std::function<void()> logOff,
                             std::function<void()> restart)
    : TComponent(form), logOff_(std::move(logOff)), restart_(std::move(restart)) {
  SetName("EffectNotice");
  pEffect = new ui::TPanel(form);
  pEffect->SetName("pEffect");
  pEffect->SetAlign(ui::alBottom);
  pEffect->SetBevelOuter(ui::bvLowered);
  pEffect->SetVisible(false);
  // At the form's width from the start: its children keep their right margins.
  const int width = form->ClientWidth();
  pEffect->SetBounds(0, 0, width, kRowHeight);
  lbEffect = new ui::TLabel(form);
  lbEffect->SetName("lbEffect");
  lbEffect->SetEndEllipsis(true);
  lbEffect->SetShowHint(true);
  lbEffect->SetBounds(kLabelLeft, (kRowHeight - kLabelHeight) / 2,
                      width - kButtonWidth - kLabelLeft - 2 * kMargin, kLabelHeight);
  lbEffect->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
  lbEffect->SetParent(pEffect);
  bbEffect = new ui::TButton(form);
  bbEffect->SetName("bbEffect");
  bbEffect->SetBounds(width - kButtonWidth - kMargin, (kRowHeight - kButtonHeight) / 2,
                      kButtonWidth, kButtonHeight);
  bbEffect->SetAnchors(ui::akTop | ui::akRight);
  bbEffect->OnClick = [this](ui::TObject* sender) { bbEffectClick(sender); };
  bbEffect->SetParent(pEffect);
  pEffect->SetParent(form);
  events_ = new ui::TApplicationEvents(this);
  events_->OnIdle = [this](ui::TObject*, bool&) { Idle(); };
}

// The main window's journal goes before its components: nothing to let go of.
TEffectNotice::~TEffectNotice() = default;

void TEffectNotice::Follow(core::TJournal* journal) {
  if (journal_) journal_->OnMade = nullptr;
  journal_ = journal;
  if (journal_)
    journal_->OnMade = [this](const core::JournalRecord& record) { RecordMade(record); };
}

const core::EffectFolders& TEffectNotice::Folders() {
  if (!folders_) {
    folders_ =
        core::EffectFolders{{ShellFolder(platform::RegistryRoot::CurrentUser, "Startup"),
                             ShellFolder(platform::RegistryRoot::LocalMachine, "Common Startup")}};
  }
  return *folders_;
}

void TEffectNotice::RecordMade(const core::JournalRecord& record) {
  // Only a file's rule looks at the folders: a registry write reads nothing more.
  static const core::EffectFolders kNone;
  const platform::ChangeKind kind = record.change.kind;
  const bool file = kind != platform::ChangeKind::RegistryValue &&
                    kind != platform::ChangeKind::RegistryKeyCreated &&
                    kind != platform::ChangeKind::RegistryKeyRemoved;
  const core::ChangeEffect effect = core::EffectOfRecord(record, file ? Folders() : kNone);
  if (!effect.section.empty() &&
      std::find(sections_.begin(), sections_.end(), effect.section) == sections_.end()) {
    sections_.push_back(effect.section);
  }
  dirty_ = true;
}

void TEffectNotice::Idle() {
  for (const std::string& section : std::exchange(sections_, {})) {
    platform::CurrentSystemRefresh().BroadcastSettingChange(section);
  }
  if (!dirty_ || !journal_) return;
  // Older records still being read are waited for here, as an undo waits:
  // only a change made in the first moments of a run meets that.
  journal_->ReadInBackground();
  Update();
}

void TEffectNotice::Update() {
  dirty_ = false;
  if (!journal_) return Show(core::EffectWhen::Now);
  const std::deque<core::JournalRecord>& records = journal_->Records();
  Show(core::PendingEffect(records, journal_->Session(), explorerThrough_, platform::RunsNtFamily(),
                           Folders()));
}

void TEffectNotice::Show(core::EffectWhen when) {
  if (when == shown_) return;
  shown_ = when;
  if (when == core::EffectWhen::Now) {
    pEffect->SetVisible(false);
    return;
  }
  const std::string text = EffectNoticeText(when);
  lbEffect->SetCaption(text);
  lbEffect->SetHint(text);
  bbEffect->SetCaption(EffectCommandCaption(when));
  pEffect->SetVisible(true);
}

void TEffectNotice::bbEffectClick(ui::TObject*) {
  switch (shown_) {
    case core::EffectWhen::Explorer:
      if (!platform::CurrentSystemRefresh().RestartExplorer()) {
        ui::ShowMessage(
            "Проводник не перезапущен: его процесс в этом сеансе не найден или не дал себя "
            "завершить.");
        return;
      }
      if (journal_ && !journal_->Records().empty())
        explorerThrough_ = journal_->Records().back().id;
      Update();
      break;
    case core::EffectWhen::Logon:
      if (logOff_) logOff_();
      break;
    case core::EffectWhen::Restart:
      if (restart_) restart_();
      break;
    case core::EffectWhen::Now:
    case core::EffectWhen::Notify:
      break;
  }
}

}  // namespace app
