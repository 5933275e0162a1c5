#pragma once
// What a backend provides: one peer class per control kind and the services
// of the message loop. The portable object is the truth; a peer mirrors it
// and reads the object's state when told that something changed. Nothing
// here names a platform type.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Types.h"

namespace ui {

class TBevel;
class TButton;
class TCheckBox;
class TComboBox;
class TControl;
class TEdit;
class TFont;
class TForm;
class TFrame;
class TGroupBox;
class TLabel;
class TListBox;
class TListItem;
class TListView;
class TMemo;
class TMenu;
class TOpenDialog;
class TPageControl;
class TPanel;
class TRadioButton;
class TSpeedButton;
class TSplitter;
class TTimer;
class TTreeNode;
class TTreeView;
class TWinControl;
struct FolderDialogRequest;

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void BoundsChanged() = 0;
  virtual void VisibleChanged() = 0;
  virtual void EnabledChanged() = 0;
  virtual void TextChanged() = 0;
  virtual void FontChanged() = 0;
  virtual void HintChanged() = 0;
  virtual void CursorChanged() = 0;
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
  // The system's window, for code outside the program that builds inside
  // it (plug-in libraries); null where there is none.
  virtual void* NativeHandle() const { return nullptr; }
  // The control is being destroyed with all its children: it may leave the
  // screen at once, so the children do not go one by one.
  virtual void Disposing() {}
};

class FormPeer : public ControlPeer {
 public:
  // Border style or border icons changed.
  virtual void BorderChanged() = 0;
  // Outer size minus client size, per edge, at 96 DPI.
  virtual TRect FrameInsets() const = 0;
  // Places a form that is about to show for the first time.
  virtual void PlaceOnFirstShow() = 0;
  // The DPI of the monitor the window is on.
  virtual int PixelsPerInch() const = 0;
  // The window's outer rectangle in screen pixels as the window system has
  // it, and a new one, given to the window as it stands; the form then
  // learns its bounds in 96-DPI pixels.
  virtual TRect ScreenBounds() const = 0;
  virtual void SetScreenBounds(const TRect& bounds) = 0;
};

// Check boxes and radio buttons.
class CheckPeer : public ControlPeer {
 public:
  virtual void CheckedChanged() = 0;
};

class EditPeer : public ControlPeer {
 public:
  virtual void PasswordCharChanged() = 0;
  virtual void ReadOnlyChanged() = 0;
};

class LabelPeer : public ControlPeer {
 public:
  virtual void AlignmentChanged() = 0;
  virtual void EllipsisChanged() = 0;
};

class ButtonPeer : public ControlPeer {
 public:
  virtual void DefaultChanged() = 0;
  // A bit button's picture (TBitBtn::Glyph).
  virtual void GlyphChanged() = 0;
};

// Panels, bevels and frames: a look that changes (bevel, shape).
class ContainerPeer : public ControlPeer {
 public:
  virtual void AppearanceChanged() = 0;
};

class FramePeer : public ContainerPeer {
 public:
  // The scroll bar's visibility, range or position changed; the children's
  // windows still sit where `previousPosition` put them.
  virtual void ScrollChanged(int previousPosition) = 0;
};

class TimerPeer {
 public:
  virtual ~TimerPeer() = default;
  // Enabled, Interval or OnTimer changed: restart the countdown.
  virtual void Changed() = 0;
};

// List boxes and combo boxes.
class ItemsPeer : public ControlPeer {
 public:
  virtual void ItemsChanged() = 0;
  virtual void ItemIndexChanged() = 0;
};

class MemoPeer : public EditPeer {};

class ListViewPeer : public ControlPeer {
 public:
  virtual void ColumnsChanged() = 0;
  virtual void StyleChanged() = 0;
  virtual void ItemInserted(int index) = 0;
  virtual void ItemDeleted(int index) = 0;
  // Caption, sub-items, check mark or selection of one row.
  virtual void ItemChanged(int index) = 0;
  // TListItems::Updating changed.
  virtual void UpdatingChanged() = 0;
  // An owner-data view's row count was set: every row may be new.
  virtual void RowCountChanged() = 0;
};

class TreeViewPeer : public ControlPeer {
 public:
  // The node and its branch now sit at their place in the tree.
  virtual void NodeInserted(TTreeNode& node) = 0;
  // The node and its branch are about to leave the tree (deleted or moved).
  virtual void NodeRemoving(TTreeNode& node) = 0;
  // Every node is about to leave the tree at once.
  virtual void AllNodesRemoving() = 0;
  virtual void NodeTextChanged(TTreeNode& node) = 0;
  virtual void NodeExpandedChanged(TTreeNode& node) = 0;
  virtual void SelectionChanged() = 0;
  virtual void OptionsChanged() = 0;
  virtual void UpdatingChanged(bool updating) = 0;
  virtual void EditNode(TTreeNode& node) = 0;
  // Closes the open edit box; the caption stays as it was.
  virtual void CancelEdit() = 0;
};

