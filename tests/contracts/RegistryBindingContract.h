#pragma once
// The registry binding of external-frame items, run on every store: the
// in-memory store natively and under Wine, and the real registry under Wine.
// Items come from small settings databases written to temporary files, or
// from the factory database with their KeyName moved below the test's key.
//
// A traits type gives the store as for the registry contract (Make,
// ScratchKey, Cleanup), and also `static std::string FactorySource()` (the
// factory database's UTF-8 source) and `static bool MakeReadOnly(
// platform::RegistryStore&, const std::string& path)`, which turns an existing
// key below HKEY_CURRENT_USER into one the user may only read (false when
// the store does not refuse full access to it afterwards).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "database/DIniFile.h"
#include "external/RegistryBinding.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace binding_scenarios {

// The in-memory store, which both executables have; `factorySource` names
// the factory database's UTF-8 source where the executable finds it.
template <std::string (*factorySource)()>
struct MemoryStore {
  static std::unique_ptr<platform::RegistryStore> Make() {
    return std::make_unique<platform::MemoryRegistryStore>();
  }
  static std::string ScratchKey() { return "Software\\LumbrelTests\\Scratch"; }
  static void Cleanup(platform::RegistryStore&, const std::string&) {}
  static std::string FactorySource() { return factorySource(); }
  static bool MakeReadOnly(platform::RegistryStore& store, const std::string& path) {
    return static_cast<platform::MemoryRegistryStore&>(store).SetKeyReadOnly(
        platform::RegistryRoot::CurrentUser, path, true);
  }
};

using external::ItemKind;
using platform::RegistryRoot;
using platform::RegistryValue;
using platform::TRegistry;
namespace registry_type = platform::registry_type;

const char kNumbersOnly[] = "Ошибочный символ: можно вводить только числа";

inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A stored value as one line: "absent", "REG_SZ \"text\"", "REG_DWORD 500",
// "REG_BINARY 01000000" or the type code and the bytes.
inline std::string Describe(const std::optional<RegistryValue>& value) {
  if (!value) return "absent";
  std::ostringstream out;
  const auto& data = value->data;
  if (value->type == registry_type::String) {
    std::wstring wide;
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
      const wchar_t unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
      if (unit == 0) break;
      wide.push_back(unit);
    }
    out << "REG_SZ \"" << text::Narrow(wide) << "\"";
  } else if (value->type == registry_type::Integer && data.size() == 4) {
    out << "REG_DWORD "
        << static_cast<std::int32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                     static_cast<std::uint32_t>(data[3]) << 24);
  } else {
    out << (value->type == registry_type::Binary ? std::string("REG_BINARY")
                                                 : "type " + std::to_string(value->type))
        << " ";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (const std::uint8_t byte : data) out << kDigits[byte >> 4] << kDigits[byte & 15];
  }
  return out.str();
}

