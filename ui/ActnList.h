#pragma once
// Actions: a command with its caption, hint, shortcut and picture, shared by
// the menu items and speed buttons bound to it, and the lists that hold them
// and receive the shortcuts of their form.
#include <string>
#include <vector>

#include "ui/Component.h"
#include "ui/ImgList.h"

namespace ui {

class TActionList;
class TForm;
class TImageList;

// The key's name as menus show it: "F4", "Esc", "Ctrl+S".
std::string ShortCutToText(TShortCut shortCut);

// Told when an action it is bound to changes or goes away.
class ActionClient {
 public:
  virtual void ActionChanged() = 0;
  virtual void ActionDestroyed() = 0;

 protected:
  ~ActionClient() = default;
};

class TAction : public TComponent {
 public:
  explicit TAction(TComponent* owner);
  ~TAction() override;

  TActionList* ActionList() const { return actionList_; }
  void SetActionList(TActionList* list);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut shortCut);
  // An index into the action list's Images; -1 for none.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  TNotifyEvent OnExecute;
  // Runs OnExecute when the action is enabled; true when it did.
  bool Execute();

  void AddClient(ActionClient* client);
  void RemoveClient(ActionClient* client);

 private:
  friend class TActionList;
  void Changed();

  TActionList* actionList_ = nullptr;
  std::string caption_;
  std::string hint_;
  TShortCut shortCut_ = 0;
  int imageIndex_ = -1;
  bool enabled_ = true;
  bool checked_ = false;
  bool visible_ = true;
  std::vector<ActionClient*> clients_;
};

// Registers with the form that owns it (directly or through a frame), so
// that the form's shortcuts reach its actions before the focused control.
class TActionList : public TComponent, private ImageListClient {
 public:
  explicit TActionList(TComponent* owner);
  ~TActionList() override;

  int ActionCount() const { return static_cast<int>(actions_.size()); }
  TAction* Actions(int index) const { return actions_.at(static_cast<std::size_t>(index)); }
  // A new action owned by the list's owner and held by this list.
  TAction* Add(const std::string& name);

  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);

  // Executes the enabled, visible action with this shortcut; true if one ran.
  bool IsShortCut(TShortCut shortCut);

 private:
  friend class TAction;
  void ImagesChanged() override;
  void ImagesDestroyed() override;
  std::vector<TAction*> actions_;
  TImageList* images_ = nullptr;
  TForm* form_ = nullptr;
};

}  // namespace ui
