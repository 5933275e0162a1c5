#include "ui/ImgList.h"

#include <algorithm>

#include "ui/Exception.h"

namespace ui {

TImage Grayed(const TImage& image) {
  TImage result = image;
  for (std::uint32_t& pixel : result.Pixels) {
    const std::uint32_t alpha = pixel >> 24;
    const std::uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF,
                        blue = pixel & 0xFF;
    // Lighter than the luminance, so that a dark outline does not stay black.
    const std::uint32_t grey = 96 + (red * 30 + green * 59 + blue * 11) / 100 * 5 / 8;
    // Halves the alpha. The grey runs from 96 to 96 + 255 * 5 / 8 = 255, so it fits its byte:
    // opaque black 0xFF000000 becomes 0x7F606060.
    pixel = ((alpha / 2) << 24) | (grey << 16) | (grey << 8) | grey;
  }
  return result;
}

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

TImageList::~TImageList() {
  // Walks a copy, because a client may call RemoveClient from its callback and that would
  // invalidate the iterators of clients_.
  const auto clients = clients_;
  for (ImageListClient* client : clients) client->ImagesDestroyed();
}

int TImageList::Add(TImage image) {
  if (image.Width != width_ || image.Height != height_ ||
      image.Pixels.size() != static_cast<std::size_t>(width_ * height_)) {
    throw Exception("An image of another size than the image list's");
  }
  images_.push_back(std::move(image));
  Changed();
  return Count() - 1;
}

int TImageList::AddPixelArt(const std::vector<std::string_view>& rows,
                            const std::vector<std::pair<char, std::uint32_t>>& palette) {
  TImage image{width_, height_, {}};
  // All pixels start transparent, so '.' needs no write.
  image.Pixels.assign(static_cast<std::size_t>(width_ * height_), 0);
  if (rows.size() != static_cast<std::size_t>(height_))
    throw Exception("Pixel art of a wrong height");
  for (int y = 0; y < height_; ++y) {
    const std::string_view row = rows[static_cast<std::size_t>(y)];
    if (row.size() != static_cast<std::size_t>(width_))
      throw Exception("Pixel art of a wrong width");
    for (int x = 0; x < width_; ++x) {
      const char code = row[static_cast<std::size_t>(x)];
      if (code == '.') continue;
      const auto found = std::find_if(palette.begin(), palette.end(),
                                      [code](const auto& entry) { return entry.first == code; });
      if (found == palette.end())
        throw Exception(std::string("Pixel art colour not in the palette: ") + code);
      image.Pixels[static_cast<std::size_t>(y * width_ + x)] = found->second;
    }
  }
  return Add(std::move(image));
}

TImage TImageList::Render(int index, int size) const { return Scaled(Image(index), size); }

TImage Scaled(const TImage& source, int size) {
  if (size == source.Width && size == source.Height) return source;
  TImage result{size, size, {}};
  result.Pixels.resize(static_cast<std::size_t>(size * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      result.Pixels[static_cast<std::size_t>(y * size + x)] =
          source.At(x * source.Width / size, y * source.Height / size);
    }
  }
  return result;
}

void TImageList::AddClient(ImageListClient* client) {
  // A client registered twice is still called once.
  if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) {
    clients_.push_back(client);
  }
}

void TImageList::RemoveClient(ImageListClient* client) { std::erase(clients_, client); }

void TImageList::Changed() {
  const auto clients = clients_;
  for (ImageListClient* client : clients) client->ImagesChanged();
}

}  // namespace ui
