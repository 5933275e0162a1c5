// Settings files read as the changes they ask for: every form of a .reg file
// in both of its encodings, every record of a Registry.pol, the files that
// cannot be read with the line or byte that stops them, and the journal's
// own exports read back as exactly the places they were made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "JournalExportCases.h"
#include "ManyValuesReg.h"
#include "TempFolder.h"
#include "core/JournalExport.h"
#include "core/SettingsFileReader.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace {

using core::FileChange;
using core::PlaceAction;
using core::SettingsFileContents;
using exportcases::Act;
using exportcases::Row;
using platform::RegistryRoot;
using platform::RegistryValue;
namespace regtype = platform::registry_type;

const RegistryRoot kUser = RegistryRoot::CurrentUser;
const RegistryRoot kMachine = RegistryRoot::LocalMachine;

std::string Hex(const std::vector<std::uint8_t>& data) {
  std::string out;
  char pair[3];
  for (const std::uint8_t byte : data) {
    std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(byte));
    out += pair;
  }
  return out;
}

// One change as a line, so that a difference shows the place and the bytes.
struct Want {
  PlaceAction action;
  RegistryRoot root;
  std::string key;
  std::string name;
  RegistryValue value;
  bool soft = false;
  bool all = false;
};

std::string Shown(PlaceAction action, RegistryRoot root, const std::string& key,
                  const std::string& name, const RegistryValue& value, bool soft, bool all) {
  static const char* const kActions[] = {"set", "delete", "create", "remove"};
  std::string line = std::string(kActions[static_cast<int>(action)]) + " " +
                     platform::RootKeyName(root) + "\\" + key + " : [" + name + "]";
  if (action == PlaceAction::SetValue) {
    line += " type " + std::to_string(value.type) + " " + Hex(value.data);
  }
  if (soft) line += " soft";
  if (all) line += " all";
  return line;
}

std::vector<std::string> Lines(const SettingsFileContents& contents) {
  std::vector<std::string> lines;
  for (const FileChange& one : contents.changes) {
    const core::PlaceChange& c = one.change;
    lines.push_back(
        Shown(c.action, c.root, c.key, c.name, c.value, one.onlyWhereAbsent, one.allValues));
  }
  return lines;
}

std::vector<std::string> Lines(const std::vector<Want>& wants) {
  std::vector<std::string> lines;
  for (const Want& w : wants)
    lines.push_back(Shown(w.action, w.root, w.key, w.name, w.value, w.soft, w.all));
  return lines;
}

