#pragma once
// The speed button: a small button with a picture and an optional caption,
// flat until the mouse is over it, never taking the focus; bound to an
// action, it shows the action's caption, hint, picture and enabled state and
// executes it.
#include <memory>

#include "ui/ActnList.h"
#include "ui/Controls.h"
#include "ui/ImgList.h"

namespace ui {

class TSpeedButton : public TControl, private ActionClient, private ImageListClient {
 public:
  explicit TSpeedButton(TComponent* owner);
  ~TSpeedButton() override;

  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  // The glyph: a picture of an image list.
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  TAction* Action() const { return action_; }
  // Takes the action's caption, hint, enabled state and picture (from its
  // list's Images).
  void SetAction(TAction* action);

  // OnClick if set, else the action's Execute.
  void Click() override;

 protected:
  std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) override;

 private:
  void ActionChanged() override;
  void ActionDestroyed() override;
  void ImagesChanged() override;
  void ImagesDestroyed() override;
  void AppearanceChanged();

  bool flat_ = false;
  TImageList* images_ = nullptr;
  int imageIndex_ = -1;
  TAction* action_ = nullptr;
};

}  // namespace ui
