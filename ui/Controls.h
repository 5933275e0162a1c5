#pragma once
// Controls and containers: geometry, state shared by every kind, and the
// layout of aligned and anchored children, computed here so that both
// backends put a control at the same pixel.
#include <memory>
#include <string>
#include <vector>

#include "ui/Component.h"

namespace ui {

class Backend;
class ControlPeer;
class TControl;
class TPopupMenu;
class TForm;
class TWinControl;

class TFont {
 public:
  TFont() = default;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  int Size() const { return size_; }  // points
  void SetSize(int points);
  bool Bold() const { return bold_; }
  void SetBold(bool bold);
  bool Underline() const { return underline_; }
  void SetUnderline(bool underline);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  // Copies every attribute: none follows the parent's font any more.
  void Assign(const TFont& other);
  bool SameAs(const TFont& other) const;

 private:
  friend class TControl;
  // The attributes that code set; the others follow the parent's font, so a
  // label made bold still takes the face and size of the frame it sits on.
  enum Attribute : unsigned { kName = 1, kSize = 2, kBold = 4, kUnderline = 8, kColor = 16 };
  static constexpr unsigned kAllAttributes = kName | kSize | kBold | kUnderline | kColor;
  void Changed();
  // Takes the parent's attributes that code did not set; true when one changed.
  bool Inherit(const TFont& parent);

  TControl* control_ = nullptr;
  unsigned own_ = 0;
  // The system's dialog font: Tahoma 8 on every Windows since 2000.
  std::string name_ = "MS Shell Dlg 2";
  int size_ = 8;
  bool bold_ = false;
  bool underline_ = false;
  TColor color_ = clDefault;
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  // Appends the control to the parent's children; null removes it.
  void SetParent(TWinControl* parent);
  // The form this control sits on, itself for a form; null when unparented.
  TForm* ParentForm() const;
  // The native window of the control's form, for a system dialog or shell
  // call that must be owned by it; null without a window.
  void* ParentFormHandle() const;

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  TRect BoundsRect() const { return bounds_; }
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  void SetBounds(int left, int top, int width, int height);
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int width);
  void SetClientHeight(int height);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible with every parent up to the form.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Caption and Text are one property under two names, as in the classic library.
  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetText(caption); }
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool ShowHint() const { return showHint_; }
  // Sets the control's own: it no longer follows the parent's.
  void SetShowHint(bool show);
  // While on (as made), ShowHint follows the parent's, so a frame that shows
  // hints shows those of all its controls.
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool parentShowHint);

  // An attribute set on the font stays; the others follow the parent's font.
  // ParentFont is on while no attribute was set; turning it on drops them all.
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return font_.own_ == 0; }
  void SetParentFont(bool parentFont);

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);

  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
  bool CanFocus() const;
  bool Focused() const;
  void SetFocus();

  // Shown for the right button, Shift+F10 and the menu key instead of the
  // window's own context menu; its shortcuts act while the control's form
  // is active.
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* menu);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnResize;

  // Raises OnClick (buttons first pass their ModalResult to the form).
  virtual void Click();

  // Entry points of the backends: what the user did in the real (or
  // simulated) window. Each catches what a handler throws and hands it to
  // Application->HandleException.
  void NativeClick();
  void NativeDblClick();
  void NativeMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // The user asked for the context menu at a point of the screen, in screen
  // pixels: the popup menu shows there. False when the control has none.
  bool NativeContextMenu(int x, int y);
  // Also scrolls every frame around the control to show it whole.
  void NativeFocused();
  // The mouse wheel turned while the control had the focus (120 a notch,
  // positive away from the user): the nearest frame around it that shows a
  // scroll bar scrolls. False when there is none.
  bool NativeMouseWheel(int delta);
  // The backend moved or sized the window itself (the user dragged a form).
  void NativeBoundsChanged(const TRect& bounds);

  // True for keys the control consumes itself: the form then uses them
  // neither for a shortcut nor for Tab, Enter or Esc.
  virtual bool WantsKey(TKey key, TShiftState shift) const;

  // Also while a parent is: a parent takes apart children it does not own.
  bool BeingDestroyed() const override;

  ControlPeer* Peer() const { return peer_.get(); }
  bool HandleAllocated() const { return peer_ != nullptr; }

 protected:
  virtual std::unique_ptr<ControlPeer> CreatePeer(Backend& backend) = 0;
  // Creates the native side once the parent has one (forms: at once).
  void CreateHandle();
  virtual void CreateChildHandles() {}
  void DestroyHandle();
  template <class P>
  P* PeerAs() const {
    return static_cast<P*>(peer_.get());
  }

  // Space the window frame takes from the outer size (forms: the title bar).
  virtual TRect NonClientInsets() const { return {}; }
  // Hooks after a change of the named state.
  virtual void TextChanged() {}
  virtual void HintChanged() {}
  virtual void FontChanged();
  virtual void SizeChanged();
  virtual void VisibleChanged();
  // A user's click: check boxes toggle, radio buttons check, others Click.
  virtual void ClickedByUser();
  // Auto-sized kinds recompute their size here.
  virtual void AdjustSize() {}
  void AutoSizeTo(const TRect& bounds);
  void InitHidden() { visible_ = false; }
  // Changes the text as the user did in the window: the peer already shows it.
  void SetTextFromNative(const std::string& text);

  // Frees the control the way its parent's destructor does.
  void RemoveFromParent();

 private:
  friend class TFont;
  friend class TWinControl;
  friend class TPopupMenu;
  enum class Origin { Program, Layout, Native };
  void ApplyBounds(TRect bounds, Origin origin);
  void ApplyParentFont();
  void ApplyShowHint(bool show);
  void UpdateAnchorMargins();
  void RequestParentRealign();
  void SyncPeerBounds();

  std::unique_ptr<ControlPeer> peer_;
  TPopupMenu* popupMenu_ = nullptr;
  TWinControl* parent_ = nullptr;
  TRect bounds_{};
  TAlign align_ = alNone;
  TAnchors anchors_ = akLeft | akTop;
  // Distances to the parent's right and bottom edge that right or bottom
  // anchors keep when the parent is resized.
  int rightMargin_ = 0;
  int bottomMargin_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  std::string text_;
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TFont font_;
  TCursor cursor_ = crDefault;
  bool tabStop_ = false;
  // The window still has the bounds from before the parent's DisableAlign.
  bool boundsPending_ = false;
};