std::vector<std::uint8_t> Units(const std::string& utf8, bool nul = true) {
  std::vector<std::uint8_t> data;
  for (const wchar_t unit : text::Widen(utf8)) {
    data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    data.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  if (nul) data.insert(data.end(), {0, 0});
  return data;
}

std::string Bytes(const std::vector<std::uint8_t>& data) { return {data.begin(), data.end()}; }

RegistryValue Sz(const std::string& text) { return {regtype::String, Units(text)}; }

Want Set(RegistryRoot root, const std::string& key, const std::string& name, RegistryValue value) {
  return {PlaceAction::SetValue, root, key, name, std::move(value)};
}
Want Delete(RegistryRoot root, const std::string& key, const std::string& name) {
  return {PlaceAction::DeleteValue, root, key, name, {}};
}
Want Create(RegistryRoot root, const std::string& key) {
  return {PlaceAction::CreateKey, root, key, "", {}};
}
Want Remove(RegistryRoot root, const std::string& key) {
  return {PlaceAction::RemoveKey, root, key, "", {}};
}

// ----- .reg -----

const std::string kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";
const std::string kKey = "[HKEY_CURRENT_USER\\Software\\Lumbrel]\r\n";
const std::string kSoft = "Software\\Lumbrel";

std::string Wide(const std::string& text, bool bom) {
  return (bom ? std::string("\xFF\xFE") : std::string()) + Bytes(Units(text, false));
}

struct RegCase {
  std::string what;
  std::string body;  // after the header
  std::vector<Want> changes;
};

std::vector<RegCase> RegCases() {
  return {
      {"раздел каждого корня, полным и коротким именем",
       "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n[HKEY_CURRENT_USER\\B]\r\n[HKEY_CLASSES_ROOT\\.txt]"
       "\r\n"
       "[HKEY_USERS\\.DEFAULT\\C]\r\n[HKEY_CURRENT_CONFIG\\D]\r\n[HKLM\\E]\r\n[hkcu\\F]\r\n"
       "[HKCR\\G]\r\n[HKU\\H]\r\n[HKCC\\I]\r\n[HKEY_CURRENT_USER]\r\n",
       {Create(kMachine, "Software\\A"), Create(kUser, "B"),
        Create(RegistryRoot::ClassesRoot, ".txt"), Create(RegistryRoot::Users, ".DEFAULT\\C"),
        Create(RegistryRoot::CurrentConfig, "D"), Create(kMachine, "E"), Create(kUser, "F"),
        Create(RegistryRoot::ClassesRoot, "G"), Create(RegistryRoot::Users, "H"),
        Create(RegistryRoot::CurrentConfig, "I"), Create(kUser, "")}},
      {"удаление раздела; косая черта в конце пути не входит в имя",
       "[-HKEY_LOCAL_MACHINE\\Software\\Old]\r\n[HKEY_CURRENT_USER\\Software\\New\\]\r\n",
       {Remove(kMachine, "Software\\Old"), Create(kUser, "Software\\New")}},
      {"строка и значение по умолчанию",
       kKey + "\"Text\"=\"стало\"\r\n@=\"по умолчанию\"\r\n\"Empty\"=\"\"\r\n",
       {Create(kUser, kSoft), Set(kUser, kSoft, "Text", Sz("стало")),
        Set(kUser, kSoft, "", Sz("по умолчанию")), Set(kUser, kSoft, "Empty", Sz(""))}},
      {"экранирование \\\\ и \\\" в имени и в тексте; «@» в кавычках — обычное имя",
       kKey + "\"a\\\\b\\\"c\"=\"x\\\\y\\\"z;]\"\r\n\"@\"=\"at\"\r\n",
       {Create(kUser, kSoft), Set(kUser, kSoft, "a\\b\"c", Sz("x\\y\"z;]")),
        Set(kUser, kSoft, "@", Sz("at"))}},
      {"удаление значения и значения по умолчанию",
       kKey + "\"Gone\"=-\r\n@=-\r\n",
       {Create(kUser, kSoft), Delete(kUser, kSoft, "Gone"), Delete(kUser, kSoft, "")}},
      {"dword любыми цифрами",
       kKey + "\"A\"=dword:0000002a\r\n\"B\"=dword:FFFFFFFF\r\n\"C\"=DWORD:7\r\n",
       {Create(kUser, kSoft), Set(kUser, kSoft, "A", {regtype::Integer, {0x2a, 0, 0, 0}}),
        Set(kUser, kSoft, "B", {regtype::Integer, {0xff, 0xff, 0xff, 0xff}}),
        Set(kUser, kSoft, "C", {regtype::Integer, {7, 0, 0, 0}})}},
      {"hex: и hex(0)…hex(b) с типом в шестнадцатеричном виде",
       kKey + "\"Bin\"=hex:de,ad,BE,ef\r\n\"None\"=hex(0):\r\n\"Empty\"=hex:\r\n"
              "\"Sz\"=hex(1):41,00,00,00\r\n\"Expand\"=hex(2):25,00,50,00,25,00,00,00\r\n"
              "\"Dw\"=hex(4):01,02,03,04\r\n\"Big\"=hex(5):00,00,00,01\r\n"
              "\"Link\"=hex(6):41,00\r\n\"Multi\"=hex(7):61,00,00,00,00,00\r\n"
              "\"Res\"=hex(8):01\r\n\"Full\"=hex(9):02\r\n\"List\"=hex(a):03\r\n"
              "\"Q\"=hex(b):01,00,00,00,00,00,00,00\r\n\"Own\"=hex(ffff0010):0f\r\n",
       {Create(kUser, kSoft), Set(kUser, kSoft, "Bin", {regtype::Binary, {0xde, 0xad, 0xbe, 0xef}}),
        Set(kUser, kSoft, "None", {0, {}}), Set(kUser, kSoft, "Empty", {regtype::Binary, {}}),
        Set(kUser, kSoft, "Sz", {1, {0x41, 0, 0, 0}}),
        Set(kUser, kSoft, "Expand", {2, {0x25, 0, 0x50, 0, 0x25, 0, 0, 0}}),
        Set(kUser, kSoft, "Dw", {4, {1, 2, 3, 4}}), Set(kUser, kSoft, "Big", {5, {0, 0, 0, 1}}),
        Set(kUser, kSoft, "Link", {6, {0x41, 0}}),
        Set(kUser, kSoft, "Multi", {7, {0x61, 0, 0, 0, 0, 0}}), Set(kUser, kSoft, "Res", {8, {1}}),
        Set(kUser, kSoft, "Full", {9, {2}}), Set(kUser, kSoft, "List", {10, {3}}),
        Set(kUser, kSoft, "Q", {11, {1, 0, 0, 0, 0, 0, 0, 0}}),
        Set(kUser, kSoft, "Own", {0xffff0010u, {0x0f}})}},
      {"шестнадцатеричные данные, продолженные через «\\» на следующих строках",
       kKey +
           "\"Long\"=hex:01,02,\\\r\n  03,04,\\\r\n\t05\r\n\"Next\"=hex(7):61,00,\\\r\n  00,00\r\n",
       {Create(kUser, kSoft), Set(kUser, kSoft, "Long", {regtype::Binary, {1, 2, 3, 4, 5}}),
        Set(kUser, kSoft, "Next", {7, {0x61, 0, 0, 0}})}},
      {"комментарии, пустые строки, пробелы вокруг «=» и отступы",
       "; весь файл\r\n\r\n" + kKey +
           "; перед значением\r\n  \"A\" = \"a\" ; после строки\r\n\r\n"
           "\t\"B\"=dword:00000001 ;число\r\n\"C\"=hex:01 ; байты\r\n[HKEY_CURRENT_USER\\X] ; "
           "раздел\r\n",
       {Create(kUser, kSoft), Set(kUser, kSoft, "A", Sz("a")),
        Set(kUser, kSoft, "B", {regtype::Integer, {1, 0, 0, 0}}),
        Set(kUser, kSoft, "C", {regtype::Binary, {1}}), Create(kUser, "X")}},
  };
}

SettingsFileContents ReadReg(const std::string& bytes) { return core::ReadRegFile(bytes); }

TEST(SettingsFileReader,
     EveryFormOfARegFileInUtf16WithAndWithoutItsMarkEitherLineEndAndClosingNuls) {
  for (const RegCase& one : RegCases()) {
    SCOPED_TRACE(one.what);
    std::string lf = kHeader + one.body;
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    for (const std::string& bytes :
         {Wide(kHeader + one.body, true), Wide(kHeader + one.body, false), Wide(lf, true),
          Wide(kHeader + one.body, true) + std::string(4, '\0'), kHeader + one.body,
          "\xEF\xBB\xBF" + kHeader + one.body}) {
      const SettingsFileContents contents = ReadReg(bytes);
      EXPECT_EQ(Lines(contents), Lines(one.changes));
      EXPECT_TRUE(contents.notApplied.empty());
    }
  }
}

TEST(SettingsFileReader, TheAnsiFormIsWindows1251AndItsHexTextsBecomeUtf16) {
  const std::string cp = text::ToCp1251(
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Тест]\r\n\"Имя\"=\"значение\"\r\n"
      "\"Путь\"=hex(2):25,44,25,ff,00\r\n\"Список\"=hex(7):e0,00,00\r\n\"Байты\"=hex:e0\r\n"
      "\"Число\"=dword:00000010\n");
  const std::string key = "Software\\Тест";
  EXPECT_EQ(Lines(ReadReg(cp)),
            Lines({Create(kUser, key), Set(kUser, key, "Имя", Sz("значение")),
                   Set(kUser, key, "Путь", {2, Units("%D%я")}),
                   Set(kUser, key, "Список", {7, Units(std::string("а") + '\0')}),
                   Set(kUser, key, "Байты", {regtype::Binary, {0xe0}}),
                   Set(kUser, key, "Число", {regtype::Integer, {0x10, 0, 0, 0}})}));
}

