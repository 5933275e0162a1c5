#pragma once
// The window side of every Win32 peer: the HWND bound to its control, the
// routing of the parent's notifications back to the child's object, and the
// mirroring of the portable state (scaled from 96 DPI to the monitor's).
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "ui/Backend.h"
#include "ui/Controls.h"
#include "ui/Guards.h"
#include "ui/win32/Gdi.h"

namespace ui::win32 {

// The DPI of the monitor the window is on, the screen's for none (96 when
// the system cannot say).
int DpiOf(HWND window);
// One font per look and DPI, kept for the life of the backend.
HFONT FontFor(const TFont& font, int dpi);
// '\n' as the controls want line breaks: "\r\n".
std::wstring WindowText(const std::string& text);
COLORREF ColorOf(TColor color);
// The window's text, in UTF-8.
std::string TextOfWindow(HWND window);
// Changes the style bits under `mask` and redraws the frame if they changed.
void SetStyleBits(HWND window, DWORD mask, DWORD bits);
// Fills the client area with the face colour of dialogs.
void FillFace(HWND window, HDC dc);

class NativeWindow {
 public:
  explicit NativeWindow(TControl& control) : control_(control) {}
  virtual ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  HWND Handle() const { return handle_; }
  TControl& Control() const { return control_; }
  static NativeWindow* FromHandle(HWND window);

  // Notifications that the parent's window received from this control.
  virtual void OnCommand(WORD /*code*/) {}
  virtual LRESULT OnNotify(NMHDR& /*header*/) { return 0; }
  // Colours of a static, button or edit; null for the system's.
  virtual HBRUSH OnControlColor(HDC dc);
  // Draws the face of a window of our own classes at its WM_PAINT, between
  // BeginPaint and EndPaint; `dirty` is the part to draw.
  virtual void OnPaint(HDC /*dc*/, const RECT& /*dirty*/) {}
  // The control's own messages; true when handled, with the result set.
  virtual bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

  // Pixels at the window's DPI for 96-DPI pixels, and back.
  int Scale(int value) const;
  int Unscale(int value) const;
  int Dpi() const;

  virtual void SyncBounds();
  // The window's rectangle in the parent's client area at `dpi`: the
  // control's bounds, raised by the parent's scroll offset.
  RECT Placement(int dpi) const;
  void SyncVisible();
  // Destroys the window with all the windows inside it in one go, before
  // the peers of its children go: theirs are gone then.
  void DestroyForDisposal();
  void SyncEnabled();
  void SyncText();
  void SyncFont();
  void SyncHint();

  static LRESULT CALLBACK OwnClassProc(HWND window, UINT message, WPARAM wparam,
                                       LPARAM lparam) noexcept;

 protected:
  // A child window of the parent's window, standing for the control; with
  // the control's text unless the peer gives the window its text itself.
  void CreateChild(const wchar_t* className, DWORD style, DWORD exStyle, bool withText = true);
  // A top-level window of one of our own classes.
  void CreateTopLevel(const wchar_t* className, DWORD style, DWORD exStyle, HWND owner);
  // Sets the text, font, tool tip after creation.
  void InitialSync();
  // Messages every window of ours handles the same way: the children's
  // notifications, the cursor, focus and mouse-up reports.
  bool Route(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
  // The procedure of the window's class, under ours.
  LRESULT CallOriginal(UINT message, WPARAM wparam, LPARAM lparam);

  HWND handle_ = nullptr;
  TControl& control_;
  // Set while the peer itself changes the window, so its echo is ignored.
  bool syncing_ = false;

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wparam,
                                       LPARAM lparam) noexcept;
  void Bind();
  void Unbind(HWND window);
  void DestroyNow();
  void Paint();
  void SendFont(bool redraw);
  void RemoveTool();
  // The mouse's messages to the tool tip, which shows the hint from them.
  void RelayToTooltip(UINT message, WPARAM wparam, LPARAM lparam) const;
  // The window is being destroyed, maybe with its parent before this peer
  // goes: it lets go of everything that names it.
  void WindowGone();
  // The procedure of a standard class's window, replaced by ours: the
  // system's own subclassing keeps its chain in a window property, which
  // under Wine is a request to the window server at every message.
  WNDPROC originalProc_ = nullptr;
  // A child window of one of our own classes.
  bool ownClass_ = false;
  // The tool tip that has this window as a tool, and the window the tool
  // was added for: kept, as the window's parent may be gone when it goes.
  HWND tooltip_ = nullptr;
  HWND toolOwner_ = nullptr;
};

template <class Interface>
class WindowPeer : public Interface, public NativeWindow {
 public:
  explicit WindowPeer(TControl& control) : NativeWindow(control) {}
  void BoundsChanged() override { SyncBounds(); }
  void VisibleChanged() override { SyncVisible(); }
  void EnabledChanged() override { SyncEnabled(); }
  void TextChanged() override { SyncText(); }
  void FontChanged() override { SyncFont(); }
  void HintChanged() override { SyncHint(); }
  void Disposing() override { DestroyForDisposal(); }
  // The cursor is read at every WM_SETCURSOR.
  void CursorChanged() override {}
  void SetFocus() override { ::SetFocus(handle_); }
  bool Focused() const override { return handle_ && ::GetFocus() == handle_; }
  void* NativeHandle() const override { return handle_; }
};

// Class names of our own windows.
inline constexpr const wchar_t* kFormClass = L"LumbrelForm";
inline constexpr const wchar_t* kPanelClass = L"LumbrelPanel";
inline constexpr const wchar_t* kBevelClass = L"LumbrelBevel";
void RegisterWindowClasses();

// The tool tip window of the form that holds `window`, created on first use.
HWND TooltipFor(HWND window, bool create);

// Repaints what the containers destroyed since the last call left bare on
// their parents. Called when a batch of messages is done: the frame that
// replaces a destroyed one covers the place by then, so the place is drawn
// once, with the new frame, not bare and then again. True when there was
// something to repaint.
bool ExposeDisposedAreas();

}  // namespace ui::win32