template <typename Traits>
class RegistryBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = Traits::Make();
    scoped_ = std::make_unique<platform::ScopedRegistryStore>(*store_);
    scratch_ = Traits::ScratchKey();
    static unsigned counter = 0;
    file_ = std::filesystem::temp_directory_path() /
            ("lumbrel-binding-" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
             std::to_string(++counter) + ".ini");
  }
  void TearDown() override {
    if (database_) database_->SetModified(false);
    database_.reset();
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    scoped_.reset();
    Traits::Cleanup(*store_, scratch_);
  }

  // The KeyName of the test's own key, or of a key below it.
  std::string Key(const std::string& relative = "") const {
    return "HKEY_CURRENT_USER\\" + Path(relative);
  }
  std::string Path(const std::string& relative = "") const {
    return relative.empty() ? scratch_ : scratch_ + "\\" + relative;
  }

  // A settings database of the given UTF-8 text, in which "$KEY" stands for
  // Key(); written as the program's files are, Windows-1251 with CR LF.
  database::TDIniFile& Database(const std::string& text) {
    std::string crlf;
    for (const char c : ReplaceAll(text, "$KEY", Key())) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    std::ofstream(file_, std::ios::binary) << text::ToCp1251(crlf);
    database_ = std::make_unique<database::TDIniFile>(file_.string());
    return *database_;
  }

  // The factory database's sections, with every KeyName moved below Key():
  // "HKEY_CLASSES_ROOT\lnkfile" becomes Key("HKEY_CLASSES_ROOT\lnkfile").
  database::TDIniFile& Factory(std::initializer_list<std::string> sections) {
    std::ifstream in(Traits::FactorySource(), std::ios::binary);
    std::istringstream source(std::string(std::istreambuf_iterator<char>(in), {}));
    std::string text, line;
    bool inside = false;
    while (std::getline(source, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line.front() == '[') {
        inside = std::find(sections.begin(), sections.end(), line.substr(1, line.size() - 2)) !=
                 sections.end();
      }
      if (!inside) continue;
      if (line.rfind("KeyName=", 0) == 0) line = "KeyName=" + Key(line.substr(8));
      text += line + "\n";
    }
    EXPECT_FALSE(text.empty()) << "no such sections in " << Traits::FactorySource();
    return Database(text);
  }

  // The registry as the test sees it, beside the binding.
  TRegistry At(const std::string& relative = "") {
    TRegistry registry(*store_);
    EXPECT_TRUE(registry.OpenKey(Path(relative), true)) << relative;
    return registry;
  }
  void PutBinary(const std::string& relative, const std::string& name,
                 std::vector<std::uint8_t> bytes) {
    At(relative).WriteBinaryData(name, bytes);
  }
  std::string Stored(const std::string& relative, const std::string& name) {
    auto key = store_->OpenKey(RegistryRoot::CurrentUser, Path(relative), false, true);
    return key ? Describe(key->QueryValue(name)) : "absent";
  }
  bool KeyExists(const std::string& relative) {
    return store_->OpenKey(RegistryRoot::CurrentUser, Path(relative), false, true) != nullptr;
  }

  external::ShowMessageProc Messages() {
    return [this](const std::string& message) { messages_.push_back(message); };
  }

  std::unique_ptr<platform::RegistryStore> store_;
  std::unique_ptr<platform::ScopedRegistryStore> scoped_;
  std::string scratch_;
  std::filesystem::path file_;
  std::unique_ptr<database::TDIniFile> database_;
  std::vector<std::string> messages_;
};

TYPED_TEST_SUITE_P(RegistryBinding);

constexpr const char* kExplorer =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";

TYPED_TEST_P(RegistryBinding, BinDataNoCloseShowsEveryStoredStateAndStoresItsClicks) {
  const auto& db = this->Factory({"0009"});
  ASSERT_EQ(db.ReadString("0009", "KeyValue", ""), "NoClose");
  const std::string at = kExplorer;
  struct Case {
    const char* stored;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
    bool checked;
  };
  for (const Case& c : {Case{"absent", 0, {}, false},
                        Case{"01 00 00 00", registry_type::Binary, {1, 0, 0, 0}, true},
                        Case{"02 00 00 00", registry_type::Binary, {2, 0, 0, 0}, true},
                        Case{"00 00 00 00", registry_type::Binary, {0, 0, 0, 0}, false},
                        Case{"empty binary", registry_type::Binary, {}, false},
                        Case{"REG_DWORD 1", registry_type::Integer, {1, 0, 0, 0}, false}}) {
    {
      TRegistry registry = this->At(at);
      (void)registry.DeleteValue("NoClose");
      if (c.type == registry_type::Integer) registry.WriteInteger("NoClose", 1);
      if (c.type == registry_type::Binary) registry.WriteBinaryData("NoClose", c.data);
    }
    EXPECT_EQ(external::ReadCheckBoxState(db, "0009"), c.checked) << c.stored;
  }

  this->PutBinary(at, "NoClose", {});
  EXPECT_TRUE(external::WriteCheckBox(true, db, "0009", this->Messages()));
  EXPECT_EQ(this->Stored(at, "NoClose"), "REG_BINARY 01000000");
  EXPECT_TRUE(external::ReadCheckBoxState(db, "0009"));
  EXPECT_TRUE(external::WriteCheckBox(false, db, "0009", this->Messages()));
  EXPECT_EQ(this->Stored(at, "NoClose"), "absent");
  EXPECT_FALSE(external::ReadCheckBoxState(db, "0009"));
  EXPECT_TRUE(this->messages_.empty());
}