TEST(SettingsFileReader, EachChangeKeepsItsLineAsTheUserReadsIt) {
  const auto contents =
      ReadReg(Wide(kHeader + kKey + "\"Bin\"=hex:01,\\\r\n  02\r\n\"T\"=\"a\"\r\n", true));
  ASSERT_EQ(contents.changes.size(), 3u);
  EXPECT_EQ(contents.changes[0].change.setting, "[HKEY_CURRENT_USER\\Software\\Lumbrel]");
  EXPECT_EQ(contents.changes[1].change.setting, "\"Bin\"=hex:01,02");
  EXPECT_EQ(contents.changes[2].change.setting, "\"T\"=\"a\"");
  const auto longLine =
      ReadReg(Wide(kHeader + kKey + "\"L\"=\"" + std::string(400, 'x') + "\"", true));
  EXPECT_EQ(longLine.changes[1].change.setting.substr(0, 6), "\"L\"=\"x");
  EXPECT_LT(longLine.changes[1].change.setting.size(), 200u);
  EXPECT_EQ(longLine.changes[1].change.value, Sz(std::string(400, 'x')));
}

TEST(SettingsFileReader, ValuesUnderARemovedKeyAreListedAsNotApplied) {
  const auto contents = ReadReg(
      Wide(kHeader +
               "[-HKEY_CURRENT_USER\\Software\\Old]\r\n\"A\"=\"a\"\r\n\"H\"=hex:01,\\\r\n  02\r\n" +
               kKey + "\"B\"=-\r\n",
           true));
  EXPECT_EQ(Lines(contents), Lines({Remove(kUser, "Software\\Old"), Create(kUser, kSoft),
                                    Delete(kUser, kSoft, "B")}));
  EXPECT_EQ(contents.notApplied,
            (std::vector<std::string>{
                "Строка 4: «\"A\"=\"a\"» стоит в удаляемом разделе и не применяется",
                "Строка 5: «\"H\"=hex:01,02» стоит в удаляемом разделе и не применяется"}));
}

