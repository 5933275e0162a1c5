#include "JournalExportCases.h"

#include "core/ExportText.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace exportcases {
namespace {

using core::ExportFormat;
using core::JournalRecord;
using platform::Change;
using platform::ChangeKind;
using platform::RegistryRoot;
using platform::RegistryTree;
using platform::RegistryValue;
namespace regtype = platform::registry_type;

constexpr const char* kKey = "Software\\LumbrelExport";

RegistryValue Sz(const std::string& text) { return {regtype::String, Utf16(text)}; }
RegistryValue Expand(const std::string& text) { return {regtype::ExpandString, Utf16(text)}; }
RegistryValue Bytes(std::uint32_t type, std::vector<std::uint8_t> data) {
  return {type, std::move(data)};
}
RegistryValue Multi(const std::vector<std::string>& texts) {
  RegistryValue value{regtype::MultiString, {}};
  for (const std::string& text : texts) {
    const auto units = Utf16(text);
    value.data.insert(value.data.end(), units.begin(), units.end());
  }
  value.data.insert(value.data.end(), {0, 0});
  return value;
}
RegistryValue Number(std::uint32_t type, std::uint64_t number, int size) {
  RegistryValue value{type, {}};
  for (int i = 0; i < size; ++i) value.data.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
  return value;
}

JournalRecord Record(Change change, const std::string& what) {
  static std::uint64_t lastId = 0;
  JournalRecord record;
  record.id = ++lastId;
  record.session = 1;
  record.action = record.id;
  record.time = "2027-01-02 08:00:00";
  record.context.frame = "Тест";
  record.context.setting = what;
  record.change = std::move(change);
  return record;
}

JournalRecord Value(const std::string& what, RegistryRoot root, const std::string& key,
                    const std::string& name, std::optional<RegistryValue> before,
                    std::optional<RegistryValue> after) {
  return Record(platform::RegistryValueChange(root, key, name, std::move(before), std::move(after)),
                what);
}

Row Set(RegistryRoot root, const std::string& key, const std::string& name, RegistryValue value) {
  return Row{root, key, name, Act::Set, std::move(value), {}};
}
Row Delete(RegistryRoot root, const std::string& key, const std::string& name) {
  return Row{root, key, name, Act::Delete, {}, {}};
}
Row KeyRow(Act act, RegistryRoot root, const std::string& key) {
  return Row{root, key, "", act, {}, {}};
}

std::vector<Case> MakeCases() {
  const RegistryRoot user = RegistryRoot::CurrentUser;
  const RegistryRoot machine = RegistryRoot::LocalMachine;
  const std::string hkcu = std::string("HKEY_CURRENT_USER\\") + kKey;
  const std::string hklm = std::string("HKEY_LOCAL_MACHINE\\") + kKey;
  std::vector<Case> cases;

  cases.push_back({"строка",
                   {Value("строка", user, kKey, "Text", Sz("было"), Sz("стало"))},
                   {{Set(user, kKey, "Text", Sz("стало"))},
                    "[" + hkcu + "]\r\n\"Text\"=\"стало\"\r\n\r\n",
                    R"(    - name: 'Тест: строка'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'Text'
        data: 'стало'
        type: string
)",
                    R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: строка'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'Text'
        ValueType: String
        ValueData: 'стало'
        Ensure: Present
        Force: true
)",
                    ""},
                   {{Set(user, kKey, "Text", Sz("было"))},
                    "[" + hkcu + "]\r\n\"Text\"=\"было\"\r\n\r\n",
                    R"(    - name: 'Тест: строка'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'Text'
        data: 'было'
        type: string
)",
                    R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: строка'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'Text'
        ValueType: String
        ValueData: 'было'
        Ensure: Present
        Force: true
)",
                    ""}});

  cases.push_back(
      {"раскрываемая строка",
       {Value("раскрываемая строка", user, kKey, "Path", std::nullopt, Expand("%TEMP%"))},
       {{Set(user, kKey, "Path", Expand("%TEMP%"))},
        "[" + hkcu + "]\r\n\"Path\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\r\n\r\n",
        R"(    - name: 'Тест: раскрываемая строка'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'Path'
        data: '%TEMP%'
        type: expandstring
)",
        R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: раскрываемая строка'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'Path'
        ValueType: ExpandString
        ValueData: '%TEMP%'
        Ensure: Present
        Force: true
)",
        ""},
       {{Delete(user, kKey, "Path")},
        "[" + hkcu + "]\r\n\"Path\"=-\r\n\r\n",
        R"(    - name: 'Тест: раскрываемая строка'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'Path'
        state: absent
)",
        R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: раскрываемая строка'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'Path'
        Ensure: Absent
        Force: true
)",
        ""}});

  cases.push_back({"двоичные данные",
                   {Value("двоичные данные", user, kKey, "Bin", Bytes(regtype::Binary, {0x01}),
                          Bytes(regtype::Binary, {0x00, 0xFF, 0x10}))},
                   {{Set(user, kKey, "Bin", Bytes(regtype::Binary, {0x00, 0xFF, 0x10}))},
                    "[" + hkcu + "]\r\n\"Bin\"=hex:00,ff,10\r\n\r\n",
                    R"(    - name: 'Тест: двоичные данные'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'Bin'
        data: [0, 255, 16]
        type: binary
)",
                    R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: двоичные данные'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'Bin'
        ValueType: Binary
        ValueData: '00ff10'
        Ensure: Present
        Force: true
)",
                    ""},
                   {{Set(user, kKey, "Bin", Bytes(regtype::Binary, {0x01}))},
                    "[" + hkcu + "]\r\n\"Bin\"=hex:01\r\n\r\n",
                    R"(    - name: 'Тест: двоичные данные'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'Bin'
        data: [1]
        type: binary
)",
                    R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: двоичные данные'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'Bin'
        ValueType: Binary
        ValueData: '01'
        Ensure: Present
        Force: true
)",
                    ""}});

  cases.push_back(
      {"DWORD",
       {Value("DWORD", user, kKey, "Num", std::nullopt, Number(regtype::Integer, 0xFFFFFFFF, 4))},
       {{Set(user, kKey, "Num", Number(regtype::Integer, 0xFFFFFFFF, 4))},
        "[" + hkcu + "]\r\n\"Num\"=dword:ffffffff\r\n\r\n",
        R"(    - name: 'Тест: DWORD'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'Num'
        data: 4294967295
        type: dword
)",
        R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: DWORD'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'Num'
        ValueType: DWord
        ValueData: '-1'
        Ensure: Present
        Force: true
)",
        ""},
       {{Delete(user, kKey, "Num")},
        "[" + hkcu + "]\r\n\"Num\"=-\r\n\r\n",
        R"(    - name: 'Тест: DWORD'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'Num'
        state: absent
)",
        R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: DWORD'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'Num'
        Ensure: Absent
        Force: true
)",
        ""}});

  cases.push_back({"список строк",
                   {Value("список строк", user, kKey, "List", Multi({"a"}), Multi({"a", "б"}))},
                   {{Set(user, kKey, "List", Multi({"a", "б"}))},
                    "[" + hkcu + "]\r\n\"List\"=hex(7):61,00,00,00,31,04,00,00,00,00\r\n\r\n",
                    R"(    - name: 'Тест: список строк'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'List'
        data: ['a', 'б']
        type: multistring
)",
                    R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: список строк'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'List'
        ValueType: MultiString
        ValueData: ['a', 'б']
        Ensure: Present
        Force: true
)",
                    ""},
                   {{Set(user, kKey, "List", Multi({"a"}))},
                    "[" + hkcu + "]\r\n\"List\"=hex(7):61,00,00,00,00,00\r\n\r\n",
                    R"(    - name: 'Тест: список строк'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'List'
        data: ['a']
        type: multistring
)",
                    R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: список строк'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'List'
        ValueType: MultiString
        ValueData: ['a']
        Ensure: Present
        Force: true
)",
                    ""}});

  cases.push_back({"QWORD",
                   {Value("QWORD", user, kKey, "Big", Number(regtype::Qword, 1, 8),
                          Number(regtype::Qword, 0xFFFFFFFFFFFFFFFF, 8))},
                   {{Set(user, kKey, "Big", Number(regtype::Qword, 0xFFFFFFFFFFFFFFFF, 8))},
                    "[" + hkcu + "]\r\n\"Big\"=hex(b):ff,ff,ff,ff,ff,ff,ff,ff\r\n\r\n",
                    R"(    - name: 'Тест: QWORD'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'Big'
        data: '18446744073709551615'
        type: qword
)",
                    R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: QWORD'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'Big'
        ValueType: QWord
        ValueData: '-1'
        Ensure: Present
        Force: true
)",
                    ""},
                   {{Set(user, kKey, "Big", Number(regtype::Qword, 1, 8))},
                    "[" + hkcu + "]\r\n\"Big\"=hex(b):01,00,00,00,00,00,00,00\r\n\r\n",
                    R"(    - name: 'Тест: QWORD'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'Big'
        data: 1
        type: qword
)",
                    R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: QWORD'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'Big'
        ValueType: QWord
        ValueData: '1'
        Ensure: Present
        Force: true
)",
                    ""}});

  {
    Row none = Set(user, kKey, "Nothing", Bytes(regtype::None, {0x01, 0x02}));
    none.lost = {{ExportFormat::WinGet, "тип REG_NONE этот формат не хранит"}};
    cases.push_back({"REG_NONE",
                     {Value("REG_NONE", user, kKey, "Nothing", std::nullopt,
                            Bytes(regtype::None, {0x01, 0x02}))},
                     {{none},
                      "[" + hkcu + "]\r\n\"Nothing\"=hex(0):01,02\r\n\r\n",
                      R"(    - name: 'Тест: REG_NONE'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'Nothing'
        data: [1, 2]
        type: none
)",
                      "",
                      ""},
                     {{Delete(user, kKey, "Nothing")},
                      "[" + hkcu + "]\r\n\"Nothing\"=-\r\n\r\n",
                      R"(    - name: 'Тест: REG_NONE'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: 'Nothing'
        state: absent
)",
                      R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: REG_NONE'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'Nothing'
        Ensure: Absent
        Force: true
)",
                      ""}});
  }

  cases.push_back({"удалённое значение",
                   {Value("удалённое значение", machine, kKey, "Gone",
                          Number(regtype::Integer, 5, 4), std::nullopt)},
                   {{Delete(machine, kKey, "Gone")},
                    "[" + hklm + "]\r\n\"Gone\"=-\r\n\r\n",
                    R"(    - name: 'Тест: удалённое значение'
      ansible.windows.win_regedit:
        path: 'HKLM:\Software\LumbrelExport'
        name: 'Gone'
        state: absent
)",
                    R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: удалённое значение'
        securityContext: elevated
      settings:
        Key: 'HKEY_LOCAL_MACHINE\Software\LumbrelExport'
        ValueName: 'Gone'
        Ensure: Absent
        Force: true
)",
                    ""},
                   {{Set(machine, kKey, "Gone", Number(regtype::Integer, 5, 4))},
                    "[" + hklm + "]\r\n\"Gone\"=dword:00000005\r\n\r\n",
                    R"(    - name: 'Тест: удалённое значение'
      ansible.windows.win_regedit:
        path: 'HKLM:\Software\LumbrelExport'
        name: 'Gone'
        data: 5
        type: dword
)",
                    R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: удалённое значение'
        securityContext: elevated
      settings:
        Key: 'HKEY_LOCAL_MACHINE\Software\LumbrelExport'
        ValueName: 'Gone'
        ValueType: DWord
        ValueData: '5'
        Ensure: Present
        Force: true
)",
                    ""}});

  {
    Row gone = Delete(user, kKey, "");
    gone.lost = {
        {ExportFormat::Pol, "удаление значения по умолчанию групповая политика не выражает"}};
    cases.push_back({"значение по умолчанию",
                     {Value("значение по умолчанию", user, kKey, "", Sz("прежнее"), std::nullopt)},
                     {{gone},
                      "[" + hkcu + "]\r\n@=-\r\n\r\n",
                      R"(    - name: 'Тест: значение по умолчанию'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: ''
        state: absent
        delete_key: false
)",
                      R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: значение по умолчанию'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: ''
        ValueType: String
        Ensure: Absent
        Force: true
)",
                      ""},
                     {{Set(user, kKey, "", Sz("прежнее"))},
                      "[" + hkcu + "]\r\n@=\"прежнее\"\r\n\r\n",
                      R"(    - name: 'Тест: значение по умолчанию'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: ''
        data: 'прежнее'
        type: string
)",
                      R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: значение по умолчанию'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: ''
        ValueType: String
        ValueData: 'прежнее'
        Ensure: Present
        Force: true
)",
                      ""}});
  }

  const std::string created = std::string(kKey) + "\\New";
  cases.push_back(
      {"созданный раздел",
       {Record(platform::RegistryKeyChange(ChangeKind::RegistryKeyCreated, machine, created),
               "созданный раздел")},
       {{KeyRow(Act::Create, machine, created)},
        "[" + hklm + "\\New]\r\n\r\n",
        R"(    - name: 'Тест: созданный раздел'
      ansible.windows.win_regedit:
        path: 'HKLM:\Software\LumbrelExport\New'
)",
        R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: созданный раздел'
        securityContext: elevated
      settings:
        Key: 'HKEY_LOCAL_MACHINE\Software\LumbrelExport\New'
        ValueName: ''
        Ensure: Present
        Force: true
)",
        ""},
       {{KeyRow(Act::Remove, machine, created)},
        "[-" + hklm + "\\New]\r\n\r\n",
        R"(    - name: 'Тест: созданный раздел'
      ansible.windows.win_regedit:
        path: 'HKLM:\Software\LumbrelExport\New'
        state: absent
)",
        R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: созданный раздел'
        securityContext: elevated
      settings:
        Key: 'HKEY_LOCAL_MACHINE\Software\LumbrelExport\New'
        ValueName: ''
        Ensure: Absent
        Force: true
)",
        ""}});

  {
    const std::string sub = std::string(kKey) + "\\Sub";
    RegistryTree inner;
    inner.values = {{"", Sz("внутри")}};
    RegistryTree tree;
    tree.values = {{"Bin", Bytes(regtype::Binary, {0xAB})}};
    tree.keys = {{"Inner", inner}, {"Empty", RegistryTree{}}};
    auto task = [](const std::string& path, const std::string& rest) {
      return "    - name: 'Тест: удалённый раздел'\n      ansible.windows.win_regedit:\n"
             "        path: 'HKCU:\\Software\\LumbrelExport\\" +
             path + "'\n" + rest;
    };
    auto resource = [](int id, const std::string& path, const std::string& rest) {
      return "    - resource: PSDscResources/Registry\n      id: registry" + std::to_string(id) +
             "\n      directives:\n        description: 'Тест: удалённый раздел'\n"
             "      settings:\n        Key: 'HKEY_CURRENT_USER\\Software\\LumbrelExport\\" +
             path + "'\n" + rest + "        Force: true\n";
    };
    cases.push_back(
        {"удалённый раздел",
         {Record(platform::RegistryKeyChange(ChangeKind::RegistryKeyRemoved, user, sub, tree),
                 "удалённый раздел")},
         {{KeyRow(Act::Remove, user, sub)},
          "[-" + hkcu + "\\Sub]\r\n\r\n",
          task("Sub", "        state: absent\n"),
          resource(1, "Sub", "        ValueName: ''\n        Ensure: Absent\n"),
          ""},
         {{KeyRow(Act::Create, user, sub), Set(user, sub, "Bin", Bytes(regtype::Binary, {0xAB})),
           KeyRow(Act::Create, user, sub + "\\Inner"), Set(user, sub + "\\Inner", "", Sz("внутри")),
           KeyRow(Act::Create, user, sub + "\\Empty")},
          "[" + hkcu + "\\Sub]\r\n\"Bin\"=hex:ab\r\n\r\n[" + hkcu +
              "\\Sub\\Inner]\r\n@=\"внутри\"\r\n\r\n[" + hkcu + "\\Sub\\Empty]\r\n\r\n",
          task("Sub", "") +
              task("Sub", "        name: 'Bin'\n        data: [171]\n        type: binary\n") +
              task("Sub\\Inner", "") +
              task("Sub\\Inner",
                   "        name: ''\n        data: 'внутри'\n        type: string\n") +
              task("Sub\\Empty", ""),
          resource(1, "Sub", "        ValueName: ''\n        Ensure: Present\n") +
              resource(2, "Sub",
                       "        ValueName: 'Bin'\n        ValueType: Binary\n"
                       "        ValueData: 'ab'\n        Ensure: Present\n") +
              resource(3, "Sub\\Inner", "        ValueName: ''\n        Ensure: Present\n") +
              resource(4, "Sub\\Inner",
                       "        ValueName: ''\n        ValueType: String\n"
                       "        ValueData: 'внутри'\n        Ensure: Present\n") +
              resource(5, "Sub\\Empty", "        ValueName: ''\n        Ensure: Present\n"),
          ""}});
  }

  cases.push_back(
      {"кириллица",
       {Value("кириллица", user, "Software\\Тест", "Имя", std::nullopt, Sz("значение"))},
       {{Set(user, "Software\\Тест", "Имя", Sz("значение"))},
        "[HKEY_CURRENT_USER\\Software\\Тест]\r\n\"Имя\"=\"значение\"\r\n\r\n",
        R"(    - name: 'Тест: кириллица'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\Тест'
        name: 'Имя'
        data: 'значение'
        type: string
)",
        R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: кириллица'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\Тест'
        ValueName: 'Имя'
        ValueType: String
        ValueData: 'значение'
        Ensure: Present
        Force: true
)",
        ""},
       {{Delete(user, "Software\\Тест", "Имя")},
        "[HKEY_CURRENT_USER\\Software\\Тест]\r\n\"Имя\"=-\r\n\r\n",
        R"(    - name: 'Тест: кириллица'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\Тест'
        name: 'Имя'
        state: absent
)",
        R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: кириллица'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\Тест'
        ValueName: 'Имя'
        Ensure: Absent
        Force: true
)",
        ""}});

  cases.push_back(
      {"имя с ; и ]",
       {Value("имя с ; и ]", RegistryRoot::ClassesRoot, ".lumbrel", "a;b]c", Sz("x"),
              Number(regtype::Integer, 1, 4))},
       {{Set(RegistryRoot::ClassesRoot, ".lumbrel", "a;b]c", Number(regtype::Integer, 1, 4))},
        "[HKEY_CLASSES_ROOT\\.lumbrel]\r\n\"a;b]c\"=dword:00000001\r\n\r\n",
        R"(    - name: 'Тест: имя с ; и ]'
      ansible.windows.win_regedit:
        path: 'HKCR:\.lumbrel'
        name: 'a;b]c'
        data: 1
        type: dword
)",
        R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: имя с ; и ]'
        securityContext: elevated
      settings:
        Key: 'HKEY_CLASSES_ROOT\.lumbrel'
        ValueName: 'a;b]c'
        ValueType: DWord
        ValueData: '1'
        Ensure: Present
        Force: true
)",
        ""},
       {{Set(RegistryRoot::ClassesRoot, ".lumbrel", "a;b]c", Sz("x"))},
        "[HKEY_CLASSES_ROOT\\.lumbrel]\r\n\"a;b]c\"=\"x\"\r\n\r\n",
        R"(    - name: 'Тест: имя с ; и ]'
      ansible.windows.win_regedit:
        path: 'HKCR:\.lumbrel'
        name: 'a;b]c'
        data: 'x'
        type: string
)",
        R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: имя с ; и ]'
        securityContext: elevated
      settings:
        Key: 'HKEY_CLASSES_ROOT\.lumbrel'
        ValueName: 'a;b]c'
        ValueType: String
        ValueData: 'x'
        Ensure: Present
        Force: true
)",
        ""}});

  // Quotes, a template's braces, a tab and a line break: each format's own escapes.
  {
    const std::string name = "it's {{x}}";
    const std::string text = " a\tb\n\"c\"\\ ";
    cases.push_back(
        {"особые символы",
         {Value("особые символы", user, kKey, name, std::nullopt, Sz(text))},
         {{Set(user, kKey, name, Sz(text))},
          "[" + hkcu +
              "]\r\n\"it's {{x}}\"=hex(1):20,00,61,00,09,00,62,00,0a,00,22,00,63,00,22,00,5c,00,"
              "20,00,00,00\r\n\r\n",
          R"(    - name: 'Тест: особые символы'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: !unsafe 'it''s {{x}}'
        data: " a\tb\n\"c\"\\ "
        type: string
)",
          R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: особые символы'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'it''s {{x}}'
        ValueType: String
        ValueData: " a\tb\n\"c\"\\ "
        Ensure: Present
        Force: true
)",
          ""},
         {{Delete(user, kKey, name)},
          "[" + hkcu + "]\r\n\"it's {{x}}\"=-\r\n\r\n",
          R"(    - name: 'Тест: особые символы'
      ansible.windows.win_regedit:
        path: 'HKCU:\Software\LumbrelExport'
        name: !unsafe 'it''s {{x}}'
        state: absent
)",
          R"(    - resource: PSDscResources/Registry
      id: registry1
      directives:
        description: 'Тест: особые символы'
      settings:
        Key: 'HKEY_CURRENT_USER\Software\LumbrelExport'
        ValueName: 'it''s {{x}}'
        Ensure: Absent
        Force: true
)",
          ""}});
  }

  {
    const std::string key = ".DEFAULT\\Control Panel\\Sound";
    auto row = [&](const std::string& text) {
      Row beep = Set(RegistryRoot::Users, key, "Beep", Sz(text));
      beep.lost = {{ExportFormat::Pol, "HKEY_USERS групповая политика не переносит"}};
      return beep;
    };
    auto task = [](const std::string& text) {
      return "    - name: 'Тест: профиль по умолчанию'\n      ansible.windows.win_regedit:\n"
             "        path: 'HKU:\\.DEFAULT\\Control Panel\\Sound'\n        name: 'Beep'\n"
             "        data: '" +
             text + "'\n        type: string\n";
    };
    auto resource = [](const std::string& text) {
      return "    - resource: PSDscResources/Registry\n      id: registry1\n      directives:\n"
             "        description: 'Тест: профиль по умолчанию'\n        securityContext: "
             "elevated\n"
             "      settings:\n        Key: 'HKEY_USERS\\.DEFAULT\\Control Panel\\Sound'\n"
             "        ValueName: 'Beep'\n        ValueType: String\n        ValueData: '" +
             text + "'\n        Ensure: Present\n        Force: true\n";
    };
    const std::string reg = "[HKEY_USERS\\.DEFAULT\\Control Panel\\Sound]\r\n\"Beep\"=";
    cases.push_back(
        {"профиль по умолчанию",
         {Value("профиль по умолчанию", RegistryRoot::Users, key, "Beep", Sz("yes"), Sz("no"))},
         {{row("no")}, reg + "\"no\"\r\n\r\n", task("no"), resource("no"), ""},
         {{row("yes")}, reg + "\"yes\"\r\n\r\n", task("yes"), resource("yes"), ""}});
  }

  {
    Change file = platform::FileChange(ChangeKind::FileContents, "C:\\WINDOWS\\win.ini");
    file.oldContents = "[windows]\r\n";
    file.newSize = 18;
    file.newDigest = 1;
    cases.push_back(
        {"файл",
         {Record(file, "файл")},
         {{},
          "; C:\\WINDOWS\\win.ini: 18 байт (изменение файла в .reg не выражается)\r\n\r\n",
          "",
          "",
          "Не перенесено: C:\\WINDOWS\\win.ini — изменение файла (18 байт), а формат "
          "переносит только реестр"},
         {{},
          "; C:\\WINDOWS\\win.ini: 11 байт (изменение файла в .reg не выражается)\r\n\r\n",
          "",
          "",
          "Не перенесено: C:\\WINDOWS\\win.ini — изменение файла (11 байт), а формат "
          "переносит только реестр"}});
  }
  return cases;
}