TYPED_TEST_P(RegistryBinding, EmptyStringIsShortcutItemStoresCheckedAsAbsent) {
  const auto& db = this->Factory({"0005"});
  const std::string at = "HKEY_CLASSES_ROOT\\lnkfile";
  ASSERT_EQ(db.ReadString("0005", "KeyName", ""), this->Key(at));
  EXPECT_TRUE(external::ReadCheckBoxState(db, "0005")) << "key absent";
  this->At(at);
  EXPECT_TRUE(external::ReadCheckBoxState(db, "0005")) << "value absent";
  this->At(at).WriteString("IsShortcut", "");
  EXPECT_FALSE(external::ReadCheckBoxState(db, "0005")) << "empty";
  this->At(at).WriteString("IsShortcut", "yes");
  EXPECT_TRUE(external::ReadCheckBoxState(db, "0005")) << "not empty";

  EXPECT_TRUE(external::WriteCheckBox(false, db, "0005", this->Messages()));
  EXPECT_EQ(this->Stored(at, "IsShortcut"), "REG_SZ \"\"");
  EXPECT_TRUE(external::WriteCheckBox(true, db, "0005", this->Messages()));
  EXPECT_EQ(this->Stored(at, "IsShortcut"), "absent");
}

TYPED_TEST_P(RegistryBinding, DwordWithDefineStatusOneIsCheckedOnlyForValueOn) {
  // The factory item, and the same with ValueOn written in hexadecimal.
  auto& db = this->Factory({"0059"});
  const std::string at = "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\control\\FileSystem";
  for (const char* on : {"500", "$1F4", "0x1f4", " +500"}) {
    db.WriteString("0059", "ValueOn", on);
    struct Case {
      std::optional<std::int32_t> stored;
      bool checked;
    };
    for (const Case& c : {Case{500, true}, Case{1, false}, Case{0, false}, Case{-500, false},
                          Case{std::nullopt, false}}) {
      TRegistry registry = this->At(at);
      (void)registry.DeleteValue("ContigFileAllocSize");
      if (c.stored) registry.WriteInteger("ContigFileAllocSize", *c.stored);
      EXPECT_EQ(external::ReadCheckBoxState(db, "0059"), c.checked)
          << on << " stored " << (c.stored ? std::to_string(*c.stored) : "nothing");
    }
    this->At(at).WriteString("ContigFileAllocSize", "500");
    EXPECT_FALSE(external::ReadCheckBoxState(db, "0059")) << "a string is not the number";

    EXPECT_TRUE(external::WriteCheckBox(true, db, "0059", this->Messages()));
    EXPECT_EQ(this->Stored(at, "ContigFileAllocSize"), "REG_DWORD 500") << on;
    EXPECT_TRUE(external::WriteCheckBox(false, db, "0059", this->Messages()));
    EXPECT_EQ(this->Stored(at, "ContigFileAllocSize"), "absent") << on;
  }
  // A ValueOn that is no number: the box shows IfNoValue, a click writes 0.
  db.WriteString("0059", "ValueOn", "500 kB");
  this->At(at).WriteInteger("ContigFileAllocSize", 500);
  EXPECT_FALSE(external::ReadCheckBoxState(db, "0059"));
  db.WriteString("0059", "IfNoValue", "1");
  EXPECT_TRUE(external::ReadCheckBoxState(db, "0059"));
  db.WriteString("0059", "DeleteValue", "0");
  EXPECT_TRUE(external::WriteCheckBox(true, db, "0059", this->Messages()));
  EXPECT_EQ(this->Stored(at, "ContigFileAllocSize"), "REG_DWORD 0");
}

TYPED_TEST_P(RegistryBinding, AnEmptyKeyValueNamesTheDefaultValue) {
  const auto& db = this->Database(R"([Default]
Type=CheckBox
Title=По умолчанию
KeyName=$KEY\Default
KeyValue=
ValueType=String
ValueOn=On
ValueOff=Off
IfNoValue=1
DefineStatus=1
DeleteValue=0
)");
  EXPECT_TRUE(external::ReadCheckBoxState(db, "Default"));
  this->At("Default").WriteString("Other", "On");
  EXPECT_TRUE(external::ReadCheckBoxState(db, "Default")) << "only the default value counts";
  EXPECT_TRUE(external::WriteCheckBox(false, db, "Default", this->Messages()));
  EXPECT_EQ(this->Stored("Default", ""), "REG_SZ \"Off\"");
  EXPECT_FALSE(external::ReadCheckBoxState(db, "Default"));
  EXPECT_TRUE(external::WriteCheckBox(true, db, "Default", this->Messages()));
  EXPECT_EQ(this->Stored("Default", ""), "REG_SZ \"On\"");
  EXPECT_EQ(this->Stored("Default", "Other"), "REG_SZ \"On\"");
  this->At("Default").WriteString("", "ON");
  EXPECT_TRUE(external::ReadCheckBoxState(db, "Default"));
}

