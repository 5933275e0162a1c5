// Shortcut names as menus show them, and the pictures' checks.
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "ui/ActnList.h"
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
  ui::AddProgramImages(images);
  ASSERT_EQ(images.Count(), ui::piProgramImageCount);
  for (int i = 0; i < images.Count(); ++i) {
    const ui::TImage& image = images.Image(i);
    int opaque = 0;
    for (std::uint32_t pixel : image.Pixels) opaque += (pixel >> 24) == 0xFF;
    EXPECT_GT(opaque, 40) << i;
    for (int j = 0; j < i; ++j) EXPECT_NE(image.Pixels, images.Image(j).Pixels) << i << " " << j;
  }
  // A grey copy keeps the shape and halves the opacity.
  const ui::TImage grey = ui::Grayed(images.Image(ui::piExit));
  EXPECT_EQ(grey.At(1, 0) >> 24, 0x7Fu);
  EXPECT_EQ(grey.At(15, 15) >> 24, 0u);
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
