// Shortcut names as menus show them, and the pictures' checks.
#include <gtest/gtest.h>

#include "forms/ProgramImages.h"
#include "ui/ActnList.h"
#include "ui/Exception.h"
#include "ui/ImgList.h"

namespace {

TEST(ShortCutText, NamesTheKeysWithTheirModifiers) {
  struct Case {
    ui::TShortCut shortCut;
    const char* text;
  };
  const Case table[] = {
      {ui::vkF1, "F1"},
      {ui::vkF4, "F4"},
      {ui::vkF12, "F12"},
      {ui::vkEscape, "Esc"},
      {ui::vkDelete, "Del"},
      {ui::ShortCut('S', ui::ssCtrl), "Ctrl+S"},
      {ui::ShortCut(ui::vkF5, ui::ssShift | ui::ssCtrl), "Shift+Ctrl+F5"},
      {ui::ShortCut('4', ui::ssAlt), "Alt+4"},
      {0, ""},
  };
  for (const Case& row : table) EXPECT_EQ(ui::ShortCutToText(row.shortCut), row.text);
}

TEST(ProgramImages, EveryPictureIsWholeAndDistinct) {
  ui::TImageList images(nullptr);
  forms::AddProgramImages(images);
  ASSERT_EQ(images.Count(), forms::piProgramImageCount);
  for (int i = 0; i < images.Count(); ++i) {
    const ui::TImage& image = images.Image(i);
    int opaque = 0;
    for (std::uint32_t pixel : image.Pixels) opaque += (pixel >> 24) == 0xFF;
    EXPECT_GT(opaque, 40) << i;
    for (int j = 0; j < i; ++j) EXPECT_NE(image.Pixels, images.Image(j).Pixels) << i << " " << j;
  }
  // A grey copy keeps the shape and halves the opacity.
  const ui::TImage grey = ui::Grayed(images.Image(forms::piExit));
  EXPECT_EQ(grey.At(1, 0) >> 24, 0x7Fu);
  EXPECT_EQ(grey.At(15, 15) >> 24, 0u);
}

// Where a picture is drawn opaque, row by row.
std::vector<bool> Shape(const ui::TImage& image) {
  std::vector<bool> shape;
  for (std::uint32_t pixel : image.Pixels) shape.push_back((pixel >> 24) == 0xFF);
  return shape;
}

// The editor's tool pictures came after the first twelve: the older indexes
// stay where menus and actions expect them.
TEST(ProgramImages, TheToolPicturesFollowTheOlderOnesAndAgreeInShape) {
  static_assert(forms::piOpenFolder == 11 && forms::piAdd == 12 && forms::piEdit == 18);
  ui::TImageList images(nullptr);
  forms::AddProgramImages(images);
  const auto shape = [&](int index) { return Shape(images.Image(index)); };
  const auto transformed = [&](int index, auto where) {
    std::vector<bool> result(256);
    const std::vector<bool> source = shape(index);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x)
        result[static_cast<std::size_t>(y * 16 + x)] = source[where(x, y)];
    }
    return result;
  };
  const auto at = [](int x, int y) { return static_cast<std::size_t>(y * 16 + x); };
  // The four arrows are one arrow turned, so that they look alike side by side.
  EXPECT_EQ(shape(forms::piMoveDown),
            transformed(forms::piMoveUp, [&](int x, int y) { return at(x, 15 - y); }));
  EXPECT_EQ(shape(forms::piMoveLeft),
            transformed(forms::piMoveUp, [&](int x, int y) { return at(y, x); }));
  EXPECT_EQ(shape(forms::piMoveRight),
            transformed(forms::piMoveLeft, [&](int x, int y) { return at(15 - x, y); }));
  // Plus and cross are symmetric both ways, and the arrows point where they say.
  for (int index : {forms::piAdd, forms::piDelete}) {
    EXPECT_EQ(shape(index), transformed(index, [&](int x, int y) { return at(15 - x, y); }))
        << index;
    EXPECT_EQ(shape(index), transformed(index, [&](int x, int y) { return at(x, 15 - y); }))
        << index;
  }
  const auto opaqueIn = [&](int index, int fromRow, int toRow) {
    int count = 0;
    for (int y = fromRow; y < toRow; ++y) {
      for (int x = 0; x < 16; ++x) count += shape(index)[at(x, y)];
    }
    return count;
  };
  EXPECT_GT(opaqueIn(forms::piMoveUp, 0, 8), opaqueIn(forms::piMoveUp, 8, 16));
  EXPECT_TRUE(shape(forms::piMoveLeft)[at(1, 7)]);    // the tip
  EXPECT_FALSE(shape(forms::piMoveLeft)[at(14, 3)]);  // beside the shaft
  // Each of them is outlined like the older pictures: its opaque edge is dark.
  for (int index = forms::piAdd; index <= forms::piEdit; ++index) {
    const ui::TImage& image = images.Image(index);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        if ((image.At(x, y) >> 24) != 0xFF) continue;
        const bool edge = x == 0 || y == 0 || x == 15 || y == 15 ||
                          (image.At(x - 1, y) >> 24) == 0 || (image.At(x + 1, y) >> 24) == 0 ||
                          (image.At(x, y - 1) >> 24) == 0 || (image.At(x, y + 1) >> 24) == 0;
        const std::uint32_t rgb = image.At(x, y) & 0xFFFFFF;
        const bool dark =
            ((rgb >> 16) & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60;
        if (edge) {
          EXPECT_TRUE(dark) << index << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(ProgramImages, PixelArtOfAWrongSizeOrColourIsRefused) {
  ui::TImageList images(nullptr);
  const std::vector<std::pair<char, std::uint32_t>> palette = {{'K', 0xFF000000}};
  std::vector<std::string_view> rows(16, "KKKKKKKKKKKKKKKK");
  EXPECT_EQ(images.AddPixelArt(rows, palette), 0);
  rows[3] = "KKK";
  EXPECT_THROW(images.AddPixelArt(rows, palette), ui::Exception);
  rows[3] = "KKKKKKKKKKKKKKKZ";
  EXPECT_THROW(images.AddPixelArt(rows, palette), ui::Exception);
  EXPECT_EQ(images.Count(), 1);
}

}  // namespace