TYPED_TEST_P(RegistryBinding, StringFoldsLatinLettersOnlyAndCaseStringFoldsNone) {
  auto& db = this->Database(R"([Case]
Type=CheckBox
KeyName=$KEY
KeyValue=Text
DefineStatus=1
IfNoValue=0
)");
  struct Case {
    const char* type;
    const char* on;
    const char* stored;
    bool checked;
  };
  for (const Case& c :
       {Case{"String", "c_1251.nls", "C_1251.NLS", true}, Case{"String", "Пуск", "ПУСК", false},
        Case{"String", "Пуск", "Пуск", true}, Case{"String", "Пуск Start", "Пуск START", true},
        Case{"CaseString", "c_1251.nls", "C_1251.NLS", false},
        Case{"CaseString", "Пуск", "ПУСК", false}, Case{"CaseString", "Пуск", "Пуск", true}}) {
    db.WriteString("Case", "ValueType", c.type);
    db.WriteString("Case", "ValueOn", c.on);
    this->At().WriteString("Text", c.stored);
    EXPECT_EQ(external::ReadCheckBoxState(db, "Case"), c.checked)
        << c.type << ": " << c.stored << " against " << c.on;
  }
  // DefineStatus 0: checked unless the data equals ValueOff, by the same rules.
  db.WriteString("Case", "DefineStatus", "0");
  db.WriteString("Case", "ValueOff", "выкл off");
  db.WriteString("Case", "ValueType", "String");
  this->At().WriteString("Text", "выкл OFF");
  EXPECT_FALSE(external::ReadCheckBoxState(db, "Case"));
  this->At().WriteString("Text", "ВЫКЛ off");
  EXPECT_TRUE(external::ReadCheckBoxState(db, "Case"));
  db.WriteString("Case", "ValueType", "casestring");
  this->At().WriteString("Text", "выкл OFF");
  EXPECT_TRUE(external::ReadCheckBoxState(db, "Case"));
}

TYPED_TEST_P(RegistryBinding, ValueTypeMatchesInAnyCaseAndAnUnknownOneOnlyDeletes) {
  auto& db = this->Database(R"([Number]
Type=CheckBox
KeyName=$KEY
KeyValue=Number
ValueOn=1
ValueOff=0
DefineStatus=0
IfNoValue=0
DeleteValue=0
)");
  for (const char* type : {"DWORD", "dword", "DWord"}) {
    db.WriteString("Number", "ValueType", type);
    this->At().WriteInteger("Number", 7);
    EXPECT_TRUE(external::ReadCheckBoxState(db, "Number")) << type;
    EXPECT_TRUE(external::WriteCheckBox(false, db, "Number", this->Messages()));
    EXPECT_EQ(this->Stored("", "Number"), "REG_DWORD 0") << type;
    EXPECT_FALSE(external::ReadCheckBoxState(db, "Number")) << type;
  }
  for (const char* type : {"Binary", "", "DWORDS"}) {
    db.WriteString("Number", "ValueType", type);
    for (const char* ifNoValue : {"0", "1"}) {
      db.WriteString("Number", "IfNoValue", ifNoValue);
      this->At().WriteInteger("Number", 7);
      EXPECT_EQ(external::ReadCheckBoxState(db, "Number"), ifNoValue[0] == '1') << type;
      EXPECT_TRUE(external::WriteCheckBox(true, db, "Number", this->Messages()));
      EXPECT_EQ(this->Stored("", "Number"), "absent") << type;
    }
  }
  EXPECT_TRUE(this->messages_.empty());
}

