// The settings index and its matcher: folding, words in any order, places
// by their tail, the ranking, and the rows a database gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "core/FrameTreeLoader.h"
#include "core/SettingsIndex.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace {

using core::SettingKind;
using core::SettingRow;
using core::SettingsIndex;

TEST(SettingsSearchFold, LatinAndCyrillicFoldToLowerCaseAndYoToYe) {
  const std::pair<const char*, const char*> cases[] = {
      {"NoFind", "nofind"},
      {"ПУСК Пуск", "пуск пуск"},
      {"Ёлка ёж", "елка еж"},
      {"ЭЮЯ АБВ", "эюя абв"},
      {"Ѓ Є І Ї Ў", "ѓ є і ї ў"},
      {"HKEY_CURRENT_USER\\Software", "hkey_current_user\\software"},
      {"«Создать» 12%", "«создать» 12%"},
  };
  for (const auto& [text, folded] : cases) EXPECT_EQ(core::FoldForSearch(text), folded) << text;
}

// Rows in tree order: a frame, then its settings.
class SettingsFindTest : public testing::Test {
 protected:
  void SetUp() override {
    Add(SettingKind::Frame, "Меню \"Пуск\"", "", "");
    Add(SettingKind::Item, "Убрать из меню пункт \"Поиск\"", "Скрывает поиск файлов",
        "HKEY_CURRENT_"
        "USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\NoFind");
    Add(SettingKind::Item, "Убрать пункт \"Выполнить\"", "",
        "HKEY_CURRENT_"
        "USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\NoRun");
    Add(SettingKind::Frame, "Поиск", "", "");
    Add(SettingKind::BuiltIn, "Ёмкость кеша", "Размер в килобайтах",
        "system.ini\\vcache\\MaxFileCache");
    Add(SettingKind::Item, "Показать рабочий стол", "c_1251.nls",
        "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Nls\\CodePage\\1251");
  }
  void Add(SettingKind kind, const std::string& name, const std::string& other,
           const std::string& path) {
    index_.Add(SettingRow{kind, index_.Count(), name, "", path, ""}, other, path);
  }
  std::vector<std::string> Names(const std::string& query) const {
    std::vector<std::string> names;
    for (size_t row : index_.Find(query)) names.push_back(index_.Row(row).name);
    return names;
  }
  SettingsIndex index_;
};

TEST_F(SettingsFindTest, QueriesFindTheirRowsBestFirst) {
  const std::string find = "Убрать из меню пункт \"Поиск\"";
  const std::string run = "Убрать пункт \"Выполнить\"";
  const std::string cache = "Ёмкость кеша";
  const std::string desk = "Показать рабочий стол";
  struct Case {
    const char* query;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      // Words of the name in any order, in any case, as prefixes or inner parts.
      {"пункт убрать", {find, run}},
      {"ПУНКТ меню", {find}},
      {"унк", {find, run}},
      // The name itself first, a name's word start next, then the rest in tree order.
      {"поиск", {"Поиск", find}},
      {"пуск", {"Меню \"Пуск\""}},
      {"файлов", {find}},
      // A value name and stored data.
      {"NoRun", {run}},
      {"c_1251", {desk}},
      // "ё" as "е", either way.
      {"емкость", {cache}},
      {"ЁМКОСТЬ КЁША", {cache}},
      // A place by its tail, from the start of one of its parts.
      {"Policies\\Explorer\\NoFind", {find}},
      {"Explorer\\NoF", {find}},
      {"policies\\explorer", {find, run}},
      {"plorer\\NoFind", {}},
      {"vcache\\MaxFileCache", {cache}},
      {"\\Nls\\CodePage\\", {desk}},
      // A place and a word together.
      {"Explorer\\ выполнить", {run}},
      {"", {}},
      {"   ", {}},
      {"нет такого", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.query), c.names) << c.query;
}

TEST_F(SettingsFindTest, RanksExactNamesThenWordStartsThenInnerParts) {
  Add(SettingKind::Item, "Размер кеша", "", "");
  Add(SettingKind::Item, "Кеш", "", "");
  Add(SettingKind::Item, "Перекеширование", "", "");
  // "кеш" is the last row's name; "кеша" starts a word of two; "Перекеширование" holds it.
  EXPECT_EQ(Names("кеш"),
            (std::vector<std::string>{"Кеш", "Ёмкость кеша", "Размер кеша", "Перекеширование"}));
}