void AppendUnits(std::string& out, const std::string& utf8) {
  for (const std::uint8_t byte : Utf16(utf8)) out.push_back(static_cast<char>(byte));
  out.resize(out.size() - 2);
}

void AppendNumber(std::string& out, std::uint32_t number) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(number >> (8 * i)));
}

}  // namespace

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = MakeCases();
  return cases;
}

std::vector<std::uint8_t> Utf16(const std::string& text) {
  std::vector<std::uint8_t> data;
  for (const wchar_t unit : text::Widen(text)) {
    data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    data.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  data.insert(data.end(), {0, 0});
  return data;
}

std::string PolicyFile(const std::vector<Row>& rows, bool machine) {
  std::string out = "PReg";
  AppendNumber(out, 1);
  for (const Row& row : Carried(rows, ExportFormat::Pol)) {
    if ((row.root == RegistryRoot::CurrentUser) == machine) continue;
    std::string key =
        row.root == RegistryRoot::ClassesRoot ? "Software\\Classes\\" + row.key : row.key;
    std::string name = row.name;
    RegistryValue value = row.value;
    if (row.act == Act::Delete) {
      name = "**del." + name;
      value = Sz(" ");
    } else if (row.act == Act::Create) {
      value = {};
    } else if (row.act == Act::Remove) {
      value = Sz(key.substr(key.rfind('\\') + 1));
      key.resize(key.rfind('\\'));
      name = "**DeleteKeys";
    }
    AppendUnits(out, "[" + key);
    out += std::string("\0\0", 2);
    AppendUnits(out, ";" + name);
    out += std::string("\0\0", 2);
    AppendUnits(out, ";");
    AppendNumber(out, value.type);
    AppendUnits(out, ";");
    AppendNumber(out, static_cast<std::uint32_t>(value.data.size()));
    AppendUnits(out, ";");
    out.append(value.data.begin(), value.data.end());
    AppendUnits(out, "]");
  }
  return out;
}

std::vector<Row> Carried(const std::vector<Row>& rows, ExportFormat format) {
  std::vector<Row> carried;
  for (const Row& row : rows) {
    bool lost = false;
    for (const auto& [by, reason] : row.lost) lost = lost || by == format;
    if (!lost) carried.push_back(row);
  }
  return carried;
}

std::vector<std::string> LostLines(const Twin& twin, ExportFormat format) {
  std::vector<std::string> lines;
  if (!twin.fileLine.empty()) lines.push_back(twin.fileLine);
  for (const Row& row : twin.rows) {
    for (const auto& [by, reason] : row.lost) {
      if (by != format) continue;
      const std::string key = platform::RootKeyName(row.root) + "\\" + row.key;
      const std::string name = row.name.empty() ? "(по умолчанию)" : row.name;
      lines.push_back("Не перенесено: " + key + " : " + name + " — " + reason);
    }
  }
  return lines;
}

std::string Playbook(const std::string& tasks, bool revert) {
  return std::string("---\n- name: '") +
         (revert ? "Откат изменений из журнала Lumbrel" : "Изменения из журнала Lumbrel") +
         "'\n  hosts: all\n  gather_facts: false\n  tasks:" +
         (tasks.empty() ? " []\n" : "\n" + tasks);
}

std::string Configuration(const std::string& resources) {
  return "# yaml-language-server: $schema=https://aka.ms/configuration-dsc-schema/0.2\n"
         "properties:\n  configurationVersion: 0.2.0\n  resources:" +
         (resources.empty() ? std::string(" []\n") : "\n" + resources);
}

}  // namespace exportcases