TYPED_TEST_P(RegistryBinding, HiveNamesFoldAsciiCaseAndAnythingElseMeansCurrentUser) {
  auto& db = this->Database(R"([Item]
Type=EditText
KeyValue=Where
)");
  const auto write = [&](const std::string& keyName, const std::string& text) {
    db.WriteString("Item", "KeyName", keyName);
    return external::WriteEditText(text, db, "Item", this->Messages());
  };
  EXPECT_TRUE(write("hkey_current_user\\" + this->Path("Lower"), "lower"));
  EXPECT_EQ(this->Stored("Lower", "Where"), "REG_SZ \"lower\"");
  // An abbreviation is no hive: the rest of the text is the path below HKEY_CURRENT_USER.
  EXPECT_TRUE(write("HKCU\\" + this->Path("Abbreviated"), "short"));
  EXPECT_EQ(this->Stored("Abbreviated", "Where"), "REG_SZ \"short\"");
  EXPECT_TRUE(write("HKEY_CURRENT_USER\\" + this->Path("Trailing") + "\\", "trailing"));
  EXPECT_EQ(this->Stored("Trailing", "Where"), "REG_SZ \"trailing\"");
  EXPECT_EQ(external::ReadEditText(db, "Item"), "trailing");
  // Without a backslash the whole text is the key below HKEY_CURRENT_USER.
  const std::string lone = "LumbrelTests-" + this->scratch_.substr(this->scratch_.rfind('\\') + 1);
  EXPECT_TRUE(write(lone, "lone"));
  {
    TRegistry registry(*this->store_);
    ASSERT_TRUE(registry.OpenKey(lone, false));
    EXPECT_EQ(registry.ReadString("Where"), "lone");
    registry.CloseKey();
    EXPECT_TRUE(registry.DeleteKey(lone));
  }
  auto key = external::OpenItemKey("HKEY_CURRENT_USER\\" + this->Path("Missing"), false);
  EXPECT_EQ(key, nullptr);
  EXPECT_FALSE(this->KeyExists("Missing")) << "reading creates nothing";
  key = external::OpenItemKey("HKEY_CURRENT_USER\\" + this->Path("Lower"), false);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->RootKey(), RegistryRoot::CurrentUser);
  // Opened for reading with read access only, so a key the user may only
  // read shows as well.
  EXPECT_THROW(key->WriteString("Writable", "no"), platform::RegistryError);
  EXPECT_EQ(this->Stored("Lower", "Writable"), "absent");
}

TYPED_TEST_P(RegistryBinding, DwordEditIsWrittenAtEveryKeystroke) {
  for (const char* deleteValue : {"0", "1"}) {
    auto& db = this->Database(std::string(R"([Edit]
Type=EditText
Title=Размер
KeyName=$KEY\Edit
KeyValue=Size
PathName=0
DWORD=1
DeleteValue=)") + deleteValue +
                              "\n");
    const bool deletes = deleteValue[0] == '1';
    struct Step {
      const char* text;
      const char* stored;
      bool refused;
    };
    for (const Step& step :
         {Step{"5", "REG_DWORD 5", false}, Step{"50", "REG_DWORD 50", false},
          Step{"5", "REG_DWORD 5", false}, Step{"", deletes ? "absent" : "REG_DWORD 5", true}}) {
      this->messages_.clear();
      EXPECT_EQ(external::WriteEditText(step.text, db, "Edit", this->Messages()), !step.refused);
      EXPECT_EQ(this->Stored("Edit", "Size"), step.stored)
          << deleteValue << " \"" << step.text << "\"";
      EXPECT_EQ(this->messages_,
                step.refused ? std::vector<std::string>{kNumbersOnly} : std::vector<std::string>{});
    }
  }
  auto& db = this->Database(R"([Edit]
Type=EditText
KeyName=$KEY
KeyValue=Size
DWORD=1
DeleteValue=1
)");
  this->At().WriteInteger("Size", 12);
  for (const char* text : {"12a", "1 2", "2147483648", "-2147483649", "1,5", "٣"}) {
    this->messages_.clear();
    EXPECT_FALSE(external::WriteEditText(text, db, "Edit", this->Messages())) << text;
    EXPECT_EQ(this->messages_, std::vector<std::string>{kNumbersOnly}) << text;
    EXPECT_EQ(this->Stored("", "Size"), "REG_DWORD 12") << text;
  }
  EXPECT_TRUE(external::WriteEditText("-1", db, "Edit", this->Messages()));
  EXPECT_EQ(this->Stored("", "Size"), "REG_DWORD -1");
  EXPECT_EQ(external::ReadEditText(db, "Edit"), "-1");
  EXPECT_TRUE(external::WriteEditText("2147483647", db, "Edit", this->Messages()));
  EXPECT_EQ(external::ReadEditText(db, "Edit"), "2147483647");
}

