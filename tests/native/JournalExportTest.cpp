// The journal's exports to other machines, byte for byte: for one place of
// each kind, the live change and its revert twin in every format; and which
// state of a place the chosen records leave to export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JournalExportCases.h"
#include "core/JournalExport.h"
#include "platform/Registry.h"

namespace {

using core::ExportFormat;
using core::ExportRecords;
using core::JournalRecord;
using exportcases::Case;
using exportcases::Cases;
using exportcases::Twin;
using platform::RegistryRoot;
using platform::RegistryValue;
namespace regtype = platform::registry_type;

const std::string kMachineExtensions =
    "gPCMachineExtensionNames=[{35378EAC-683F-11D2-A89A-00C04FBBCFA2}"
    "{D02B1F72-3407-48AE-BA88-E8213C6761F1}]\r\n";
const std::string kUserExtensions =
    "gPCUserExtensionNames=[{35378EAC-683F-11D2-A89A-00C04FBBCFA2}"
    "{D02B1F73-3407-48AE-BA88-E8213C6761F1}]\r\n";

std::vector<const JournalRecord*> Pointers(const std::vector<JournalRecord>& records) {
  std::vector<const JournalRecord*> pointers;
  for (const JournalRecord& record : records) pointers.push_back(&record);
  return pointers;
}

std::vector<core::ExportFile> PolicyFiles(const Twin& twin) {
  const auto rows = exportcases::Carried(twin.rows, ExportFormat::Pol);
  bool machine = false;
  bool user = false;
  for (const auto& row : rows) (row.root == RegistryRoot::CurrentUser ? user : machine) = true;
  std::vector<core::ExportFile> files;
  if (machine) files.push_back({"Machine\\Registry.pol", exportcases::PolicyFile(rows, true)});
  if (user) files.push_back({"User\\Registry.pol", exportcases::PolicyFile(rows, false)});
  files.push_back({"gpt.ini", std::string("[General]\r\nVersion=") +
                                  (machine ? (user ? "65537" : "1") : (user ? "65536" : "0")) +
                                  "\r\n" + (machine ? kMachineExtensions : "") +
                                  (user ? kUserExtensions : "")});
  return files;
}

void ExpectFiles(const std::vector<core::ExportFile>& actual,
                 const std::vector<core::ExportFile>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].relativePath, expected[i].relativePath);
    EXPECT_EQ(actual[i].bytes, expected[i].bytes) << expected[i].relativePath;
  }
}

TEST(JournalExport, EachKindOfPlaceAndItsRevertTwinInEveryFormat) {
  for (const Case& one : Cases()) {
    for (const bool revert : {false, true}) {
      SCOPED_TRACE(one.what + (revert ? ", откат" : ""));
      const Twin& twin = revert ? one.revert : one.live;
      const auto records = Pointers(one.records);
      const auto reg = ExportRecords(ExportFormat::Reg, records, revert);
      ExpectFiles(
          reg.files,
          {{"", core::RegFileBytes("Windows Registry Editor Version 5.00\r\n\r\n" + twin.reg)}});
      EXPECT_EQ(reg.notCarried, exportcases::LostLines(twin, ExportFormat::Reg));
      const auto pol = ExportRecords(ExportFormat::Pol, records, revert);
      ExpectFiles(pol.files, PolicyFiles(twin));
      EXPECT_EQ(pol.notCarried, exportcases::LostLines(twin, ExportFormat::Pol));
      const auto ansible = ExportRecords(ExportFormat::Ansible, records, revert);
      ExpectFiles(ansible.files, {{"", exportcases::Playbook(twin.ansible, revert)}});
      EXPECT_EQ(ansible.notCarried, exportcases::LostLines(twin, ExportFormat::Ansible));
      const auto winget = ExportRecords(ExportFormat::WinGet, records, revert);
      ExpectFiles(winget.files, {{"", exportcases::Configuration(twin.winget)}});
      EXPECT_EQ(winget.notCarried, exportcases::LostLines(twin, ExportFormat::WinGet));
    }
  }
}

