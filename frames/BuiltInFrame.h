#pragma once
// The base of every built-in frame, so that each has the shape of its
// neighbours: its controls built in one function, what it shows loaded in
// one, a change written through one call that answers a refusal the same
// way everywhere, a modal step run through one guard, hints shown, and its
// settings described for the journal and the search.
#include <functional>
#include <string_view>
#include <utility>

#include "frames/FrameSettings.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Guards.h"

namespace frames {

class TBuiltInFrame : public ui::TFrame {
 public:
  // When a frame loads what it shows.
  enum class LoadTime {
    // Inside its constructor: a load that reads a few values.
    AtOnce,
    // On the first tick after it is made, once it is shown and painted: a
    // load that walks keys or lists and could keep the frame change waiting.
    AfterShow,
  };
  // The one delay of that tick, for every frame.
  static constexpr int kLoadDelay = 10;

  // What the frame writes, setting by setting: its catalogue row's table.
  FrameSettings Settings() const { return settings_; }
  // The setting `control` writes through, by its component name; null for
  // a control the table does not name.
  const FrameSetting* SettingOf(const ui::TComponent& control) const;

  // True while the frame fills its controls: their change handlers write
  // nothing then.
  bool Filling() const { return filling_; }
  // Loads what the frame shows now, inside the filling scope; a load still
  // waiting for its tick is not run again.
  void Reload();
  // The first load has run to its end.
  bool Loaded() const { return loaded_; }
  // A load in slices is still running: the frame shows "Загрузка…".
  bool LoadingInSlices() const { return static_cast<bool>(slice_); }

  // How far a load in slices is: `done` of `total` pieces.
  struct LoadProgress {
    int done = 0;
    int total = 0;
    bool Finished() const { return done >= total; }
  };
  // The most one tick of a load in slices keeps the window from answering.
  static constexpr int kSliceBudget = 25;
  // The pause between two slices, in which the window is idle.
  static constexpr int kSliceGap = 5;

 protected:
  TBuiltInFrame(ui::TComponent* owner, FrameSettings settings);

  // The last step of the derived constructor (no virtual call reaches it
  // earlier): BuildControls, then Load at the time asked.
  void Build(LoadTime when);
  // Makes the controls, in Tab order, and hooks their events.
  virtual void BuildControls() = 0;
  // Fills the controls from the system. Runs only inside the filling scope;
  // showing writes nothing and creates no key.
  virtual void Load() = 0;

  // One piece of a load in slices: reads a little, and once it has read
  // everything fills the controls; tells how far the load is.
  using LoadSlice = std::function<LoadProgress()>;
  // For a Load that may take longer than a tick should: runs `slice` again
  // and again, at most kSliceBudget ms at a time, between the window's
  // messages, inside the filling scope. A load that ends within the first
  // budget shows nothing new; a longer one hides `cover` and shows
  // "Загрузка…" and a bar in its place until it ends. A reload or the
  // frame's destruction meanwhile drops the rest of it: it writes nothing.
  void LoadInSlices(ui::TControl& cover, LoadSlice slice);

  // Gives `control` the component name and the hint of its row in the
  // settings table, whose `control` is `name`.
  void ApplySetting(ui::TControl& control, std::string_view name) const;

  // For filling outside Load (a frame that clears its fields before it
  // writes): the change handlers are still while it lives.
  [[nodiscard]] ui::FlagScope FillingScope() { return ui::FlagScope(filling_); }

  // Runs one change's writes. When one fails (a registry key or a file
  // refuses it, or any other error), the frame reloads what it shows, so
  // that it shows what the system kept, `then` runs (what the change has to
  // tell besides), and the error goes on to the event's fence, which tells
  // the user its text once. Without a failure `then` runs after the writes.
  void WriteChange(const std::function<void()>& write, const std::function<void()>& then = {});

  // Runs a modal step (a prompt, a file or folder dialog, a message box):
  // not at all while another modal step of this frame runs, since the loop
  // lets the user's next action in. True when it ran and the frame outlived
  // it; false tells the caller to touch nothing of the frame.
  template <class Step>
  bool RunModal(Step&& step) {
    const ui::ReentryGuard guard(modal_);
    if (!guard.Entered()) return false;
    std::forward<Step>(step)();
    return guard.OwnerAlive();
  }
  // A modal step of this frame is running.
  bool InModalStep() const { return modal_.Active(); }

 private:
  void LoadTimerTimer(ui::TObject* sender);
  void SliceTimerTimer(ui::TObject* sender);
  // Runs slices for one budget; true when the load ended.
  bool RunSlices();
  void ShowLoading(const LoadProgress& progress);
  void EndSlices();

  FrameSettings settings_;
  bool filling_ = false;
  bool loaded_ = false;
  ui::ReentryFlag modal_;
  ui::TTimer* loadTimer_ = nullptr;
  LoadSlice slice_;
  ui::TControl* cover_ = nullptr;
  ui::TTimer* sliceTimer_ = nullptr;
  ui::TPanel* loadingPanel_ = nullptr;
  ui::TPanel* loadingBar_ = nullptr;
};

}  // namespace frames
