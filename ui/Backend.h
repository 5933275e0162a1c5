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
class TControl;
class TEdit;
class TFont;
class TForm;
class TFrame;
class TGroupBox;
class TLabel;
class TPanel;
class TRadioButton;
class TTimer;
// The list and tree kinds (ListBox.h, ComboBox.h, Memo.h, ListView.h, TreeView.h; ListPeers.h).
class TComboBox;
class TListBox;
class TListView;
class TMemo;
class TTreeView;
class ItemsPeer;
class ListViewPeer;
class MemoPeer;
class TreeViewPeer;
// Command, page and dialog kinds (CommandPeers.h, Dialogs.h).
class MenuPeer;
class PageControlPeer;
class TMenu;
class TOpenDialog;
class TPageControl;
class TSpeedButton;
class TSplitter;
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

class Backend {
 public:
  virtual ~Backend() = default;

  virtual std::unique_ptr<FormPeer> CreateFormPeer(TForm& form) = 0;
  virtual std::unique_ptr<FramePeer> CreateFramePeer(TFrame& frame) = 0;
  virtual std::unique_ptr<ContainerPeer> CreatePanelPeer(TPanel& panel) = 0;
  virtual std::unique_ptr<ControlPeer> CreateGroupBoxPeer(TGroupBox& groupBox) = 0;
  virtual std::unique_ptr<ContainerPeer> CreateBevelPeer(TBevel& bevel) = 0;
  virtual std::unique_ptr<LabelPeer> CreateLabelPeer(TLabel& label) = 0;
  virtual std::unique_ptr<EditPeer> CreateEditPeer(TEdit& edit) = 0;
  virtual std::unique_ptr<CheckPeer> CreateCheckBoxPeer(TCheckBox& checkBox) = 0;
  virtual std::unique_ptr<CheckPeer> CreateRadioButtonPeer(TRadioButton& radioButton) = 0;
  virtual std::unique_ptr<ButtonPeer> CreateButtonPeer(TButton& button) = 0;
  virtual std::unique_ptr<TimerPeer> CreateTimerPeer(TTimer& timer) = 0;
  virtual std::unique_ptr<ItemsPeer> CreateListBoxPeer(TListBox& listBox) = 0;
  virtual std::unique_ptr<ItemsPeer> CreateComboBoxPeer(TComboBox& comboBox) = 0;
  virtual std::unique_ptr<MemoPeer> CreateMemoPeer(TMemo& memo) = 0;
  virtual std::unique_ptr<ListViewPeer> CreateListViewPeer(TListView& listView) = 0;
  virtual std::unique_ptr<TreeViewPeer> CreateTreeViewPeer(TTreeView& treeView) = 0;
  // Command, page and dialog kinds.
  virtual std::unique_ptr<PageControlPeer> CreatePageControlPeer(TPageControl& pageControl) = 0;
  // Tab sheets, notebooks and notebook pages: a plain face that holds controls.
  virtual std::unique_ptr<ContainerPeer> CreatePagePeer(TWinControl& page) = 0;
  virtual std::unique_ptr<ContainerPeer> CreateSplitterPeer(TSplitter& splitter) = 0;
  virtual std::unique_ptr<ContainerPeer> CreateSpeedButtonPeer(TSpeedButton& button) = 0;
  virtual std::unique_ptr<MenuPeer> CreateMenuPeer(TMenu& menu) = 0;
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
