#pragma once
// The image lists' pictures as the windows draw them.
#include <windows.h>

#include "ui/ImgList.h"

namespace ui::win32 {

// A 32-bit top-down DIB section with premultiplied alpha, for a Bitmap to own.
HBITMAP ImageBitmap(const TImage& image);
// Draws the picture with its transparency at (x, y), in device pixels.
void DrawImage(HDC dc, const TImage& image, int x, int y);

}  // namespace ui::win32
