// When a change takes effect: the rule of each place the factory database
// and the built-in frames write, an item's own Effect= over its place, and
// what this session's journal records still wait for.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "core/ChangeEffects.h"
#include "database/DIniFile.h"
#include "external/ItemEffect.h"
#include "external/RegistryBinding.h"
#include "platform/Text.h"

namespace {

using core::ChangeEffect;
using core::EffectWhen;
using platform::RegistryRoot;

struct FactoryPlace {
  const char* keyName;
  const char* value;
  EffectWhen when;
  const char* section;
  bool windows9xOnly = false;
};

constexpr const char* kExplorerPolicies =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
constexpr const char* kSystemPolicies =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr const char* kNetworkPolicies =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Network";
constexpr const char* kDosPolicies =
    "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\WinOldApp";
constexpr const char* kActiveDesktopPolicies =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\ActiveDesktop";
constexpr const char* kFileSystem =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\control\\FileSystem";
constexpr const char* kLogonDesktop = "HKEY_USERS\\.Default\\Control Panel\\desktop";

// Every place the factory database's items write, as its KeyName and
// KeyValue say it, with the effect a person checked against the system.
const FactoryPlace kFactoryPlaces[] = {
    {"HKEY_CLASSES_ROOT\\CLSID\\{645FF040-5081-101B-9F08-00AA002F954E}", "", EffectWhen::Explorer,
     ""},
    {"HKEY_CLASSES_ROOT\\*\\shell\\open\\command", "", EffectWhen::Now, ""},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\",
     "NoSaveSettings", EffectWhen::Explorer, "Policy"},
    {"HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer", "Link",
     EffectWhen::Now, ""},
    {"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Cdrom", "AutoRun",
     EffectWhen::Restart, ""},
    {kExplorerPolicies, "NoClose", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoLogOff", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoFavoritesMenu", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoFind", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoRecentDocsMenu", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoRun", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoSetFolders", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoRecentDocsHistory", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoActiveDesktop", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoDesktop", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "ClassicShell", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoAutoUpdate", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoDeletePrinter", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoPrinterTabs", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoAddPrinter", EffectWhen::Explorer, "Policy"},
    {kExplorerPolicies, "NoNetHood", EffectWhen::Explorer, "Policy"},
    {"HKEY_CLASSES_ROOT\\lnkfile", "IsShortcut", EffectWhen::Explorer, ""},
    {"HKEY_CLASSES_ROOT\\piffile", "IsShortcut", EffectWhen::Explorer, ""},
    {"HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics", "MinAnimate", EffectWhen::Notify,
     "WindowMetrics"},
    {"HKEY_CLASSES_ROOT\\Paint.Picture\\DefaultIcon", "", EffectWhen::Explorer, ""},
    {"HKEY_CLASSES_ROOT\\Network\\SharingHandler", "", EffectWhen::Explorer, ""},
    {"HKEY_CURRENT_USER\\Control Panel\\desktop", "MenuShowDelay", EffectWhen::Notify, "Desktop"},
    {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer", "MaxCachedIcons",
     EffectWhen::Explorer, ""},
    {kActiveDesktopPolicies, "NoChangingWallpaper", EffectWhen::Explorer, "Policy"},
    {kActiveDesktopPolicies, "NoHTMLWallpaper", EffectWhen::Explorer, "Policy"},
    {"HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Control\\Nls\\CodePage", "1252",
     EffectWhen::Restart, ""},
    {kSystemPolicies, "NoDispBackgroundPage", EffectWhen::Notify, "Policy"},
    {kSystemPolicies, "NoDispScrSavPage", EffectWhen::Notify, "Policy"},
    {kSystemPolicies, "NoDispSettingsPage", EffectWhen::Notify, "Policy"},
    {kSystemPolicies, "NoDispAppearancePage", EffectWhen::Notify, "Policy"},
    {kSystemPolicies, "NoThemesTab", EffectWhen::Notify, "Policy"},
    {kSystemPolicies, "NoDispCPL", EffectWhen::Notify, "Policy"},
    {kSystemPolicies, "DisableRegistryTools", EffectWhen::Notify, "Policy"},
    {kSystemPolicies, "NoDevMgrPage", EffectWhen::Notify, "Policy"},
    {kSystemPolicies, "NoConfigPage", EffectWhen::Notify, "Policy"},
    {kSystemPolicies, "NoFileSysPage", EffectWhen::Notify, "Policy"},
    {kSystemPolicies, "NoVirtMemPage", EffectWhen::Notify, "Policy"},
    {kLogonDesktop, "DragFullWindows", EffectWhen::Logon, ""},
    {kLogonDesktop, "WallPaperStyle", EffectWhen::Logon, ""},
    {kFileSystem, "NameNumericTail", EffectWhen::Restart, ""},
    {kFileSystem, "ContigFileAllocSize", EffectWhen::Restart, ""},
    {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Network",
     "DisablePwdCaching", EffectWhen::Logon, ""},
    {"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\VxDMon", "TempDir",
     EffectWhen::Restart, "", true},
    {"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\control\\CPUIdle", "Idle", EffectWhen::Restart,
     ""},
    {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\", "RegisteredOwner",
     EffectWhen::Now, ""},
    {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\", "RegisteredOrganization",
     EffectWhen::Now, ""},
    {kDosPolicies, "Disabled", EffectWhen::Now, ""},
    {kDosPolicies, "NoRealMode", EffectWhen::Now, ""},
    {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "VersionNumber",
     EffectWhen::Now, ""},
    {kNetworkPolicies, "NoNetSetup", EffectWhen::Notify, "Policy"},
    {kNetworkPolicies, "NoNetSetupSecurityPage", EffectWhen::Notify, "Policy"},
    {kNetworkPolicies, "NoNetSetupIDPage", EffectWhen::Notify, "Policy"},
    {kNetworkPolicies, "NoFileSharingControl", EffectWhen::Notify, "Policy"},
};

ChangeEffect RuleOf(const char* keyName, const char* value) {
  const external::ItemKeyPlace place = external::ParseKeyName(keyName);
  return core::EffectOfRegistryPlace(place.root, place.path, value);
}

TEST(ChangeEffects, EachPlaceOfTheFactoryDatabaseTakesEffectAsItsRuleSays) {
  for (const FactoryPlace& place : kFactoryPlaces) {
    SCOPED_TRACE(std::string(place.keyName) + " : " + place.value);
    EXPECT_EQ(RuleOf(place.keyName, place.value),
              (ChangeEffect{place.when, place.section, place.windows9xOnly}));
  }
}

// A new item of the factory database needs its row above, checked by a person.
TEST(ChangeEffects, EveryPlaceTheFactoryDatabaseWritesIsInTheTable) {
  const database::TDIniFile factory(LUMBREL_FACTORY_DB_SOURCE);
  std::vector<std::string> sections;
  factory.ReadSections(sections);
  int places = 0;
  for (const std::string& section : sections) {
    const external::ItemKind kind = external::ReadItemKind(factory, section);
    if (kind != external::ItemKind::CheckBox && kind != external::ItemKind::EditText) continue;
    ++places;
    const std::string keyName = factory.ReadString(section, "KeyName", "");
    const std::string value = factory.ReadString(section, "KeyValue", "");
    bool listed = false;
    for (const FactoryPlace& place : kFactoryPlaces) {
      listed = listed || (keyName == place.keyName && value == place.value);
    }
    EXPECT_TRUE(listed) << "[" << section << "] " << keyName << " : " << value;
  }
  EXPECT_EQ(places, static_cast<int>(std::size(kFactoryPlaces)));
}

struct PlaceCase {
  RegistryRoot root;
  const char* key;
  const char* value;
  EffectWhen when;
  const char* section;
  bool windows9xOnly = false;
};

// The places the built-in frames write, and the same places under the other
// names the registry gives them.
TEST(ChangeEffects, EachPlaceOfTheBuiltInFramesTakesEffectAsItsRuleSays) {
  const PlaceCase cases[] = {
      // Logical drives.
      {RegistryRoot::CurrentUser,
       "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", "NoDrives",
       EffectWhen::Explorer, "Policy"},
      // Autostart: the Run keys, the list of those switched off, their marks.
      {RegistryRoot::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Tool",
       EffectWhen::Logon, ""},
      {RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Run-", "Tool",
       EffectWhen::Logon, ""},
      {RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "Once",
       EffectWhen::Logon, ""},
      {RegistryRoot::CurrentUser,
       "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run", "Tool",
       EffectWhen::Logon, ""},
      {RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices",
       "Svc", EffectWhen::Restart, ""},
      // Logon notice and automatic logon.
      {RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon",
       "LegalNoticeCaption", EffectWhen::Logon, ""},
      {RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Winlogon",
       "LegalNoticeText", EffectWhen::Logon, ""},
      // System folder paths, the user's, the logon screen's and the setup's.
      {RegistryRoot::CurrentUser,
       "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal",
       EffectWhen::Logon, ""},
      {RegistryRoot::Users,
       ".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
       "Desktop", EffectWhen::Logon, ""},
      {RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Setup",
       "SourcePath", EffectWhen::Now, ""},
      // TCP/IP and the modems.
      {RegistryRoot::LocalMachine, "System\\CurrentControlSet\\Services\\Class\\NetTrans\\0000",
       "MaxMTU", EffectWhen::Restart, ""},
      {RegistryRoot::LocalMachine, "System\\CurrentControlSet\\Services\\VxD\\MSTCP",
       "DefaultRcvWindow", EffectWhen::Restart, "", true},
      {RegistryRoot::LocalMachine, "System\\CurrentControlSet\\Services\\Class\\Modem\\0000\\Init",
       "2", EffectWhen::Now, ""},
      // The "New" menu and the program removal.
      {RegistryRoot::ClassesRoot, ".txt\\ShellNew", "NullFile", EffectWhen::Now, ""},
      {RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tool",
       "", EffectWhen::Now, ""},
      // Other names of the same places.
      {RegistryRoot::LocalMachine, "Software\\Classes\\lnkfile", "IsShortcut", EffectWhen::Explorer,
       ""},
      {RegistryRoot::Users, "S-1-5-21-1\\Control Panel\\Mouse", "DoubleClickSpeed",
       EffectWhen::Notify, "Mouse"},
      {RegistryRoot::LocalMachine, "system\\controlset002\\control\\filesystem", "x",
       EffectWhen::Restart, ""},
      {RegistryRoot::CurrentUser, "Environment", "Path", EffectWhen::Notify, "Environment"},
      {RegistryRoot::LocalMachine,
       "System\\CurrentControlSet\\Control\\Session Manager\\Environment", "Path",
       EffectWhen::Notify, "Environment"},
      // Whole names only: "Run" says nothing of "Runner".
      {RegistryRoot::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Runner", "x",
       EffectWhen::Now, ""},
      {RegistryRoot::CurrentUser, "Software\\Vendor\\Tool", "x", EffectWhen::Now, ""},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " : " + c.value);
    EXPECT_EQ(core::EffectOfRegistryPlace(c.root, c.key, c.value),
              (ChangeEffect{c.when, c.section, c.windows9xOnly}));
  }
}

