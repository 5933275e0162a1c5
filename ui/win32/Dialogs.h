#pragma once
// The folder dialog's window, as the tests reach it.

namespace ui::win32 {

// Class of the folder dialog's window, and its controls' ids.
inline constexpr const wchar_t* kFolderDialogClass = L"LumbrelFolderDialog";
inline constexpr int kFolderNameId = 100;
inline constexpr int kFolderDrivesId = 101;
inline constexpr int kFolderListId = 102;

}  // namespace ui::win32