// A control that holds other controls.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner) : TControl(owner) {}
  // Destroys the children, last first.
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(index); }

  // The part of the client area that aligned children share (a panel's
  // bevel and a group box's caption take the rest).
  virtual TRect AlignRect() const;
  // Lays out the aligned and anchored children: top, bottom, left, right
  // and client, each kind in child order.
  void Realign();
  // Batches layout while many children change: the children's windows are
  // moved once, when EnableAlign realigns.
  void DisableAlign() { ++alignLock_; }
  void EnableAlign();
  // How far the children are scrolled up: a child's window sits this much
  // above its Top, which stays where the layout put it.
  virtual int ScrollOffset() const { return 0; }

 protected:
  void CreateChildHandles() override;
  void SizeChanged() override;
  void FontChanged() override;
  void DestroyControls();
  // A child moved, was resized, shown or hidden, joined or left.
  virtual void ControlsChanged() {}

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void AlignChildren();

  std::vector<TControl*> controls_;
  int alignLock_ = 0;
  bool aligning_ = false;
};

// A new control of a form or frame laid out in code: named, in its parent, at
// its place.
template <class T>
T* Place(TComponent* owner, TWinControl* parent, const std::string& name, int left, int top,
         int width, int height) {
  auto* control = new T(owner);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// The first row below a control.
inline int Bottom(const TControl& control) { return control.Top() + control.Height(); }

}  // namespace ui