struct ErrorCase {
  std::string body;  // after the two header lines
  std::string message;
};

TEST(SettingsFileReader, AFileThatCannotBeReadNamesTheLineAndTheReason) {
  const std::vector<ErrorCase> cases = {
      {"\"A\"=\"a\"\r\n", "Строка 3: значение стоит раньше первого раздела «[…]»."},
      {"[HKEY_CURRENT_USER\\X\r\n", "Строка 3: нет закрывающей «]» раздела."},
      {"[HKEY_CURRENT_USER\\X] junk\r\n", "Строка 3: в конце строки лишний текст «junk»."},
      {"[HKEY_NOWHERE\\X]\r\n", "Строка 3: неизвестный корень реестра «HKEY_NOWHERE»."},
      {"[-HKEY_CURRENT_USER]\r\n", "Строка 3: корень реестра целиком удалить нельзя."},
      {kKey + "\"A\" \"a\"\r\n", "Строка 4: после имени значения ожидается «=»."},
      {kKey + "\"A=\"a\r\n", "Строка 4: после имени значения ожидается «=»."},
      {kKey + "\"A\"=\"a\r\n", "Строка 4: нет закрывающей кавычки."},
      {kKey + "\"A\\n\"=\"a\"\r\n",
       "Строка 4: после «\\» в кавычках ожидается «\\» или «\"», а стоит «n»."},
      {kKey + "\"A\"=\"a\" b\r\n", "Строка 4: в конце строки лишний текст «b»."},
      {kKey + "\"A\"=- b\r\n", "Строка 4: в конце строки лишний текст «b»."},
      {kKey + "\"A\"=dword:\r\n",
       "Строка 4: после «dword:» ожидается от 1 до 8 шестнадцатеричных цифр."},
      {kKey + "\"A\"=dword:123456789\r\n",
       "Строка 4: после «dword:» ожидается от 1 до 8 шестнадцатеричных цифр."},
      {kKey + "\"A\"=dword:12g\r\n", "Строка 4: в конце строки лишний текст «g»."},
      {kKey + "\"A\"=hex:01,zz\r\n",
       "Строка 4: в шестнадцатеричных данных ожидается байт, а стоит «zz»."},
      {kKey + "\"A\"=hex:01 02\r\n",
       "Строка 4: байты шестнадцатеричных данных разделяются «,», а стоит «02»."},
      {kKey + "\"A\"=hex:012\r\n",
       "Строка 4: байты шестнадцатеричных данных разделяются «,», а стоит «2»."},
      {kKey + "\"A\"=hex(x):01\r\n",
       "Строка 4: в «hex(…)» тип ожидается шестнадцатеричным числом до 8 цифр."},
      {kKey + "\"A\"=hex(2:01\r\n",
       "Строка 4: в «hex(…)» тип ожидается шестнадцатеричным числом до 8 цифр."},
      {kKey + "\"A\"=hex 01\r\n", "Строка 4: после «hex» ожидается «:»."},
      {kKey + "\"A\"=hex:01,\\\r\n  02,\\\r\n  0x\r\n",
       "Строка 6: байты шестнадцатеричных данных разделяются «,», а стоит «x»."},
      {kKey + "\"A\"=hex:01,\\", "Строка 4: значение продолжается за концом файла."},
      {kKey + "\"A\"=qword:1\r\n",
       "Строка 4: неизвестный вид значения «qword:1»: ожидается \"текст\", dword:, hex: или "
       "hex(тип):."},
      {kKey + "Name=1\r\n",
       "Строка 4: ожидается раздел «[…]», значение «\"имя\"=…» или «@=…», а стоит «Name=1»."},
  };
  for (const ErrorCase& one : cases) {
    SCOPED_TRACE(one.body);
    for (const bool wide : {true, false}) {
      const std::string text = kHeader + one.body;
      try {
        ReadReg(wide ? Wide(text, true) : text::ToCp1251("REGEDIT4\r\n\r\n" + one.body));
        ADD_FAILURE() << "read without an error";
      } catch (const core::SettingsFileError& error) {
        EXPECT_EQ(error.Message(), one.message);
      }
    }
  }
}