TYPED_TEST_P(RegistryBinding, EditTextReadsStringsNumbersAndPaths) {
  auto& db = this->Database(R"([Text]
Type=EditText
KeyName=$KEY
KeyValue=Value

[Number]
Type=EditText
KeyName=$KEY
KeyValue=Value
DWORD=1

[Path]
Type=EditText
KeyName=$KEY
KeyValue=Value
PathName=1
)");
  struct Case {
    const char* stored;
    const char* text;
    const char* number;
    const char* path;
  };
  TRegistry registry = this->At();
  for (const Case& c :
       {Case{"absent", "", "", ""}, Case{"Пуск", "Пуск", "", "Пуск"},
        Case{"%SystemRoot%", "%SystemRoot%", "", "%SystemRoot%"}, Case{"dword -1", "", "-1", ""},
        Case{"dword 500", "", "500", ""}, Case{"binary", "", "", ""}}) {
    (void)registry.DeleteValue("Value");
    const std::string stored = c.stored;
    if (stored == "dword -1")
      registry.WriteInteger("Value", -1);
    else if (stored == "dword 500")
      registry.WriteInteger("Value", 500);
    else if (stored == "binary")
      registry.WriteBinaryData("Value", std::vector<std::uint8_t>{1});
    else if (stored != "absent")
      registry.WriteString("Value", stored);
    EXPECT_EQ(external::ReadEditText(db, "Text"), c.text) << c.stored;
    EXPECT_EQ(external::ReadEditText(db, "Number"), c.number) << c.stored;
    EXPECT_EQ(external::ReadEditText(db, "Path"), c.path) << c.stored;
  }
  registry.CloseKey();
  db.WriteString("Text", "KeyName", this->Key("Missing"));
  EXPECT_EQ(external::ReadEditText(db, "Text"), "");
  EXPECT_FALSE(this->KeyExists("Missing"));

  // Writing: a string as it is typed; a path always as a string.
  EXPECT_TRUE(external::WriteEditText("Мой компьютер", db, "Text", this->Messages()));
  EXPECT_EQ(this->Stored("Missing", "Value"), "REG_SZ \"Мой компьютер\"");
  EXPECT_TRUE(external::WriteEditText("", db, "Text", this->Messages()));
  EXPECT_EQ(this->Stored("Missing", "Value"), "REG_SZ \"\"") << "DeleteValue is 0";
  db.WriteString("Text", "DeleteValue", "1");
  EXPECT_TRUE(external::WriteEditText("", db, "Text", this->Messages()));
  EXPECT_EQ(this->Stored("Missing", "Value"), "absent");
  db.WriteString("Path", "DWORD", "1");
  EXPECT_TRUE(external::WriteEditText("C:\\Windows\\notepad.exe", db, "Path", this->Messages()));
  EXPECT_EQ(this->Stored("", "Value"), "REG_SZ \"C:\\Windows\\notepad.exe\"");
  EXPECT_TRUE(this->messages_.empty());
}

