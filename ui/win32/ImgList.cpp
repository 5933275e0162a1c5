#include "ui/win32/ImgList.h"

#include "ui/win32/Gdi.h"

namespace ui::win32 {

HBITMAP ImageBitmap(const TImage& image) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.Width;
  info.bmiHeader.biHeight = -image.Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    const std::uint32_t pixel = image.Pixels[i];
    const std::uint32_t alpha = pixel >> 24;
    const auto premultiply = [alpha](std::uint32_t channel) { return channel * alpha / 255; };
    pixels[i] = (alpha << 24) | (premultiply((pixel >> 16) & 0xFF) << 16) |
                (premultiply((pixel >> 8) & 0xFF) << 8) | premultiply(pixel & 0xFF);
  }
  return bitmap;
}

void DrawImage(HDC dc, const TImage& image, int x, int y) {
  const Bitmap bitmap(ImageBitmap(image));
  if (!bitmap) return;
  const MemoryDc source(CreateCompatibleDC(dc));
  HGDIOBJ old = SelectObject(source.get(), bitmap.get());
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, x, y, image.Width, image.Height, source.get(), 0, 0, image.Width, image.Height,
                blend);
  SelectObject(source.get(), old);
}

}  // namespace ui::win32