class ListBoxPeer : public ItemsPeer {
 public:
  virtual void BorderStyleChanged() = 0;
};

class PageControlPeer : public ControlPeer {
 public:
  // Sheets were added, removed or renamed.
  virtual void TabsChanged() = 0;
  virtual void ActivePageChanged() = 0;
};

class MenuPeer {
 public:
  virtual ~MenuPeer() = default;
  // Any item changed: show the menu's items as they are now.
  virtual void ItemsChanged() = 0;
  // A main menu was put on a form or taken off it.
  virtual void FormChanged() = 0;
  // A popup menu: show it at the screen point and return once it closed,
  // after the chosen item's NativeClick.
  virtual void Popup(int x, int y) = 0;
};

// The type of a message box and its answer, with the values of the Win32 API.
namespace mb {
inline constexpr unsigned kOk = 0x00;
inline constexpr unsigned kOkCancel = 0x01;
inline constexpr unsigned kYesNo = 0x04;
inline constexpr unsigned kIconStop = 0x10;
inline constexpr unsigned kIconQuestion = 0x20;
inline constexpr unsigned kIconWarning = 0x30;
inline constexpr unsigned kIconInformation = 0x40;
}  // namespace mb
inline constexpr int idOk = 1;
inline constexpr int idCancel = 2;
inline constexpr int idYes = 6;
inline constexpr int idNo = 7;

// Every control kind: the name in its backend's Create…Peer, the control
// and the peer. Each backend declares the whole list with
// UI_CREATE_PEER_OVERRIDE and defines each factory beside that kind's peer,
// so a new kind is one line here; a backend that misses one does not link.
// Page: tab sheets, notebooks and notebook pages, a plain face that holds
// controls.
#define UI_CONTROL_KINDS(KIND)                     \
  KIND(Form, TForm, FormPeer)                      \
  KIND(Frame, TFrame, FramePeer)                   \
  KIND(Panel, TPanel, ContainerPeer)               \
  KIND(GroupBox, TGroupBox, ControlPeer)           \
  KIND(Bevel, TBevel, ContainerPeer)               \
  KIND(Label, TLabel, LabelPeer)                   \
  KIND(Edit, TEdit, EditPeer)                      \
  KIND(CheckBox, TCheckBox, CheckPeer)             \
  KIND(RadioButton, TRadioButton, CheckPeer)       \
  KIND(Button, TButton, ButtonPeer)                \
  KIND(Timer, TTimer, TimerPeer)                   \
  KIND(ListBox, TListBox, ListBoxPeer)             \
  KIND(ComboBox, TComboBox, ItemsPeer)             \
  KIND(Memo, TMemo, MemoPeer)                      \
  KIND(ListView, TListView, ListViewPeer)          \
  KIND(TreeView, TTreeView, TreeViewPeer)          \
  KIND(PageControl, TPageControl, PageControlPeer) \
  KIND(Page, TWinControl, ContainerPeer)           \
  KIND(Splitter, TSplitter, ContainerPeer)         \
  KIND(SpeedButton, TSpeedButton, ContainerPeer)   \
  KIND(Menu, TMenu, MenuPeer)

#define UI_CREATE_PEER_OVERRIDE(Kind, Control, Interface) \
  std::unique_ptr<Interface> Create##Kind##Peer(Control& control) override;

class Backend {
 public:
  virtual ~Backend() = default;

#define UI_PURE_CREATE_PEER(Kind, Control, Interface) \
  virtual std::unique_ptr<Interface> Create##Kind##Peer(Control& control) = 0;
  UI_CONTROL_KINDS(UI_PURE_CREATE_PEER)
#undef UI_PURE_CREATE_PEER

  // Modal dialogs: true when confirmed (the open dialog's FileName, the
  // request's folder then hold the choice).
  virtual bool ExecuteOpenDialog(TOpenDialog& dialog) = 0;
  virtual bool ExecuteFolderDialog(FolderDialogRequest& request) = 0;

  // Runs the message loop until the application terminates or, with a
  // form, until that form's modal state ends (TForm::ModalEnded).
  virtual void RunLoop(TForm* modal) = 0;
  virtual void ProcessMessages() = 0;
  // Terminate was called: wake a loop that waits for messages.
  virtual void WakeUp() = 0;
  virtual int ShowMessageBox(const std::string& text, const std::string& caption,
                             unsigned flags) = 0;
  virtual TSize ScreenSize() = 0;
  // The work area (the screen less the taskbar) of every monitor, the
  // primary first, in screen pixels.
  virtual std::vector<TRect> MonitorWorkAreas() = 0;
  // The size of a text in a font, at 96 DPI; lines are split at '\n'.
  virtual TSize MeasureText(const TFont& font, std::string_view text) = 0;
  // The width of a vertical scroll bar, at 96 DPI.
  virtual int ScrollBarWidth() = 0;
  virtual void HintHidePauseChanged() = 0;
};

// The backend chosen at start-up; throws when there is none.
Backend& CurrentBackend();

}  // namespace ui