TEST(ChangeEffects, FilesTakeEffectAsTheSystemReadsThem) {
  const core::EffectFolders folders{{"C:\\Users\\u\\Start Menu\\Programs\\Автозагрузка\\"}};
  const struct {
    const char* path;
    EffectWhen when;
    bool windows9xOnly;
  } cases[] = {
      {"c:\\msdos.sys", EffectWhen::Restart, true},
      {"C:\\WINDOWS\\SYSTEM.INI", EffectWhen::Restart, true},
      {"C:\\CONFIG.SYS", EffectWhen::Restart, false},
      {"C:\\WINDOWS\\win.ini", EffectWhen::Logon, false},
      {"C:\\Users\\u\\Start Menu\\Programs\\Автозагрузка\\Tool.lnk", EffectWhen::Logon, false},
      {"C:\\WINDOWS\\ShellNew\\template.txt", EffectWhen::Now, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(core::EffectOfFile(c.path, folders), (ChangeEffect{c.when, "", c.windows9xOnly}));
  }
}

TEST(ChangeEffects, AnItemsEffectKeyNamesItsOwnAndABadOneLeavesThePlacesRule) {
  testsupport::TempFolder folder;
  const std::string path = folder.File("items.ini");
  {
    database::TDIniFile document(path);
    const auto item = [&](const std::string& section, const std::string& key,
                          const std::string& effect) {
      document.WriteString(section, "KeyName", key);
      document.WriteString(section, "KeyValue", "Value");
      if (!effect.empty()) document.WriteString(section, "Effect", effect);
    };
    item("Logon", kExplorerPolicies, "LOGON");
    item("Bad", kExplorerPolicies, "soon");
    item("Told", "HKEY_CURRENT_USER\\Software\\Vendor\\Tool\\", "notify");
    item("ToldPolicy", kSystemPolicies, "notify");
    item("Now", "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Tool", "now");
  }
  const database::TDIniFile document(path);
  EXPECT_EQ(external::ItemEffect(document, "Logon"), (ChangeEffect{EffectWhen::Logon, ""}));
  EXPECT_EQ(external::ItemEffect(document, "Bad"), (ChangeEffect{EffectWhen::Explorer, "Policy"}));
  EXPECT_EQ(external::ItemEffect(document, "Told"), (ChangeEffect{EffectWhen::Notify, "Tool"}));
  EXPECT_EQ(external::ItemEffect(document, "ToldPolicy"),
            (ChangeEffect{EffectWhen::Notify, "Policy"}));
  EXPECT_EQ(external::ItemEffect(document, "Now"), (ChangeEffect{EffectWhen::Now, ""}));
}

core::JournalRecord Record(std::uint64_t id, std::uint64_t session, const char* key,
                           const char* effect = "") {
  core::JournalRecord record;
  record.id = id;
  record.session = session;
  record.context.effect = effect;
  record.change = platform::RegistryValueChange(RegistryRoot::CurrentUser, key, "Value",
                                                std::nullopt, platform::RegistryValue{});
  return record;
}

constexpr const char* kPolicies =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
constexpr const char* kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kDesktop = "Control Panel\\Desktop";

TEST(ChangeEffects, TheStrongestEffectThisSessionsLiveChangesWaitForIsPending) {
  std::deque<core::JournalRecord> records;
  EXPECT_EQ(core::PendingEffect(records, 2, 0, true), EffectWhen::Now);
  // An older run's changes waited for what has long come.
  records.push_back(Record(1, 1, "System\\CurrentControlSet\\Services\\Tool"));
  records.push_back(Record(2, 2, kDesktop));
  EXPECT_EQ(core::PendingEffect(records, 2, 0, true), EffectWhen::Now)
      << "a broadcast waits for nothing";
  records.push_back(Record(3, 2, kPolicies));
  EXPECT_EQ(core::PendingEffect(records, 2, 0, true), EffectWhen::Explorer);
  records.push_back(Record(4, 2, kRun));
  EXPECT_EQ(core::PendingEffect(records, 2, 0, true), EffectWhen::Logon);
  records.push_back(Record(5, 2, kDesktop, "restart"));
  EXPECT_EQ(core::PendingEffect(records, 2, 0, true), EffectWhen::Restart) << "the item's own word";

  // Undone, the change waits no more; its undo itself waits for nothing.
  records[4].undone = true;
  core::JournalRecord undo = Record(6, 2, kDesktop, "restart");
  undo.undoes = 5;
  records.push_back(undo);
  EXPECT_EQ(core::PendingEffect(records, 2, 0, true), EffectWhen::Logon);
  records[3].undone = true;
  EXPECT_EQ(core::PendingEffect(records, 2, 0, true), EffectWhen::Explorer);
  // Explorer started again after record 3: the policy has taken effect, a newer one has not.
  EXPECT_EQ(core::PendingEffect(records, 2, 3, true), EffectWhen::Now);
  records.push_back(Record(7, 2, kPolicies));
  EXPECT_EQ(core::PendingEffect(records, 2, 6, true), EffectWhen::Explorer);
  // A value written back to what it was changed nothing.
  records.back().change.oldValue = records.back().change.newValue;
  EXPECT_EQ(core::PendingEffect(records, 2, 6, true), EffectWhen::Now);

  // The boot options wait for a restart only where Windows 95/98/Me reads them.
  core::JournalRecord boot;
  boot.id = 8;
  boot.session = 2;
  boot.change = platform::FileChange(platform::ChangeKind::FileContents, "c:\\MSDOS.SYS");
  boot.change.oldContents = "[Options]\r\nLogo=1\r\n";
  boot.change.newSize = 20;
  boot.change.newDigest = platform::ContentsDigest("[Options]\r\nLogo=0\r\n");
  records.push_back(boot);
  EXPECT_EQ(core::PendingEffect(records, 2, 6, true), EffectWhen::Now);
  EXPECT_EQ(core::PendingEffect(records, 2, 6, false), EffectWhen::Restart);
}

TEST(ChangeEffects, TextsSayWhenInWords) {
  EXPECT_EQ(core::EffectHintLine(EffectWhen::Explorer),
            "Вступает в силу: после перезапуска Проводника");
  EXPECT_EQ(core::EffectHintLine(EffectWhen::Now), "Вступает в силу: сразу");
  const ChangeEffect boot = core::EffectOfFile("C:\\MSDOS.SYS");
  EXPECT_EQ(core::EffectHintLine(boot, true), "Не действует в этой версии Windows");
  EXPECT_EQ(core::EffectHintLine(boot, false), "Вступает в силу: после перезагрузки");
  for (EffectWhen when : {EffectWhen::Now, EffectWhen::Notify, EffectWhen::Explorer,
                          EffectWhen::Logon, EffectWhen::Restart}) {
    EXPECT_EQ(core::ParseEffectKey(core::EffectKeyText(when)), when);
  }
  EXPECT_EQ(core::ParseEffectKey(""), std::nullopt);
  EXPECT_EQ(core::ParseEffectKey("explorer "), std::nullopt);
}

}  // namespace
