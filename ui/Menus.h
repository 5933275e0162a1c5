#pragma once
// Menus: the main menu of a form, popup menus, and their items with
// separators, check marks, shortcuts, pictures and actions.
#include <memory>
#include <string>
#include <vector>

#include "ui/ActnList.h"
#include "ui/Component.h"
#include "ui/ImgList.h"

namespace ui {

class MenuPeer;
class TControl;
class TForm;
class TMenu;

class TMenuItem : public TComponent, private ActionClient {
 public:
  explicit TMenuItem(TComponent* owner);
  // Destroys the sub-items and leaves the parent item.
  ~TMenuItem() override;

  // "-" makes the item a separator; '&' marks the mnemonic.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool IsLine() const { return caption_ == "-"; }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  // A click toggles Checked before OnClick.
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool autoCheck) { autoCheck_ = autoCheck; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // Shown right of the caption; pressed in the form, it clicks the item.
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut shortCut);
  // An index into the menu's Images; -1 for none.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);

  // Caption, hint, shortcut, picture, enabled and checked follow the action;
  // a click executes it unless OnClick is set.
  TAction* Action() const { return action_; }
  void SetAction(TAction* action);

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  // Takes the item out without destroying it.
  void Remove(TMenuItem* item);
  TMenuItem* Parent() const { return parent_; }
  int MenuIndex() const;
  // The menu the item belongs to, through its parents; null when none.
  TMenu* Menu() const;

  TNotifyEvent OnClick;
  // OnClick if set, else the action's Execute; AutoCheck toggles first.
  virtual void Click();
  // The user chose the item.
  void NativeClick();

  // The enabled, visible item with the shortcut among the sub-items, depth
  // first; null when none.
  TMenuItem* FindShortCut(TShortCut shortCut) const;

 private:
  friend class TMenu;
  void ActionChanged() override;
  void ActionDestroyed() override;
  void Changed();

  std::string caption_;
  std::string hint_;
  bool checked_ = false;
  bool autoCheck_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  TShortCut shortCut_ = 0;
  int imageIndex_ = -1;
  TAction* action_ = nullptr;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  TMenu* menu_ = nullptr;  // set on a menu's root item only
};

class TMenu : public TComponent, private ImageListClient {
 public:
  ~TMenu() override;
  // The invisible root whose sub-items the menu shows.
  TMenuItem* Items() const { return items_; }
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);
  // Clicks the enabled, visible item with this shortcut; true if one ran.
  bool IsShortCut(TShortCut shortCut);

  MenuPeer* Peer() const { return peer_.get(); }
  // An item changed: the peer shows the menu again.
  void ItemsChanged();

 protected:
  explicit TMenu(TComponent* owner);
  void CreatePeer();

 private:
  void ImagesChanged() override { ItemsChanged(); }
  void ImagesDestroyed() override;
  TMenuItem* items_;
  TImageList* images_ = nullptr;
  std::unique_ptr<MenuPeer> peer_;
};

// The menu bar of a form: TForm::SetMenu puts it on the form, whose client
// size stays as it was.
class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* owner);
  ~TMainMenu() override;
  TForm* Form() const { return form_; }

 private:
  friend class TForm;
  TForm* form_ = nullptr;
};

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* owner);
  // Shows the menu at a point of the screen, in screen pixels, and returns
  // once the user has chosen an item (its click has run) or dismissed it.
  void Popup(int x, int y);
  int PopupX() const { return popupX_; }
  int PopupY() const { return popupY_; }
  ~TPopupMenu() override;
  // Raised before the menu shows.
  TNotifyEvent OnPopup;

 private:
  friend class TControl;
  std::vector<TControl*> users_;  // the controls that show it
  int popupX_ = 0;
  int popupY_ = 0;
};

}  // namespace ui
