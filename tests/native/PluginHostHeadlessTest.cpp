// The record exchanged with plug-in libraries: texts read no further than
// their field, edit texts cut to what the field holds, and which paths may
// name a plug-in.
#include <gtest/gtest.h>

#include <cstring>

#include "external/PluginHost.h"
#include "platform/Text.h"

namespace {

TEST(PluginRecord, TextsEndAtTheirNulOrAtTheEndOfTheirField) {
  external::TItemInfo info{};
  std::memset(info.ItemTitle, 'W', sizeof info.ItemTitle);  // no NUL
  std::memset(info.ItemHint, 'H', sizeof info.ItemHint);
  std::memset(info.ItemValue, 'V', sizeof info.ItemValue);
  EXPECT_EQ(external::FieldText(info.ItemTitle), std::string(256, 'W'));
  EXPECT_EQ(external::FieldText(info.ItemHint), std::string(2048, 'H'));
  EXPECT_EQ(external::FieldText(info.ItemValue), std::string(2048, 'V'));

  const std::string russian = text::ToCp1251("Заголовок");
  std::memcpy(info.ItemTitle, russian.c_str(), russian.size() + 1);
  EXPECT_EQ(external::FieldText(info.ItemTitle), "Заголовок");
}

TEST(PluginRecord, TheCheckedStateIsALittleEndianNumberAtTheStartOfTheValue) {
  external::TItemInfo info{};
  const unsigned char patterns[][4] = {
      {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0x80}, {0xFF, 0xFF, 0xFF, 0xFF}};
  const bool checked[] = {false, true, true, true};
  for (size_t i = 0; i < 4; ++i) {
    std::memcpy(info.ItemValue, patterns[i], 4);
    EXPECT_EQ(external::ItemChecked(info), checked[i]) << i;
  }
  std::memset(info.ItemValue, 0x55, sizeof info.ItemValue);
  external::SetItemChecked(info, true);
  EXPECT_EQ(std::memcmp(info.ItemValue, "\x01\x00\x00\x00\x55", 5), 0);
  external::SetItemChecked(info, false);
  EXPECT_EQ(std::memcmp(info.ItemValue, "\x00\x00\x00\x00\x55", 5), 0);
}

TEST(PluginRecord, AnEditTextIsStoredInTheCodePageAndCutTo2047Characters) {
  struct Case {
    size_t characters;
    size_t stored;
  };
  for (const Case c :
       {Case{0, 0}, Case{5, 5}, Case{2047, 2047}, Case{2048, 2047}, Case{5000, 2047}}) {
    external::TItemInfo info{};
    std::memset(info.ItemValue, 'x', sizeof info.ItemValue);
    std::string text;
    for (size_t i = 0; i < c.characters; ++i) text += "ж";  // two bytes in UTF-8, one stored
    external::SetItemText(info, text);
    EXPECT_EQ(std::strlen(info.ItemValue), c.stored) << c.characters;
    EXPECT_EQ(info.ItemValue[c.stored], '\0');
    EXPECT_EQ(std::string(info.ItemValue, c.stored), std::string(c.stored, '\xE6'));
  }
}

TEST(PluginRecord, OnlyAPlainFileNameInsideTheFolderNamesAPlugIn) {
  const std::string folder = "/prog/dll/";
  struct Case {
    std::string path;
    bool accepted;
  };
  const Case cases[] = {
      {folder + "Plugin.dll", true},
      {folder + "модуль.dll", true},
      {folder, false},
      {folder + "..", false},
      {folder + "..\\..\\x.dll", false},
      {folder + "sub/x.dll", false},
      {folder + "C:\\x.dll", false},
      {"/elsewhere/dll/Plugin.dll", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(external::IsPluginPath(folder, c.path), c.accepted) << c.path;
    if (!c.accepted) {
      EXPECT_FALSE(external::LoadPlugin(folder, c.path)) << c.path;
    }
  }
  EXPECT_FALSE(external::IsPluginPath("", "Plugin.dll"));
}

}  // namespace