TEST(SettingsFileReader, AFileOfNeitherFormIsRefusedAtItsFirstLine) {
  const std::vector<std::string> files = {
      "", "Windows Registry Editor Version 4.00\r\n", Wide("REGEDIT4\r\n", true), "hello",
      Wide("Windows Registry Editor Version 5.00\r\n", true) + "x"};
  const std::string header =
      "Строка 1: файл начинается не с «Windows Registry Editor Version 5.00» и не с «REGEDIT4».";
  const std::vector<std::string> messages = {
      header, header, header, header, "Строка 2: файл в UTF-16 обрывается на половине символа."};
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      ReadReg(files[i]);
      ADD_FAILURE() << "read without an error";
    } catch (const core::SettingsFileError& error) {
      EXPECT_EQ(error.Message(), messages[i]);
    }
  }
}

// ----- Registry.pol -----

void AppendNumber(std::string& out, std::uint32_t number) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(number >> (8 * i)));
}

std::string Record(const std::string& key, const std::string& name, std::uint32_t type,
                   const std::string& data) {
  std::string out = Bytes(Units("[" + key, false)) + std::string(2, '\0') +
                    Bytes(Units(";" + name, false)) + std::string(2, '\0') +
                    Bytes(Units(";", false));
  AppendNumber(out, type);
  out += Bytes(Units(";", false));
  AppendNumber(out, static_cast<std::uint32_t>(data.size()));
  return out + Bytes(Units(";", false)) + data + Bytes(Units("]", false));
}

std::string Pol(const std::string& records) {
  std::string out = "PReg";
  AppendNumber(out, 1);
  return out + records;
}

std::string Text(const std::string& utf8) { return Bytes(Units(utf8)); }

TEST(SettingsFileReader, EveryRecordOfARegistryPolOnTheSideItIsReadFor) {
  const std::string key = "Software\\Policies\\Lumbrel";
  const std::string records =
      Record(key, "Text", 1, Text("значение")) +
      Record(key, "Number", 4, std::string("\x2a\0\0\0", 4)) +
      Record(key, "", 1, Text("по умолчанию")) + Record(key + "\\New", "", 0, "") +
      Record(key, "", 3, "") + Record(key, "**del.Gone", 1, Text(" ")) +
      Record(key, "**DEL.Case", 1, Text(" ")) + Record(key, "**delvals.", 1, Text(" ")) +
      Record(key, "**DeleteValues", 1, Text("a;b;;c")) +
      Record(key, "**DeleteKeys", 1, Text("Old;Older")) +
      Record(key, "**soft.Soft", 4, std::string("\1\0\0\0", 4)) +
      Record("Software\\Classes\\.lumbrel", "a;b]c", 1, Text("x"));
  for (const RegistryRoot root : {kMachine, kUser}) {
    SCOPED_TRACE(platform::RootKeyName(root));
    Want all = Delete(root, key, "");
    all.all = true;
    Want soft = Set(root, key, "Soft", {4, {1, 0, 0, 0}});
    soft.soft = true;
    const auto contents = core::ReadPolFile(Pol(records), root);
    EXPECT_EQ(
        Lines(contents),
        Lines({Set(root, key, "Text", Sz("значение")),
               Set(root, key, "Number", {4, {0x2a, 0, 0, 0}}),
               Set(root, key, "", Sz("по умолчанию")), Create(root, key + "\\New"),
               Set(root, key, "", {3, {}}), Delete(root, key, "Gone"), Delete(root, key, "Case"),
               all, Delete(root, key, "a"), Delete(root, key, "b"), Delete(root, key, "c"),
               Remove(root, key + "\\Old"), Remove(root, key + "\\Older"), soft,
               Set(root, "Software\\Classes\\.lumbrel", "a;b]c", Sz("x"))}));
    EXPECT_TRUE(contents.notApplied.empty());
    EXPECT_EQ(contents.changes[5].change.setting, key + " : **del.Gone");
  }
}