std::string Units(const std::u16string& text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

TEST(JournalExport, TheRegistryPolOfBothSidesIsItsLayoutByteForByte) {
  std::vector<JournalRecord> records;
  for (const Case& one : Cases()) {
    if (one.what == "DWORD" || one.what == "удалённое значение") {
      records.insert(records.end(), one.records.begin(), one.records.end());
    }
  }
  ASSERT_EQ(records.size(), 2u);
  const auto result = ExportRecords(ExportFormat::Pol, Pointers(records), false);
  const std::string header("PReg\x01\0\0\0", 8);
  const std::string nul("\0\0", 2);
  ExpectFiles(
      result.files,
      {{"Machine\\Registry.pol",
        header + Units(u"[Software\\LumbrelExport") + nul + Units(u";**del.Gone") + nul +
            Units(u";") + std::string("\x01\0\0\0", 4) + Units(u";") +
            std::string("\x04\0\0\0", 4) + Units(u";") + Units(u" ") + nul + Units(u"]")},
       {"User\\Registry.pol", header + Units(u"[Software\\LumbrelExport") + nul + Units(u";Num") +
                                  nul + Units(u";") + std::string("\x04\0\0\0", 4) + Units(u";") +
                                  std::string("\x04\0\0\0", 4) + Units(u";") +
                                  std::string("\xFF\xFF\xFF\xFF", 4) + Units(u"]")},
       {"gpt.ini", "[General]\r\nVersion=65537\r\n" + kMachineExtensions + kUserExtensions}});
}

// Values that a format would have to change to hold are listed, not written.
TEST(JournalExport, ValuesAFormatCannotHoldExactlyAreListedWithTheReason) {
  struct Refused {
    std::string what;
    RegistryValue value;
    ExportFormat format;
    std::string reason;
  };
  const std::vector<std::uint8_t> unended = {'a', 0, 'b', 0};
  const std::vector<Refused> table = {
      {"строка без нуля",
       {regtype::String, unended},
       ExportFormat::Ansible,
       "байты строки не оканчиваются одним нулевым символом"},
      {"строка без нуля",
       {regtype::ExpandString, unended},
       ExportFormat::WinGet,
       "байты строки не оканчиваются одним нулевым символом"},
      {"строка с нулём внутри",
       {regtype::String, {'a', 0, 0, 0, 'b', 0, 0, 0}},
       ExportFormat::WinGet,
       "байты строки не оканчиваются одним нулевым символом"},
      {"список без конца",
       {regtype::MultiString, {'a', 0, 0, 0}},
       ExportFormat::Ansible,
       "байты списка строк не оканчиваются двумя нулевыми символами"},
      {"короткий DWORD", {regtype::Integer, {1, 0}}, ExportFormat::Ansible, "DWORD не из 4 байт"},
      {"длинный QWORD",
       {regtype::Qword, std::vector<std::uint8_t>(9, 0)},
       ExportFormat::WinGet,
       "QWORD не из 8 байт"},
      {"чужой тип", {5, {0, 0, 0, 1}}, ExportFormat::Ansible, "тип 5 этот формат не хранит"},
      {"чужой тип", {5, {0, 0, 0, 1}}, ExportFormat::WinGet, "тип 5 этот формат не хранит"},
      {"команда политики",
       {regtype::Integer, {1, 0, 0, 0}},
       ExportFormat::Pol,
       "имя, начинающееся с «**», групповая политика читает как команду"},
  };
  for (const Refused& refused : table) {
    SCOPED_TRACE(refused.what);
    const std::string name = refused.format == ExportFormat::Pol ? "**del.x" : "X";
    JournalRecord record;
    record.id = 1;
    record.change = platform::RegistryValueChange(RegistryRoot::CurrentUser, "Software\\L", name,
                                                  std::nullopt, refused.value);
    const auto result = ExportRecords(refused.format, {&record}, false);
    EXPECT_EQ(result.notCarried,
              std::vector<std::string>{"Не перенесено: HKEY_CURRENT_USER\\Software\\L : " + name +
                                       " — " + refused.reason});
    // The .reg holds every one of them as it is.
    EXPECT_TRUE(ExportRecords(ExportFormat::Reg, {&record}, false).notCarried.empty());
  }
}

// Changes that the engine would make otherwise than recorded are listed too.
TEST(JournalExport, ChangesAnEngineWouldMakeOtherwiseAreListedWithTheReason) {
  using platform::ChangeKind;
  struct Refused {
    std::string what;
    platform::Change change;
    ExportFormat format;
    std::string line;
  };
  const std::vector<Refused> table = {
      {"удаление по шаблону",
       platform::RegistryValueChange(RegistryRoot::CurrentUser, "Software\\L", "a[1]",
                                     RegistryValue{regtype::String, {0, 0}}, std::nullopt),
       ExportFormat::WinGet,
       "HKEY_CURRENT_USER\\Software\\L : a[1] — символы * ? [ ] ` в удаляемом PowerShell "
       "читает как шаблон"},
      {"удаление раздела по шаблону",
       platform::RegistryKeyChange(ChangeKind::RegistryKeyRemoved, RegistryRoot::CurrentUser,
                                   "Software\\L*", platform::RegistryTree{}),
       ExportFormat::WinGet,
       "HKEY_CURRENT_USER\\Software\\L* — символы * ? [ ] ` в удаляемом PowerShell читает как "
       "шаблон"},
      {"раздел с ; в списке удаляемых",
       platform::RegistryKeyChange(ChangeKind::RegistryKeyRemoved, RegistryRoot::LocalMachine,
                                   "Software\\a;b", platform::RegistryTree{}),
       ExportFormat::Pol,
       "HKEY_LOCAL_MACHINE\\Software\\a;b — имя раздела с «;» групповая политика в списке "
       "удаляемых не выражает"},
      {"пустое REG_NONE по умолчанию",
       platform::RegistryValueChange(RegistryRoot::LocalMachine, "Software\\L", "", std::nullopt,
                                     RegistryValue{regtype::None, {}}),
       ExportFormat::Pol,
       "HKEY_LOCAL_MACHINE\\Software\\L : (по умолчанию) — пустое значение по умолчанию типа "
       "REG_NONE групповая политика не отличает от создания раздела"},
  };
  for (const Refused& refused : table) {
    SCOPED_TRACE(refused.what);
    JournalRecord record;
    record.id = 1;
    record.change = refused.change;
    EXPECT_EQ(ExportRecords(refused.format, {&record}, false).notCarried,
              std::vector<std::string>{"Не перенесено: " + refused.line});
    EXPECT_TRUE(ExportRecords(ExportFormat::Ansible, {&record}, false).notCarried.empty());
  }
}

JournalRecord ValueRecord(std::uint64_t id, const std::string& key, const std::string& name,
                          std::optional<std::uint32_t> before, std::optional<std::uint32_t> after) {
  auto dword = [](std::optional<std::uint32_t> number) -> std::optional<RegistryValue> {
    if (!number) return std::nullopt;
    return RegistryValue{regtype::Integer,
                         {static_cast<std::uint8_t>(*number), 0, 0, static_cast<std::uint8_t>(0)}};
  };
  JournalRecord record;
  record.id = id;
  record.change = platform::RegistryValueChange(RegistryRoot::CurrentUser, key, name, dword(before),
                                                dword(after));
  return record;
}

JournalRecord KeyRecord(std::uint64_t id, platform::ChangeKind kind, const std::string& key,
                        std::optional<platform::RegistryTree> tree = std::nullopt) {
  JournalRecord record;
  record.id = id;
  record.change = platform::RegistryKeyChange(kind, RegistryRoot::CurrentUser, key, tree);
  return record;
}

const std::string kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// Which state of each place the chosen records leave, shown as the .reg.
TEST(JournalExport, APlaceExportsItsStateAfterTheLastChangeNotUndoneAndBeforeTheFirst) {
  using platform::ChangeKind;
  struct Run {
    std::string what;
    std::vector<JournalRecord> records;
    std::string live;
    std::string revert;
  };
  platform::RegistryTree tree;
  tree.values = {{"V", RegistryValue{regtype::Integer, {7, 0, 0, 0}}},
                 {"W", RegistryValue{regtype::Integer, {8, 0, 0, 0}}}};
  JournalRecord undone = ValueRecord(1, "K", "V", 1, 2);
  undone.undone = true;
  JournalRecord undo = ValueRecord(2, "K", "V", 2, 1);
  undo.undoes = 1;
  JournalRecord laterUndone = ValueRecord(2, "K", "V", 2, 3);
  laterUndone.undone = true;
  const std::vector<Run> table = {
      {"изменено и возвращено",
       {ValueRecord(1, "K", "V", 1, 2), ValueRecord(2, "K", "V", 2, 1)},
       "",
       ""},
      {"изменение и его отмена", {undone, undo}, "", ""},
      {"отменённое без своей отмены", {undone}, "", ""},
      {"последнее отменено",
       {ValueRecord(1, "K", "V", 1, 2), laterUndone},
       "[HKEY_CURRENT_USER\\K]\r\n\"V\"=dword:00000002\r\n\r\n",
       "[HKEY_CURRENT_USER\\K]\r\n\"V\"=dword:00000001\r\n\r\n"},
      {"в любом порядке, без среднего",
       {ValueRecord(5, "K", "V", 3, 4), ValueRecord(1, "K", "V", 1, 2)},
       "[HKEY_CURRENT_USER\\K]\r\n\"V\"=dword:00000004\r\n\r\n",
       "[HKEY_CURRENT_USER\\K]\r\n\"V\"=dword:00000001\r\n\r\n"},
      {"буквы ASCII в другом регистре",
       {ValueRecord(1, "Key\\Sub", "Name", 1, 2), ValueRecord(2, "KEY\\sub", "NAME", 2, 1)},
       "",
       ""},
      {"созданный и удалённый раздел",
       {KeyRecord(1, ChangeKind::RegistryKeyCreated, "K\\New"),
        ValueRecord(2, "K\\New", "V", std::nullopt, 1),
        KeyRecord(3, ChangeKind::RegistryKeyRemoved, "K\\New", tree)},
       "",
       ""},
      {"значение, затем раздел удалён",
       {ValueRecord(1, "K", "V", 1, 7), KeyRecord(2, ChangeKind::RegistryKeyRemoved, "K", tree)},
       "[-HKEY_CURRENT_USER\\K]\r\n\r\n",
       "[HKEY_CURRENT_USER\\K]\r\n\"V\"=dword:00000001\r\n\"W\"=dword:00000008\r\n\r\n"},
      {"раздел удалён и создан заново",
       {KeyRecord(1, ChangeKind::RegistryKeyRemoved, "K", tree),
        KeyRecord(2, ChangeKind::RegistryKeyCreated, "K"),
        ValueRecord(3, "K", "N", std::nullopt, 9)},
       "[HKEY_CURRENT_USER\\K]\r\n\"V\"=-\r\n\"W\"=-\r\n\"N\"=dword:00000009\r\n\r\n",
       "[HKEY_CURRENT_USER\\K]\r\n\"V\"=dword:00000007\r\n\"W\"=dword:00000008\r\n\"N\"=-\r\n\r\n"},
  };
  for (const Run& run : table) {
    SCOPED_TRACE(run.what);
    EXPECT_EQ(core::RegFileText(Pointers(run.records), false), kHeader + run.live);
    EXPECT_EQ(core::RegFileText(Pointers(run.records), true), kHeader + run.revert);
  }
}

}  // namespace