TYPED_TEST_P(RegistryBinding, MalformedBinDataIsRefusedBeforeTheValueIsTouched) {
  auto& db = this->Database(R"([Bin]
Type=CheckBox
Title=Убрать из меню пункт "Поиск"
KeyName=$KEY\Policies
KeyValue=NoFind
ValueType=BinData
ValueOff=00000000
IfNoValue=0
DefineStatus=0
DeleteValue=1
)");
  for (const char* bad : {"0100000", "01 00 00 00", "0x010000", "01G00000", "01ОО", "1"}) {
    db.WriteString("Bin", "ValueOn", bad);
    this->messages_.clear();
    EXPECT_FALSE(external::WriteCheckBox(true, db, "Bin", this->Messages())) << bad;
    EXPECT_FALSE(this->KeyExists("Policies")) << "a missing key is not even created: " << bad;
    this->PutBinary("Policies", "NoFind", {2, 0, 0, 0});
    EXPECT_FALSE(external::WriteCheckBox(true, db, "Bin", this->Messages())) << bad;
    EXPECT_EQ(this->Stored("Policies", "NoFind"), "REG_BINARY 02000000") << bad;
    ASSERT_EQ(this->messages_.size(), 2u) << bad;
    EXPECT_EQ(this->messages_[1],
              std::string("Настройка «Убрать из меню пункт \"Поиск\"» не изменена: её двоичное "
                          "значение «") +
                  bad +
                  "» в базе настроек записано неверно. Нужны шестнадцатеричные цифры (0–9, "
                  "A–F), по две на каждый байт.");
    TRegistry registry(*this->store_);
    ASSERT_TRUE(registry.DeleteKey(this->Path("Policies")));
  }
  // The unchecked text is checked only when it is the one written.
  db.WriteString("Bin", "ValueOff", "0");
  db.WriteString("Bin", "ValueOn", "0a0B");
  EXPECT_TRUE(external::WriteCheckBox(true, db, "Bin", this->Messages()));
  EXPECT_EQ(this->Stored("Policies", "NoFind"), "REG_BINARY 0A0B");
  EXPECT_TRUE(external::ReadCheckBoxState(db, "Bin"));
  EXPECT_FALSE(external::WriteCheckBox(false, db, "Bin", this->Messages()));
  EXPECT_EQ(this->Stored("Policies", "NoFind"), "REG_BINARY 0A0B");
  db.WriteString("Bin", "ValueOn", "");
  EXPECT_TRUE(external::WriteCheckBox(true, db, "Bin", this->Messages()));
  EXPECT_EQ(this->Stored("Policies", "NoFind"), "REG_BINARY ") << "an empty text writes no bytes";
  EXPECT_FALSE(external::ReadCheckBoxState(db, "Bin")) << "an empty value says nothing";

  TRegistry registry = this->At();
  EXPECT_THROW(external::WriteBinaryValue(registry, "Direct", "ABC"), platform::Exception);
  EXPECT_FALSE(registry.ValueExists("Direct"));
  external::WriteBinaryValue(registry, "Direct", "ff00Aa");
  EXPECT_EQ(external::ReadBinaryValue(registry, "Direct"), "FF00AA");
  for (const char* unread : {"Absent", "Empty"}) {
    registry.WriteBinaryData("Empty", std::vector<std::uint8_t>{});
    try {
      (void)external::ReadBinaryValue(registry, unread);
      ADD_FAILURE() << unread;
    } catch (const platform::RegistryError& error) {
      EXPECT_EQ(error.Message(), "Error registry record");
    }
  }
}

TYPED_TEST_P(RegistryBinding, ItemChangedWritesByTheKindReadAgainAtEveryChange) {
  auto& db = this->Database(R"([Box]
Type=CHECKBOX
KeyName=$KEY
KeyValue=Box
ValueType=DWORD
ValueOn=1
ValueOff=0

[Edit]
Type=edittext
KeyName=$KEY
KeyValue=Edit

[Plugin]
Type=CheckBoxDll
DLL=Plugin.dll
KeyName=$KEY
KeyValue=Plugin

[Partial]
Type=Check
KeyName=$KEY
KeyValue=Partial
)");
  const auto changed = [&](const char* section, bool checked, const char* text) {
    return external::ItemChanged(db, section, checked, text, this->Messages());
  };
  EXPECT_EQ(changed("Box", true, "ignored"), ItemKind::CheckBox);
  EXPECT_EQ(this->Stored("", "Box"), "REG_DWORD 1");
  EXPECT_EQ(changed("Edit", true, "typed"), ItemKind::EditText);
  EXPECT_EQ(this->Stored("", "Edit"), "REG_SZ \"typed\"");
  EXPECT_EQ(changed("Plugin", true, "x"), ItemKind::CheckBoxDll);
  EXPECT_EQ(changed("Partial", true, "x"), ItemKind::None);
  EXPECT_EQ(changed("Missing", true, "x"), ItemKind::None);
  EXPECT_EQ(this->Stored("", "Plugin"), "absent");
  EXPECT_EQ(this->Stored("", "Partial"), "absent");

  // Nothing is kept between changes: the database as it stands now decides.
  db.WriteString("Box", "KeyValue", "Renamed");
  db.WriteString("Box", "ValueOn", "$10");
  EXPECT_EQ(changed("Box", true, ""), ItemKind::CheckBox);
  EXPECT_EQ(this->Stored("", "Renamed"), "REG_DWORD 16");
  EXPECT_EQ(this->Stored("", "Box"), "REG_DWORD 1");
  db.WriteString("Edit", "Type", "Text");
  EXPECT_EQ(changed("Edit", false, "again"), ItemKind::Text);
  EXPECT_EQ(this->Stored("", "Edit"), "REG_SZ \"typed\"");
  EXPECT_TRUE(this->messages_.empty());

  for (const auto& [type, kind] :
       {std::pair{"Text", ItemKind::Text}, std::pair{"SEPARATOR", ItemKind::Separator},
        std::pair{"checkboxDLL", ItemKind::CheckBoxDll}, std::pair{"CheckBox ", ItemKind::None}}) {
    db.WriteString("Partial", "Type", type);
    EXPECT_EQ(external::ReadItemKind(db, "Partial"), kind) << type;
  }
}