TEST(SettingsFileReader, ASecureKeyAndUnknownPolicyCodesAreListedAsNotApplied) {
  const std::string first = Record("Software\\A", "**SecureKey", 4, std::string("\1\0\0\0", 4));
  const std::string second = Record("Software\\B", "**Comment:x", 1, Text("y"));
  const auto contents = core::ReadPolFile(
      Pol(first + second + Record("Software\\C", "V", 4, std::string(4, '\0'))), kMachine);
  EXPECT_EQ(Lines(contents), Lines({Set(kMachine, "Software\\C", "V", {4, {0, 0, 0, 0}})}));
  EXPECT_EQ(
      contents.notApplied,
      (std::vector<std::string>{
          "Байт 8: HKEY_LOCAL_MACHINE\\Software\\A : «**SecureKey» — права доступа к разделу "
          "файл задаёт, а здесь они не применяются",
          "Байт " + std::to_string(8 + first.size()) +
              ": HKEY_LOCAL_MACHINE\\Software\\B : «**Comment:x» — команда политики неизвестна "
              "и не применяется"}));
}

TEST(SettingsFileReader, ARegistryPolThatCannotBeReadNamesTheByteAndTheReason) {
  const std::string good = Record("K", "V", 4, std::string(4, '\0'));
  std::string version2 = "PReg";
  AppendNumber(version2, 2);
  const std::string open = Bytes(Units("[K", false));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"PRe", "Байт 0: файл не начинается с «PReg»: это не Registry.pol."},
      {"QReg\1\0\0\0", "Байт 0: файл не начинается с «PReg»: это не Registry.pol."},
      {version2, "Байт 4: версия файла 2, а читается только версия 1."},
      {Pol(good + "x"),
       "Байт " + std::to_string(8 + good.size()) + ": файл обрывается: ожидается «[»."},
      {Pol(good + Bytes(Units("(", false))),
       "Байт " + std::to_string(8 + good.size()) + ": ожидается «[»."},
      {Pol(open), "Байт 12: файл обрывается: ожидается имя раздела."},
      {Pol(open + std::string(2, '\0') + Bytes(Units(",", false))), "Байт 14: ожидается «;»."},
      {Pol(good.substr(0, 16)), "Байт 22: файл обрывается: ожидается тип значения."},
      {Pol(good.substr(0, good.size() - 6)),
       "Байт 34: данные записи (размер 4) выходят за конец файла."},
      {Pol(good.substr(0, good.size() - 2) + Bytes(Units(">", false))), "Байт 38: ожидается «]»."},
  };
  for (const auto& [bytes, message] : cases) {
    SCOPED_TRACE(message);
    try {
      core::ReadPolFile(bytes, kMachine);
      ADD_FAILURE() << "read without an error";
    } catch (const core::SettingsFileError& error) {
      EXPECT_EQ(error.Message(), message);
    }
  }
}

TEST(SettingsFileReader, APolicyFileIsKnownByItsHeaderAndItsSideByItsFolder) {
  std::string version2 = "PReg";
  AppendNumber(version2, 2);
  EXPECT_TRUE(core::IsPolicyFile(Pol("")));
  EXPECT_TRUE(core::IsPolicyFile(Pol(Record("K", "V", 0, ""))));
  EXPECT_FALSE(core::IsPolicyFile(version2));
  EXPECT_FALSE(core::IsPolicyFile("PReg"));
  EXPECT_FALSE(core::IsPolicyFile(Wide(kHeader, true)));
  const std::vector<std::pair<std::string, std::optional<RegistryRoot>>> paths = {
      {"C:\\GPO\\{1}\\Machine\\Registry.pol", kMachine},
      {"C:\\GPO\\{1}\\USER\\registry.pol", kUser},
      {"/tmp/gpo/machine/Registry.pol", kMachine},
      {"Machine/Registry.pol", kMachine},
      {"C:\\GPO\\Registry.pol", std::nullopt},
      {"Registry.pol", std::nullopt},
      {"C:\\Machines\\Registry.pol", std::nullopt},
      {"C:\\Machine.old\\Registry.pol", std::nullopt},
  };
  for (const auto& [path, root] : paths) EXPECT_EQ(core::PolicyRootOf(path), root) << path;
}

// ----- files -----

