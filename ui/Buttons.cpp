#include "ui/Buttons.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/Backend.h"

namespace ui {

namespace {

// Pixel art keeps one row a line.
// clang-format off
using Palette = std::vector<std::pair<char, std::uint32_t>>;

// The colours of the kinds' pictures.
const Palette& KindColours() {
  static const Palette palette = {
      {'K', 0xFF202020},  // outline
      {'W', 0xFFFFFFFF},
      {'B', 0xFF1E5AC8},  // blue
      {'R', 0xFFD02828},  // red
      {'r', 0xFFF08080},  // light red
      {'N', 0xFF209A30},  // green
  };
  return palette;
}

// One string per row, one character per pixel, as TImageList::AddPixelArt takes them.
const std::vector<std::string_view>& KindRows(TBitBtnKind kind) {
  static const std::vector<std::string_view> ok = {  // a green check mark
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
      "................"};
  static const std::vector<std::string_view> cancel = {  // a red cross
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
      "................"};
  static const std::vector<std::string_view> help = {  // a question mark in a blue disc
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
      "................"};
  return kind == bkOK ? ok : kind == bkCancel ? cancel : help;
}

// clang-format on

}  // namespace

TImage KindGlyph(TBitBtnKind kind) {
  if (kind == bkCustom) return {};
  const auto images = MakeOwned<TImageList>(nullptr);
  images->AddPixelArt(KindRows(kind), KindColours());
  return images->Image(0);
}

void TBitBtn::SetGlyph(TImage glyph) {
  glyph_ = std::move(glyph);
  if (auto* peer = PeerAs<ButtonPeer>()) peer->GlyphChanged();
}

void TBitBtn::SetKind(TBitBtnKind kind) {
  kind_ = kind;
  SetGlyph(KindGlyph(kind));
  switch (kind) {
    case bkOK:
      SetCaption("OK");
      SetModalResult(mrOk);
      SetDefault(true);
      break;
    case bkCancel:
      SetCaption("Cancel");
      SetModalResult(mrCancel);
      SetCancel(true);
      break;
    case bkHelp:
      SetCaption("&Help");
      SetModalResult(mrNone);
      break;
    case bkCustom:
      break;
  }
}

}  // namespace ui