TYPED_TEST_P(RegistryBinding, AKeyTheUserMayOnlyReadShowsItsValueAndRefusesWritesByName) {
  auto& db = this->Database(R"([Guarded]
Type=CheckBox
Title=Защищённый
KeyName=$KEY\Guarded
KeyValue=Flag
ValueType=DWORD
ValueOn=1
ValueOff=0
IfNoValue=1
DefineStatus=1
DeleteValue=0

[GuardedEdit]
Type=EditText
KeyName=$KEY\Guarded
KeyValue=Flag
DWORD=1
)");
  this->At("Guarded").WriteInteger("Flag", 0);
  EXPECT_FALSE(external::ReadCheckBoxState(db, "Guarded"));
  EXPECT_EQ(external::ReadEditText(db, "GuardedEdit"), "0");
  ASSERT_TRUE(TypeParam::MakeReadOnly(*this->store_, this->Path("Guarded")));
  {
    TRegistry reader(*this->store_);
    ASSERT_TRUE(reader.OpenKeyReadOnly(this->Path("Guarded")));
    EXPECT_EQ(reader.ReadInteger("Flag"), 0) << "the user may still read it";
  }
  // Reading asks for read access only, so the stored state shows.
  EXPECT_FALSE(external::ReadCheckBoxState(db, "Guarded"));
  EXPECT_EQ(external::ReadEditText(db, "GuardedEdit"), "0");
  EXPECT_NE(external::OpenItemKey(this->Key("Guarded"), false), nullptr);
  EXPECT_EQ(external::OpenItemKey(this->Key("Guarded"), true), nullptr);

  const std::string refused = "Не удалось записать в реестр: " + this->Key("Guarded") +
                              "\nДля этого изменения нужны права администратора.";
  const auto refusal = [&](auto write) {
    try {
      write();
    } catch (const platform::RegistryError& error) {
      return error.Message();
    }
    return std::string("no error");
  };
  EXPECT_EQ(refusal([&] { external::WriteCheckBox(true, db, "Guarded", this->Messages()); }),
            refused);
  EXPECT_EQ(refusal([&] { external::WriteEditText("7", db, "GuardedEdit", this->Messages()); }),
            refused);
  EXPECT_EQ(this->messages_, std::vector<std::string>{});
  EXPECT_EQ(this->Stored("Guarded", "Flag"), "REG_DWORD 0");
}

REGISTER_TYPED_TEST_SUITE_P(RegistryBinding, BinDataNoCloseShowsEveryStoredStateAndStoresItsClicks,
                            EmptyStringIsShortcutItemStoresCheckedAsAbsent,
                            DwordWithDefineStatusOneIsCheckedOnlyForValueOn,
                            AnEmptyKeyValueNamesTheDefaultValue,
                            StringFoldsLatinLettersOnlyAndCaseStringFoldsNone,
                            ValueTypeMatchesInAnyCaseAndAnUnknownOneOnlyDeletes,
                            HiveNamesFoldAsciiCaseAndAnythingElseMeansCurrentUser,
                            DwordEditIsWrittenAtEveryKeystroke, EditTextReadsStringsNumbersAndPaths,
                            MalformedBinDataIsRefusedBeforeTheValueIsTouched,
                            ItemChangedWritesByTheKindReadAgainAtEveryChange,
                            AKeyTheUserMayOnlyReadShowsItsValueAndRefusesWritesByName);

}  // namespace binding_scenarios