std::string ReadError(const std::string& path, std::optional<RegistryRoot> root) {
  try {
    core::ReadSettingsFile(path, root);
  } catch (const core::SettingsFileError& error) {
    return error.Message();
  }
  return "read without an error";
}

TEST(SettingsFileReader, AFileIsReadByItsContentAndRefusedWithItsNameWhenItCannotBe) {
  testsupport::TempFolder folder;
  const std::string reg = folder.File("settings.txt");
  const std::string pol = folder.File("Registry.pol");
  const std::string bad = folder.File("bad.reg");
  const std::string big = folder.File("big.reg");
  testsupport::WriteBytes(reg, Wide(kHeader + kKey + "\"A\"=-\r\n", true));
  testsupport::WriteBytes(pol, Pol(Record("K", "V", 4, std::string(4, '\0'))));
  testsupport::WriteBytes(bad, Wide(kHeader + kKey + "\"A\"=dword:x\r\n", false));
  testsupport::WriteBytes(big, Wide(kHeader, true));
  std::filesystem::resize_file(big, core::kSettingsFileLimit + 1);

  EXPECT_EQ(Lines(core::ReadSettingsFile(reg, std::nullopt)),
            Lines({Create(kUser, kSoft), Delete(kUser, kSoft, "A")}));
  EXPECT_EQ(Lines(core::ReadSettingsFile(pol, kUser)),
            Lines({Set(kUser, "K", "V", {4, {0, 0, 0, 0}})}));
  EXPECT_EQ(ReadError(pol, std::nullopt),
            "Файл «" + pol +
                "» не прочитан.\nНе указано, для компьютера (HKEY_LOCAL_MACHINE) или для "
                "пользователя (HKEY_CURRENT_USER) этот файл политики.");
  EXPECT_EQ(
      ReadError(bad, std::nullopt),
      "Файл «" + bad +
          "» не прочитан.\nСтрока 4: после «dword:» ожидается от 1 до 8 шестнадцатеричных цифр.");
  EXPECT_EQ(ReadError(big, std::nullopt),
            "Файл «" + big +
                "» не прочитан.\nФайл больше 64 МБ: файлы настроек такого размера не читаются.");
  EXPECT_EQ(ReadError(folder.File("absent.reg"), std::nullopt),
            "Файл «" + folder.File("absent.reg") + "» не прочитан.\nТакого файла нет.");
}

// ----- the journal's exports read back -----

std::vector<const core::JournalRecord*> Pointers(const std::vector<core::JournalRecord>& records) {
  std::vector<const core::JournalRecord*> pointers;
  for (const core::JournalRecord& record : records) pointers.push_back(&record);
  return pointers;
}

Want FromRow(const Row& row, RegistryRoot root, const std::string& key) {
  switch (row.act) {
    case Act::Set:
      return Set(root, key, row.name, row.value);
    case Act::Delete:
      return Delete(root, key, row.name);
    case Act::Create:
      return Create(root, key);
    case Act::Remove:
      break;
  }
  return Remove(root, key);
}

TEST(SettingsFileReader, EveryRegExportReadsBackAsItsPlacesBothWays) {
  for (const exportcases::Case& one : exportcases::Cases()) {
    for (const bool revert : {false, true}) {
      SCOPED_TRACE(one.what + (revert ? ", откат" : ""));
      const auto result =
          core::ExportRecords(core::ExportFormat::Reg, Pointers(one.records), revert);
      ASSERT_EQ(result.files.size(), 1u);
      // Each section's [key] line creates its key, which the values in it
      // need anyway: where the export had no created key, the line adds one.
      std::vector<Want> places;
      std::string section;
      for (const Row& row :
           exportcases::Carried((revert ? one.revert : one.live).rows, core::ExportFormat::Reg)) {
        const std::string at = platform::RootKeyName(row.root) + "\\" + row.key;
        if (at != section && row.act != Act::Create && row.act != Act::Remove) {
          places.push_back(Create(row.root, row.key));
        }
        section = at;
        places.push_back(FromRow(row, row.root, row.key));
      }
      const auto contents = core::ReadRegFile(result.files[0].bytes);
      EXPECT_EQ(Lines(contents), Lines(places));
      EXPECT_TRUE(contents.notApplied.empty());
    }
  }
}