class RecordingSink : public core::TFrameTreeSink {
 public:
  void AddRootNode(const std::string&, size_t) override {}
  void AddChildNode(size_t, const std::string&, size_t) override {}
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

TEST(SettingsIndexBuild, EveryFrameAndSettingOfTheTreeIsARowInTreeOrder) {
  testsupport::TempFolder folder;
  const std::string ini = folder.Path() + "ini" + platform::kPathDelimiter;
  (void)platform::MakeDirectory(ini);
  testsupport::WriteBytes(
      ini + "main.ini",
      text::ToCp1251("[Main]\r\nFrames=3\r\nFrame0=E\r\nFrame1=B\r\nFrame2=D\r\n\r\n"
                     "[E]\r\nTitle=Проводник\r\nType=External\r\nItems=4\r\nItem0=I0\r\n"
                     "Item1=S\r\nItem2=I1\r\nItem3=I2\r\nFrames=1\r\nFrame0=C\r\n\r\n"
                     "[I0]\r\nType=CheckBox\r\nTitle=Убрать \"Найти\"\r\nHint=Из меню\r\n"
                     "KeyName=HKEY_CURRENT_USER\\Policies\\Explorer\\\r\nKeyValue=NoFind\r\n"
                     "ValueOn=01000000\r\nValueOff=00000000\r\n\r\n"
                     "[S]\r\nType=Separator\r\n\r\n"
                     "[I1]\r\nType=EditText\r\nHint=Имя файла\r\n"
                     "KeyName=HKEY_LOCAL_MACHINE\\Soft\r\nKeyValue=Path\r\n\r\n"
                     "[I2]\r\nType=Check\r\nTitle=Не элемент\r\n\r\n"
                     "[C]\r\nTitle=Вложенный\r\n\r\n"
                     "[B]\r\nTitle=Кеш\r\nType=Internal\r\nNameFrame=CacheSizeFrame\r\n\r\n"
                     "[D]\r\nTitle=Модуль\r\nType=DLL\r\nDLL=plug.dll\r\n\r\n"));
  core::TFrameList frames;
  RecordingSink sink;
  core::LoadDatabase(ini + "main.ini", folder.Path(), frames, sink);
  ASSERT_EQ(frames.Count(), 4u);  // E, C below it, B, D

  std::vector<std::string> asked;
  const core::BuiltInSettingsOf builtIn = [&](const std::string& name) {
    asked.push_back(name);
    return std::vector<core::DescribedSetting>{{"edMax", "Наибольший кеш", "КБ",
                                                "system.ini: vcache\\MaxFileCache",
                                                "system.ini\\vcache\\MaxFileCache"}};
  };
  core::PluginDescriptions plugins;
  plugins.Remember(frames[3].DllPath, {{0, "Флажок модуля", "подсказка"}, {2, "Поле", ""}});
  const SettingsIndex index = SettingsIndex::Build(frames, builtIn, plugins);

  struct Expected {
    SettingKind kind;
    size_t frame;
    std::string name, frameTitle, where, target;
  };
  const Expected expected[] = {
      {SettingKind::Frame, 0, "Проводник", "Проводник", "", ""},
      {SettingKind::Item, 0, "Убрать \"Найти\"", "Проводник",
       "HKEY_CURRENT_USER\\Policies\\Explorer\\NoFind", "I0"},
      // A field without a title goes by its hint.
      {SettingKind::Item, 0, "Имя файла", "Проводник", "HKEY_LOCAL_MACHINE\\Soft\\Path", "I1"},
      {SettingKind::Frame, 1, "Вложенный", "Вложенный", "", ""},
      {SettingKind::Frame, 2, "Кеш", "Кеш", "", ""},
      {SettingKind::BuiltIn, 2, "Наибольший кеш", "Кеш", "system.ini: vcache\\MaxFileCache",
       "edMax"},
      {SettingKind::Frame, 3, "Модуль", "Модуль", "", ""},
      {SettingKind::Plugin, 3, "Флажок модуля", "Модуль", "dll\\plug.dll", "0"},
      {SettingKind::Plugin, 3, "Поле", "Модуль", "dll\\plug.dll", "2"},
  };
  ASSERT_EQ(index.Count(), std::size(expected));
  for (size_t i = 0; i < index.Count(); ++i) {
    const SettingRow& row = index.Row(i);
    EXPECT_EQ(row.kind, expected[i].kind) << i;
    EXPECT_EQ(row.frame, expected[i].frame) << i;
    EXPECT_EQ(row.name, expected[i].name) << i;
    EXPECT_EQ(row.frameTitle, expected[i].frameTitle) << i;
    EXPECT_EQ(row.where, expected[i].where) << i;
    EXPECT_EQ(row.target, expected[i].target) << i;
  }
  EXPECT_EQ(asked, std::vector<std::string>{"CacheSizeFrame"});
  // The hint, the stored data and the place are searched, not shown.
  EXPECT_EQ(index.Find("из меню"), std::vector<size_t>{1});
  EXPECT_EQ(index.Find("01000000"), std::vector<size_t>{1});
  EXPECT_EQ(index.Find("vcache\\MaxFile"), std::vector<size_t>{5});
  EXPECT_EQ(index.Find("подсказка"), std::vector<size_t>{7});

  // A plug-in whose frame was not built this session gives its title only.
  const SettingsIndex unbuilt = SettingsIndex::Build(frames, builtIn, core::PluginDescriptions());
  EXPECT_EQ(unbuilt.Count(), index.Count() - 2);
}

}  // namespace
