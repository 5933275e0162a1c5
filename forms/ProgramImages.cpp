#include "forms/ProgramImages.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/Buttons.h"

namespace forms {
namespace {

// Pixel art keeps one row a line.
// clang-format off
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
// clang-format on

// A picture drawn here, or the picture of a button kind where the program
// shows the same thing.
class Picture {
 public:
  Picture(std::initializer_list<std::string_view> rows) : rows_(rows) {}
  Picture(ui::TBitBtnKind kind) : kind_(kind) {}
  void AddTo(ui::TImageList& images) const {
    if (kind_ != ui::bkCustom) {
      images.Add(ui::KindGlyph(kind_));
    } else {
      images.AddPixelArt(rows_, Colours());
    }
  }

 private:
  std::vector<std::string_view> rows_;
  ui::TBitBtnKind kind_ = ui::bkCustom;
};

// clang-format off
// One picture per ProgramImage, in its order.
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = {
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
      ui::bkHelp,  // piHelp: the Help buttons' question mark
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
      ui::bkCancel,  // piDelete: the Cancel buttons' red cross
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
      ui::bkOK,  // piOk: the OK buttons' green check mark
      {// piUninstall: the program goes into the bin
       "......KKKK......",
       "..KKKKLLLLKKKK..",
       ".KLLLLLLLLLLLLK.",
       ".KKKKKKKKKKKKKK.",
       "..KWLWLWLWLWLK..",
       "..KWGWGWGWGWGK..",
       "..KWGWGWGWGWGK..",
       "..KWGWGWGWGWGK..",
       "..KWGWGWGWGWGK..",
       "..KWGWGWGWGWGK..",
       "..KWGWGWGWGWGK..",
       "..KWGWGWGWGWGK..",
       "..KWGWGWGWGWGK..",
       "..KLGLGLGLGLGK..",
       "...KKKKKKKKKK...",
       "................"},
      {// piRemoveEntry: a row struck off a list
       "................",
       ".KKKKKKKKKKK....",
       ".KWWWWWWWWWK....",
       ".KWBBBBBBBWK....",
       ".KWWWWWWWWWK....",
       ".KWBBBBBBBWK....",
       ".KWWWWWWWWWK....",
       ".KWBBBBKKKKKKK..",
       ".KWWWWKrrRRRRRK.",
       ".KWBBBKrRRRRRRK.",
       ".KWWWWKKKKKKKKK.",
       ".KWBBBBBBBWK....",
       ".KWWWWWWWWWK....",
       ".KKKKKKKKKKK....",
       "................",
       "................"},
  };
  return pictures;
}

// clang-format on

}  // namespace

void AddProgramImages(ui::TImageList& images) {
  for (const Picture& picture : Pictures()) picture.AddTo(images);
}

ui::TImage ProgramPicture(ProgramImage image) {
  const auto images = ui::MakeOwned<ui::TImageList>(nullptr);
  Pictures().at(static_cast<std::size_t>(image)).AddTo(*images);
  return images->Image(0);
}

}  // namespace forms