TEST(SettingsFileReader, EveryPolicyExportReadsBackAsItsPlacesOnBothSidesBothWays) {
  for (const exportcases::Case& one : exportcases::Cases()) {
    for (const bool revert : {false, true}) {
      SCOPED_TRACE(one.what + (revert ? ", откат" : ""));
      const auto result =
          core::ExportRecords(core::ExportFormat::Pol, Pointers(one.records), revert);
      const auto rows =
          exportcases::Carried((revert ? one.revert : one.live).rows, core::ExportFormat::Pol);
      for (const RegistryRoot side : {kMachine, kUser}) {
        // A machine's policy holds the classes below Software\Classes, and
        // they come back there.
        std::vector<Want> places;
        for (const Row& row : rows) {
          if ((row.root == kUser) != (side == kUser)) continue;
          const std::string key =
              row.root == RegistryRoot::ClassesRoot ? "Software\\Classes\\" + row.key : row.key;
          places.push_back(FromRow(row, side, key));
        }
        const std::string file = side == kUser ? "User\\Registry.pol" : "Machine\\Registry.pol";
        const core::ExportFile* found = nullptr;
        for (const core::ExportFile& exported : result.files) {
          if (exported.relativePath == file) found = &exported;
        }
        ASSERT_EQ(found != nullptr, !places.empty()) << file;
        if (!found) continue;
        const auto contents = core::ReadPolFile(found->bytes, side);
        EXPECT_EQ(Lines(contents), Lines(places)) << file;
        EXPECT_TRUE(contents.notApplied.empty());
      }
    }
  }
}

// Every case in one export: the sections of a key that several cases change
// are one, so the places come back in another order, each once.
TEST(SettingsFileReader, TheExportOfAllCasesAtOnceReadsBackAsAllTheirPlaces) {
  std::vector<const core::JournalRecord*> records;
  for (const exportcases::Case& one : exportcases::Cases()) {
    for (const core::JournalRecord& record : one.records) records.push_back(&record);
  }
  for (const bool revert : {false, true}) {
    SCOPED_TRACE(revert ? "откат" : "изменения");
    std::vector<Want> reg;
    std::vector<Want> pol;
    std::set<std::string> sections;
    for (const exportcases::Case& one : exportcases::Cases()) {
      const auto& rows = (revert ? one.revert : one.live).rows;
      for (const Row& row : exportcases::Carried(rows, core::ExportFormat::Reg)) {
        const std::string at = text::UpperAscii(platform::RootKeyName(row.root) + "\\" + row.key);
        if (sections.insert(at).second && row.act != Act::Remove) {
          reg.push_back(Create(row.root, row.key));
        }
        if (row.act != Act::Create) reg.push_back(FromRow(row, row.root, row.key));
      }
      for (const Row& row : exportcases::Carried(rows, core::ExportFormat::Pol)) {
        const bool classes = row.root == RegistryRoot::ClassesRoot;
        pol.push_back(FromRow(row, classes ? kMachine : row.root,
                              classes ? "Software\\Classes\\" + row.key : row.key));
      }
    }
    auto sorted = [](std::vector<std::string> lines) {
      std::sort(lines.begin(), lines.end());
      return lines;
    };
    const auto regFile = core::ExportRecords(core::ExportFormat::Reg, records, revert);
    EXPECT_EQ(sorted(Lines(core::ReadRegFile(regFile.files.at(0).bytes))), sorted(Lines(reg)));
    std::vector<std::string> read;
    for (const core::ExportFile& file :
         core::ExportRecords(core::ExportFormat::Pol, records, revert).files) {
      if (file.relativePath == "gpt.ini") continue;
      const RegistryRoot side = file.relativePath.rfind("User", 0) == 0 ? kUser : kMachine;
      for (const std::string& line : Lines(core::ReadPolFile(file.bytes, side)))
        read.push_back(line);
    }
    EXPECT_EQ(sorted(read), sorted(Lines(pol)));
  }
}

// The native tests are a debug build, often beside other work: the goal of a
// second is the limit; the Win32 tests time the program's own build.
TEST(SettingsFileReader, TenThousandValuesAreReadWithinASecond) {
  const std::string bytes = core::RegFileBytes(testsupport::ManyValuesRegText());
  const auto start = std::chrono::steady_clock::now();
  const auto contents = core::ReadRegFile(bytes);
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  std::printf("10 000 values (%zu bytes) read in %lld ms\n", bytes.size(),
              static_cast<long long>(elapsed.count()));
  EXPECT_EQ(contents.changes.size(), 10100u);
  EXPECT_EQ(contents.changes.back().change.action, PlaceAction::DeleteValue);
  EXPECT_EQ(contents.changes[3].change.value.data.size(), 32u);
  EXPECT_LT(elapsed.count(), 1000);
}

}  // namespace
