#pragma once
// Image lists: small pictures for actions, menus and speed buttons. The
// pictures are designed on a 16 x 16 grid at 96 DPI and rendered at the size
// a backend asks for, so that they stay crisp at 96 DPI and grow with the DPI.
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/Component.h"

namespace ui {

// Pixels as 0xAARRGGBB, not premultiplied, rows top to bottom.
struct TImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
  std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
};

// The look of a disabled glyph: grey and half transparent.
TImage Grayed(const TImage& image);
// The picture at `size` x `size` pixels (nearest neighbour).
TImage Scaled(const TImage& image, int size);

class TImageList;

// Told when an image list the client shows pictures from changes or goes away.
class ImageListClient {
 public:
  virtual void ImagesChanged() = 0;
  virtual void ImagesDestroyed() = 0;

 protected:
  ~ImageListClient() = default;
};

class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* owner);
  ~TImageList() override;

  // The design size at 96 DPI.
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(images_.size()); }

  // Adds a picture of Width x Height pixels; returns its index.
  int Add(TImage image);
  // Adds a picture drawn as text: one string per row, one character per
  // pixel; `palette` maps a character to its colour, '.' is transparent.
  int AddPixelArt(const std::vector<std::string_view>& rows,
                  const std::vector<std::pair<char, std::uint32_t>>& palette);
  const TImage& Image(int index) const { return images_.at(static_cast<std::size_t>(index)); }
  // The picture scaled to `size` x `size` pixels (nearest neighbour).
  TImage Render(int index, int size) const;

  void AddClient(ImageListClient* client);
  void RemoveClient(ImageListClient* client);

 private:
  void Changed();
  int width_ = 16;
  int height_ = 16;
  std::vector<TImage> images_;
  std::vector<ImageListClient*> clients_;
};

}  // namespace ui
