#pragma once
// What this session's changes still wait for, on a row above the status
// strip: "Изменение вступит в силу после перезапуска Проводника" and the
// command that brings it about, the strongest of what waits (a restart over
// a new logon over Explorer). It is worked out from the journal's live
// records each time one is made, so an undo takes its notice back as it
// takes back the change. Changes that the running programs take in when
// told are told (a WM_SETTINGCHANGE) once the event that made them is over.
#include <functional>
#include <string>
#include <vector>

#include "core/ChangeEffects.h"
#include "core/Journal.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace app {

class TEffectNotice : public ui::TComponent {
 public:
  // The row joins `form` as a bottom-aligned panel: made after the status
  // strip, it stands just above it. `logOff` and `restart` are the status
  // strip's own commands.
  TEffectNotice(ui::TForm* form, std::function<void()> logOff, std::function<void()> restart);
  ~TEffectNotice() override;

  ui::TPanel* pEffect;
  ui::TLabel* lbEffect;
  ui::TButton* bbEffect;

  // Follows `journal` from here on; null stops following.
  void Follow(core::TJournal* journal);
  // What the row shows: Now when it is hidden.
  core::EffectWhen Shown() const { return shown_; }
  // Works the notice out again, now; the main window calls it after an
  // undo, which may have had nothing to write.
  void Update();

 private:
  void RecordMade(const core::JournalRecord& record);
  void Idle();
  void Show(core::EffectWhen when);
  void bbEffectClick(ui::TObject* sender);
  const core::EffectFolders& Folders();

  core::TJournal* journal_ = nullptr;
  ui::TApplicationEvents* events_;
  std::function<void()> logOff_;
  std::function<void()> restart_;
  core::EffectWhen shown_ = core::EffectWhen::Now;
  bool dirty_ = false;
  // Told once the event is over, each once.
  std::vector<std::string> sections_;
  // Explorer was started again after this record: what came before has taken effect.
  std::uint64_t explorerThrough_ = 0;
  std::optional<core::EffectFolders> folders_;
};

// "Изменение вступит в силу после перезапуска Проводника"; the command's
// caption, "Перезапустить Проводник".
std::string EffectNoticeText(core::EffectWhen when);
std::string EffectCommandCaption(core::EffectWhen when);

}  // namespace app