namespace {

// A 32-bit program's machine software is where 64-bit Windows keeps it: that
// is the key the other machine's tools write, whichever view made the change.
TEST(JournalExport, TheRedirectedViewsPlaceIsWrittenWhereTheNativeViewKeepsIt) {
  JournalRecord redirected;
  redirected.id = 1;
  redirected.change =
      platform::RegistryValueChange(RegistryRoot::LocalMachine, "Software\\Vendor", "V",
                                    std::nullopt, RegistryValue{regtype::Integer, {1, 0, 0, 0}});
  redirected.change.view = platform::RegistryView::Redirected32;
  const std::vector<const JournalRecord*> records = {&redirected};
  const std::string reg = ExportRecords(ExportFormat::Reg, records, false).files[0].bytes;
  EXPECT_EQ(reg,
            core::RegFileBytes(kHeader + "[HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Vendor]\r\n"
                                         "\"V\"=dword:00000001\r\n\r\n"));
  const std::string pol = ExportRecords(ExportFormat::Pol, records, false).files[0].bytes;
  EXPECT_NE(pol.find(Units(u"[Software\\WOW6432Node\\Vendor")), std::string::npos);
  EXPECT_NE(ExportRecords(ExportFormat::Ansible, records, false)
                .files[0]
                .bytes.find("path: 'HKLM:\\Software\\WOW6432Node\\Vendor'\n"),
            std::string::npos);
  EXPECT_NE(ExportRecords(ExportFormat::WinGet, records, false)
                .files[0]
                .bytes.find("Key: 'HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Vendor'\n"),
            std::string::npos);

  // Written back through the native view's name, it is the same place.
  JournalRecord back;
  back.id = 2;
  back.change = platform::RegistryValueChange(
      RegistryRoot::LocalMachine, "Software\\WOW6432Node\\Vendor", "V",
      RegistryValue{regtype::Integer, {1, 0, 0, 0}}, std::nullopt);
  EXPECT_EQ(core::RegFileText({&redirected, &back}, false), kHeader);
}

}  // namespace
