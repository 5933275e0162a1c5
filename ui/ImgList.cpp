#include "ui/ImgList.h"

#include <algorithm>

#include "platform/Exception.h"

namespace ui {

TImage Grayed(const TImage& image) {
  TImage result = image;
  for (std::uint32_t& pixel : result.Pixels) {
    const std::uint32_t alpha = pixel >> 24;
    const std::uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
    // Lighter than the luminance, so that a dark outline does not stay black.
    const std::uint32_t grey = 96 + (red * 30 + green * 59 + blue * 11) / 100 * 5 / 8;
    pixel = ((alpha / 2) << 24) | (grey << 16) | (grey << 8) | grey;
  }
  return result;
}

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

TImageList::~TImageList() {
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
  image.Pixels.assign(static_cast<std::size_t>(width_ * height_), 0);
  if (rows.size() != static_cast<std::size_t>(height_)) throw Exception("Pixel art of a wrong height");
  for (int y = 0; y < height_; ++y) {
    const std::string_view row = rows[static_cast<std::size_t>(y)];
    if (row.size() != static_cast<std::size_t>(width_)) throw Exception("Pixel art of a wrong width");
    for (int x = 0; x < width_; ++x) {
      const char code = row[static_cast<std::size_t>(x)];
      if (code == '.') continue;
      const auto found = std::find_if(palette.begin(), palette.end(),
                                      [code](const auto& entry) { return entry.first == code; });
      if (found == palette.end()) throw Exception(std::string("Pixel art colour not in the palette: ") + code);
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
  if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) {
    clients_.push_back(client);
  }
}

void TImageList::RemoveClient(ImageListClient* client) { std::erase(clients_, client); }

void TImageList::Changed() {
  const auto clients = clients_;
  for (ImageListClient* client : clients) client->ImagesChanged();
}

namespace {

using Palette = std::vector<std::pair<char, std::uint32_t>>;

const Palette& Colours() {
  static const Palette palette = {
      {'K', 0xFF202020},  // outline
      {'W', 0xFFFFFFFF},  {'L', 0xFFC8C8C8}, {'G', 0xFF808080}, {'D', 0xFF505050},
      {'B', 0xFF1E5AC8},  // blue
      {'b', 0xFF78AAF0},  // light blue
      {'Y', 0xFFF0C020},  // yellow
      {'y', 0xFFB08010},  // dark yellow
      {'R', 0xFFD02828},  // red
      {'r', 0xFFF08080},  // light red
      {'N', 0xFF209A30},  // green
      {'n', 0xFF80D080},  // light green
      {'O', 0xFF7A4A1E},  // brown
      {'o', 0xFFC08850},  // light brown
      {'S', 0xFFF0C8A0},  // skin
  };
  return palette;
}

// One picture per ProgramImage, in its order.
const std::vector<std::vector<std::string_view>>& Pictures() {
  static const std::vector<std::vector<std::string_view>> pictures = {
      {// piOptions: a gear
       "................",
       ".......KK.......",
       "...KK.KLLK.KK...",
       "..KLLKLLLLKLLK..",
       "..KLLLLLLLLLLK..",
       "...KLLLGGLLLK...",
       ".KKLLLG..GLLLKK.",
       "KLLLLG....GLLLLK",
       "KLLLLG....GLLLLK",
       ".KKLLLG..GLLLKK.",
       "...KLLLGGLLLK...",
       "..KLLLLLLLLLLK..",
       "..KLLKLLLLKLLK..",
       "...KK.KLLK.KK...",
       ".......KK.......",
       "................"},
      {// piInterfaceOptions: a window with check boxes
       "................",
       "KKKKKKKKKKKKKKKK",
       "KBBBBBBBBBBLKLKK",
       "KKKKKKKKKKKKKKKK",
       "KWWWWWWWWWWWWWWK",
       "KWKKKKWWWWWWWWWK",
       "KWKWWNWGGGGGGGWK",
       "KWKNNKWWWWWWWWWK",
       "KWKKKKWWWWWWWWWK",
       "KWWWWWWWWWWWWWWK",
       "KWKKKKWWWWWWWWWK",
       "KWKWWKWGGGGGWWWK",
       "KWKKKKWWWWWWWWWK",
       "KWWWWWWWWWWWWWWK",
       "KKKKKKKKKKKKKKKK",
       "................"},
      {// piPassword: a key
       "................",
       "................",
       "................",
       "..KKKK..........",
       ".KYYYYK.........",
       "KYYKKYYK........",
       "KYK..KYKKKKKKKK.",
       "KYK..KYYYYYYYYYK",
       "KYYKKYYKKKKYKYK.",
       ".KYYYYK....KyKy.",
       "..KKKK......K.K.",
       "................",
       "................",
       "................",
       "................",
       "................"},
      {// piExit: a door and an arrow out of it
       ".KKKKKKKK.......",
       ".KOOOOOOK.......",
       ".KOooooOK.......",
       ".KOooooOK...N...",
       ".KOooooOK...NN..",
       ".KOooooOKNNNNNN.",
       ".KOooYoOKNNNNNNN",
       ".KOooooOKNNNNNN.",
       ".KOooooOK...NN..",
       ".KOooooOK...N...",
       ".KOooooOK.......",
       ".KOooooOK.......",
       ".KOOOOOOK.......",
       ".KKKKKKKK.......",
       "................",
       "................"},
      {// piAbout: an "i" in a blue disc
       ".....KKKKKK.....",
       "...KKBBBBBBKK...",
       "..KBBBBWWBBBBK..",
       ".KBBBBBWWBBBBBK.",
       ".KBBBBBBBBBBBBK.",
       "KBBBBBWWWBBBBBBK",
       "KBBBBBBWWBBBBBBK",
       "KBBBBBBWWBBBBBBK",
       "KBBBBBBWWBBBBBBK",
       "KBBBBBBWWBBBBBBK",
       ".KBBBBBWWBBBBBK.",
       ".KBBBBWWWWBBBBK.",
       "..KBBBBBBBBBBK..",
       "...KKBBBBBBKK...",
       ".....KKKKKK.....",
       "................"},
      {// piHelp: a question mark in a blue disc
       ".....KKKKKK.....",
       "...KKBBBBBBKK...",
       "..KBBBWWWWBBBK..",
       ".KBBBWWBBWWBBBK.",
       ".KBBBWWBBWWBBBK.",
       "KBBBBBBBBWWBBBBK",
       "KBBBBBBBWWBBBBBK",
       "KBBBBBBWWBBBBBBK",
       "KBBBBBBWWBBBBBBK",
       "KBBBBBBBBBBBBBBK",
       ".KBBBBBWWBBBBBK.",
       ".KBBBBBWWBBBBBK.",
       "..KBBBBBBBBBBK..",
       "...KKBBBBBBKK...",
       ".....KKKKKK.....",
       "................"},
      {// piRestart: a monitor with a turning arrow
       "................",
       "KKKKKKKKKKKKKKKK",
       "KLLLLLLLLLLLLLLK",
       "KLKKKKKKKKKKKKLK",
       "KLKbbbWWWWbbbKLK",
       "KLKbbWbbbbWWbKLK",
       "KLKbWbbbbWWWbKLK",
       "KLKbWbbbbbbbbKLK",
       "KLKbbWbbbbWbbKLK",
       "KLKbbbWWWWbbbKLK",
       "KLKKKKKKKKKKKKLK",
       "KLLLLLLLLLLLNLLK",
       "KKKKKKKKKKKKKKKK",
       ".....KLLLLK.....",
       "...KKKKKKKKKK...",
       "................"},
      {// piLogOnAgain: two people
       "................",
       "....KKK.........",
       "...KSSSK........",
       "...KSSSK..KKK...",
       "...KSSSK.KSSSK..",
       "....KKK..KSSSK..",
       "..KKBBBKKKSSSK..",
       ".KBBBBBBKNKKKN..",
       ".KBBBBBKNNNNNNN.",
       ".KBBBBBKNNNNNNNK",
       ".KBBBBBKNNNNNNNK",
       ".KBBBBBKNNNNNNNK",
       ".KKKKKKKNNNNNNNK",
       ".......KKKKKKKKK",
       "................",
       "................"},
      {// piQuickRestart: a lightning bolt
       "........KKKKK...",
       ".......KYYYYK...",
       "......KYYYYK....",
       ".....KYYYYK.....",
       "....KYYYYK......",
       "...KYYYYKKKKK...",
       "..KYYYYYYYYYK...",
       "..KKKKKYYYYK....",
       "......KYYYK.....",
       ".....KYYYK......",
       ".....KYYK.......",
       "....KYYK........",
       "....KYK.........",
       "...KYK..........",
       "...KK...........",
       "................"},
      {// piRegistryEditor: stacked blue blocks
       "................",
       ".KKKKKK.........",
       ".KbbbbK.........",
       ".KbBBBK.........",
       ".KbBBBK.........",
       ".KKKKKKKKKKK....",
       ".KbbbbKbbbbK....",
       ".KbBBBKbBBBK....",
       ".KbBBBKbBBBK....",
       ".KKKKKKKKKKKKKKK",
       ".KbbbbKbbbbKbbbK",
       ".KbBBBKbBBBKbBBK",
       ".KbBBBKbBBBKbBBK",
       ".KKKKKKKKKKKKKKK",
       "................",
       "................"},
      {// piControlPanel: a panel with sliders
       "................",
       "KKKKKKKKKKKKKKKK",
       "KLLLLLLLLLLLLLLK",
       "KLLGLLLLGLLLLGLK",
       "KLLGLLLKKKLLLGLK",
       "KLLGLLLKRKLLLGLK",
       "KLKKKLLKKKLLLGLK",
       "KLKNKLLLGLLLLGLK",
       "KLKKKLLLGLLKKKLK",
       "KLLGLLLLGLLKBKLK",
       "KLLGLLLLGLLKKKLK",
       "KLLGLLLLGLLLLGLK",
       "KLLLLLLLLLLLLLLK",
       "KKKKKKKKKKKKKKKK",
       "................",
       "................"},
      {// piOpenFolder: an open yellow folder
       "................",
       "................",
       ".KKKK...........",
       "KyYYYK..........",
       "KYYYYYKKKKKKK...",
       "KYYYYYYYYYYYYK..",
       "KYYKKKKKKKKKKKKK",
       "KYKYYYYYYYYYYYK.",
       "KYKYYYYYYYYYYYK.",
       "KKYYYYYYYYYYYK..",
       "KKYYYYYYYYYYYK..",
       "KYYYYYYYYYYYK...",
       "KKKKKKKKKKKKK...",
       "................",
       "................",
       "................"},
      {// piAdd: a green plus
       "................",
       "................",
       "......KKKK......",
       "......KnnK......",
       "......KnNK......",
       "......KnNK......",
       "..KKKKKnNKKKKK..",
       "..KnnnnNNNnnnK..",
       "..KnNNNNNNNNNK..",
       "..KKKKKnNKKKKK..",
       "......KnNK......",
       "......KnNK......",
       "......KnNK......",
       "......KKKK......",
       "................",
       "................"},
      {// piDelete: a red cross
       "................",
       "................",
       "..KKK......KKK..",
       "..KrrK....KrrK..",
       "..KrRRK..KrRRK..",
       "...KrRRKKrRRK...",
       "....KrRRrRRK....",
       ".....KrRRRK.....",
       ".....KrRRRK.....",
       "....KrRRRRRK....",
       "...KrRRKKrRRK...",
       "..KrRRK..KrRRK..",
       "..KrRK....KrRK..",
       "..KKK......KKK..",
       "................",
       "................"},
      {// piMoveUp: a blue arrow up
       "................",
       ".......KK.......",
       "......KbbK......",
       ".....KbBBBK.....",
       "....KbBBBBBK....",
       "...KbBBBBBBBK...",
       "..KbBBBBBBBBBK..",
       ".KKKKKbBBBKKKKK.",
       ".....KbBBBK.....",
       ".....KbBBBK.....",
       ".....KbBBBK.....",
       ".....KbBBBK.....",
       ".....KbBBBK.....",
       ".....KbBBBK.....",
       ".....KKKKKK.....",
       "................"},
      {// piMoveDown: a blue arrow down
       "................",
       ".....KKKKKK.....",
       ".....KbbbbK.....",
       ".....KbBBBK.....",
       ".....KbBBBK.....",
       ".....KbBBBK.....",
       ".....KbBBBK.....",
       ".....KbBBBK.....",
       ".KKKKKbBBBKKKKK.",
       "..KbbbBBBBBbbK..",
       "...KbBBBBBBBK...",
       "....KbBBBBBK....",
       ".....KbBBBK.....",
       "......KbBK......",
       ".......KK.......",
       "................"},
      {// piMoveLeft: a blue arrow left
       "................",
       ".......K........",
       "......KK........",
       ".....KbK........",
       "....KbBK........",
       "...KbBBKKKKKKKK.",
       "..KbBBBBbbbbbbK.",
       ".KbBBBBBBBBBBBK.",
       ".KbBBBBBBBBBBBK.",
       "..KbBBBBBBBBBBK.",
       "...KbBBKKKKKKKK.",
       "....KbBK........",
       ".....KbK........",
       "......KK........",
       ".......K........",
       "................"},
      {// piMoveRight: a blue arrow right
       "................",
       "........K.......",
       "........KK......",
       "........KbK.....",
       "........KbBK....",
       ".KKKKKKKKbBBK...",
       ".KbbbbbbbBBBBK..",
       ".KbBBBBBBBBBBBK.",
       ".KbBBBBBBBBBBBK.",
       ".KbBBBBBBBBBBK..",
       ".KKKKKKKKbBBK...",
       "........KbBK....",
       "........KbK.....",
       "........KK......",
       "........K.......",
       "................"},
      {// piEdit: a pencil
       "................",
       "................",
       "...........KK...",
       "..........KRRK..",
       ".........KLRRK..",
       "........KYLLK...",
       ".......KYYyK....",
       "......KYYyK.....",
       ".....KYYyK......",
       "....KYYyK.......",
       "...KooKK........",
       "..KooK..........",
       "..KDK...........",
       "..KK............",
       "................",
       "................"},
      {// piOk: a green check mark
       "................",
       "................",
       "................",
       "............KK..",
       "...........KNNK.",
       "..........KNNK..",
       ".KK......KNNK...",
       "KNNK....KNNK....",
       ".KNNK..KNNK.....",
       "..KNNKKNNK......",
       "...KNNNNK.......",
       "....KNNK........",
       ".....KK.........",
       "................",
       "................",
       "................"},
  };
  return pictures;
}

}  // namespace

void AddProgramImages(TImageList& images) {
  for (const auto& rows : Pictures()) images.AddPixelArt(rows, Colours());
}

}  // namespace ui
