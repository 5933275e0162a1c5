#pragma once
// The Win32 peers of pages, splitters, speed buttons, menus and the file and
// folder dialogs, and the drawing of the image lists' pictures.
#include <windows.h>

#include <memory>

#include "ui/CommandPeers.h"
#include "ui/ImgList.h"

namespace ui {
class TMenuItem;
class TOpenDialog;
class TPageControl;
class TSpeedButton;
class TSplitter;
class TWinControl;
struct FolderDialogRequest;
}  // namespace ui

namespace ui::win32 {

// A 32-bit top-down DIB section with premultiplied alpha; the caller deletes it.
HBITMAP ImageBitmap(const TImage& image);
// Draws the picture with its transparency at (x, y), in device pixels.
void DrawImage(HDC dc, const TImage& image, int x, int y);

std::unique_ptr<PageControlPeer> MakePageControlPeer(TPageControl& pageControl);
std::unique_ptr<ContainerPeer> MakePagePeer(TWinControl& page);
std::unique_ptr<ContainerPeer> MakeSplitterPeer(TSplitter& splitter);
std::unique_ptr<ContainerPeer> MakeSpeedButtonPeer(TSpeedButton& button);
std::unique_ptr<MenuPeer> MakeMenuPeer(TMenu& menu);
bool RunOpenDialog(TOpenDialog& dialog);
bool RunFolderDialog(FolderDialogRequest& request);

// The command id of a menu item in the menu bar or popup menu on show, 0
// when it is not shown (for the tests that send WM_COMMAND).
UINT MenuItemCommand(const TMenuItem& item);

// Class of the folder dialog's window, and its controls' ids.
inline constexpr const wchar_t* kFolderDialogClass = L"LumbrelFolderDialog";
inline constexpr int kFolderNameId = 100;
inline constexpr int kFolderDrivesId = 101;
inline constexpr int kFolderListId = 102;

}  // namespace ui::win32
