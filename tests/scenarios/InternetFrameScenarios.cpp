// The TCP/IP tuning frame on the registry of the machine: what it shows for
// what is stored, what each change writes, and the MTU text that is no number.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "MachineKeys.h"
#include "SavedKeyTree.h"
#include "UiDriver.h"
#include "frames/FrameCatalogue.h"
#include "frames/InternetFrame.h"
#include "platform/Shell.h"

namespace uitest {
namespace {

const std::string kNetTrans = "System\\CurrentControlSet\\Services\\Class\\NetTrans";
const std::string kMstcp = "System\\CurrentControlSet\\Services\\VxD\\MSTCP";
const std::string kNwLink = "System\\CurrentControlSet\\Services\\VxD\\NWLink";
const std::string kCacheSize = kNwLink + "\\Ndi\\params\\cachesize";
const std::string kNoAdapterStart = "Lumbrel-у не удалось корректно найти ключ реестра";

class InternetFrameTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    for (const std::string& key : {kNetTrans, kMstcp, kNwLink}) RemoveKey(key);
  }
  // A NetTrans sub-key with its description.
  static std::string Adapter(const std::string& name, const std::string& description) {
    const std::string path = kNetTrans + "\\" + name;
    StoreString(path, "DriverDesc", description);
    return path;
  }
  // The frame as the main window shows it, after its loading tick.
  void Open() {
    form_ = NewForm(320, 365);
    frame_ = new frames::TInternetFrame(form_);
    frame_->SetParent(form_);
    frame_->SetAlign(ui::alClient);
    form_->Show();
    User().Wait(300);
  }
  frames::TInternetFrame& Frame() { return *frame_; }
  std::string LastMessage() {
    const auto seen = User().MessageBoxesSeen();
    return seen.empty() ? "" : seen.back().text;
  }

  // Declared first: put back after the frame is gone.
  testsupport::SavedKeyTree netTrans_{platform::RegistryRoot::LocalMachine, kNetTrans};
  testsupport::SavedKeyTree mstcp_{platform::RegistryRoot::LocalMachine, kMstcp};
  testsupport::SavedKeyTree nwLink_{platform::RegistryRoot::LocalMachine, kNwLink};
  ui::TForm* form_ = nullptr;
  frames::TInternetFrame* frame_ = nullptr;
};

TEST_F(InternetFrameTest, TheCatalogueBuildsItByItsName) {
  const frames::CatalogueFrame* entry = frames::FindBuiltInFrame("InternetFrame");
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->create, nullptr);
  Adapter("0000", "TCP/IP");
  ui::TForm* form = NewForm();
  ui::TFrame* frame = entry->create(form);
  EXPECT_NE(dynamic_cast<frames::TInternetFrame*>(frame), nullptr);
}

TEST_F(InternetFrameTest, NothingStoredShowsTheDefaultsAndTheLoadingWritesNoValue) {
  Adapter("0000", "TCP/IP");
  const auto netTransBefore =
      testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, kNetTrans);
  Open();

  EXPECT_EQ(Frame().cmbMTU->Text(), "1500");
  EXPECT_EQ(Frame().lbMSS->Caption(), "1460");
  EXPECT_EQ(Frame().edRWIN->Text(), "5840");
  EXPECT_EQ(Frame().cmbTTL->Text(), "32");
  EXPECT_TRUE(Frame().cbPathMTU->Checked());
  EXPECT_FALSE(Frame().cbPathMTUB->Checked());
  EXPECT_EQ(Frame().cmbNDI->Text(), "");
  EXPECT_EQ(Frame().AdapterKey(), kNetTrans + "\\0000");
  EXPECT_EQ(Frame().cmbMTU->Items().Vector(),
            (std::vector<std::string>{"512", "552", "556", "576", "1024", "1152", "1500", "1524"}));
  EXPECT_EQ(Frame().cmbTTL->Items().Vector(), (std::vector<std::string>{"64", "32"}));
  EXPECT_EQ(Frame().cmbNDI->Items().Count(), 17);
  EXPECT_EQ(Frame().cmbNDI->Items()[16], "16");
  EXPECT_FALSE(Frame().Filling());
  for (int i = 0; i < Frame().MainPanel->ControlCount(); ++i) {
    EXPECT_TRUE(Frame().MainPanel->Controls(i)->Enabled()) << i;
  }

  // Showing makes no key: those it writes to wait for the first change.
  EXPECT_EQ(testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, kNetTrans),
            netTransBefore);
  EXPECT_FALSE(KeyExists(kMstcp));
  EXPECT_FALSE(KeyExists(kNwLink));
}

TEST_F(InternetFrameTest, ShowingCreatesNoKeyAndAChangeMakesOnlyTheKeyItWrites) {
  User().AnswerNextMessageBox(ui::idOk);
  Open();
  ASSERT_EQ(LastMessage().rfind(kNoAdapterStart, 0), 0u) << LastMessage();
  for (const std::string& key : {kNetTrans, kMstcp, kNwLink}) EXPECT_FALSE(KeyExists(key)) << key;

  User().Replace(*Frame().cmbTTL, "64");
  EXPECT_EQ(StoredString(kMstcp, "DefaultTTL"), "64");
  EXPECT_FALSE(KeyExists(kNwLink));
  User().PickItem(*Frame().cmbNDI, 8);
  EXPECT_EQ(StoredString(kCacheSize, ""), "8");
  EXPECT_EQ(ValueNames(kMstcp), std::vector<std::string>{"DefaultTTL"});
  EXPECT_FALSE(KeyExists(kNetTrans));
}

TEST_F(InternetFrameTest, StoredValuesAreShown) {
  const std::string adapter = Adapter("0000", "TCP/IP");
  StoreString(adapter, "MaxMTU", "576");
  StoreString(kMstcp, "DefaultRcvWindow", "8760");
  StoreString(kMstcp, "DefaultTTL", "64");
  StoreString(kMstcp, "PMTUDiscovery", "0");
  StoreString(kMstcp, "PMTUBlackHoleDetect", "1");
  StoreString(kCacheSize, "", "8");
  Open();

  EXPECT_EQ(Frame().cmbMTU->Text(), "576");
  EXPECT_EQ(Frame().lbMSS->Caption(), "536");
  EXPECT_EQ(Frame().edRWIN->Text(), "8760");
  EXPECT_EQ(Frame().cmbTTL->Text(), "64");
  EXPECT_FALSE(Frame().cbPathMTU->Checked());
  EXPECT_TRUE(Frame().cbPathMTUB->Checked());
  EXPECT_EQ(Frame().cmbNDI->Text(), "8");
}

TEST_F(InternetFrameTest, ChoosingAnMtuWritesItAndTheButtonComputesTheWindowFromIt) {
  const std::string adapter = Adapter("0000", "TCP/IP");
  Open();

  User().PickItem(*Frame().cmbMTU, Frame().cmbMTU->Items().IndexOf("576"));
  EXPECT_EQ(StoredString(adapter, "MaxMTU"), "576");
  EXPECT_EQ(Frame().lbMSS->Caption(), "536");
  EXPECT_EQ(StoredString(kMstcp, "DefaultRcvWindow"), std::nullopt);

  User().Click(*Frame().bbRWIN);
  EXPECT_EQ(Frame().edRWIN->Text(), "2144");
  EXPECT_EQ(StoredString(kMstcp, "DefaultRcvWindow"), "2144");
}

TEST_F(InternetFrameTest, TheComputedWindowIsWrittenOnlyWithinItsRange) {
  struct Case {
    const char* mtu;
    std::optional<std::string> written;  // nothing: refused with this message
    std::string refused;
  };
  const std::string range = "Значение RWIN вне допустимого диапазона: ";
  const std::vector<Case> cases = {
      {"1000000000", "3999999840", ""},
      {"1073741863", "4294967292", ""},
      {"1073741864", std::nullopt, range + "4294967296"},
      {"2147483647", std::nullopt, range + "8589934428"},
      {"1", std::nullopt, range + "-156"},
      {"-2147483648", std::nullopt, range + "-8589934752"},
      {"4294967296", std::nullopt, "Значение MTU \"4294967296\" вне допустимого диапазона"},
  };
  const std::string adapter = Adapter("0000", "TCP/IP");
  for (const Case& test : cases) {
    SCOPED_TRACE(test.mtu);
    StoreString(kMstcp, "DefaultRcvWindow", "8760");
    StoreString(adapter, "MaxMTU", test.mtu);
    Open();
    const size_t before = User().MessageBoxesSeen().size();
    if (!test.refused.empty()) User().AnswerNextMessageBox(ui::idOk);

    User().Click(*Frame().bbRWIN);

    EXPECT_EQ(StoredString(kMstcp, "DefaultRcvWindow"), test.written.value_or("8760"));
    EXPECT_EQ(Frame().edRWIN->Text(), test.written.value_or("8760"));
    if (!test.refused.empty()) {
      ASSERT_EQ(User().MessageBoxesSeen().size(), before + 1);
      EXPECT_EQ(LastMessage(), test.refused);
    } else {
      EXPECT_EQ(User().MessageBoxesSeen().size(), before);
    }
    form_->Free();
  }
}

TEST_F(InternetFrameTest, EachControlWritesItsOwnValueAsTyped) {
  const std::string adapter = Adapter("0000", "TCP/IP");
  Open();

  User().Replace(*Frame().edRWIN, "17520");
  User().Replace(*Frame().cmbTTL, "128");
  User().PickItem(*Frame().cmbNDI, 8);

  EXPECT_EQ(StoredString(kMstcp, "DefaultRcvWindow"), "17520");
  EXPECT_EQ(StoredString(kMstcp, "DefaultTTL"), "128");
  EXPECT_EQ(StoredString(kCacheSize, ""), "8");
  // Nothing else: the MTU was not touched, the boxes were not clicked.
  EXPECT_EQ(StoredString(adapter, "MaxMTU"), std::nullopt);
  EXPECT_EQ(ValueNames(kMstcp).size(), 2u);
}

TEST_F(InternetFrameTest, TheLastTcpIpAdapterListedWinsAndLetterCaseCounts) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> adapters;
    std::string expected;  // the sub-key written; empty: none
  };
  const std::vector<Case> cases = {
      {{{"0000", "TCP/IP"}, {"0001", "IPX/SPX"}, {"0002", "TCP/IP"}}, "0002"},
      {{{"0000", "TCP/IP"}, {"0001", "tcp/ip"}}, "0000"},
      {{{"0000", "tcp/ip"}, {"0001", "TCP/IP "}}, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.adapters.size());
    RemoveKey(kNetTrans);
    for (const auto& [name, description] : test.adapters) Adapter(name, description);
    // The names in the order the registry lists them: the expected one is the last match.
    ASSERT_EQ(SubKeyNames(kNetTrans).size(), test.adapters.size());
    if (test.expected.empty()) User().AnswerNextMessageBox(ui::idOk);
    Open();

    if (test.expected.empty()) {
      User().Replace(*Frame().cmbTTL, "64");
    } else {
      User().Type(*Frame().cmbMTU, "0");
    }
    for (const auto& [name, description] : test.adapters) {
      const auto stored = StoredString(kNetTrans + "\\" + name, "MaxMTU");
      EXPECT_EQ(stored, name == test.expected ? std::optional<std::string>("15000") : std::nullopt)
          << name;
    }
    form_->Free();
  }
}

TEST_F(InternetFrameTest, WithoutAnAdapterTheMtuIsDisabledForGoodAndTheRestStillWorks) {
  Adapter("0000", "tcp/ip");
  User().AnswerNextMessageBox(ui::idOk);
  Open();

  EXPECT_EQ(LastMessage().rfind(kNoAdapterStart, 0), 0u) << LastMessage();
  EXPECT_TRUE(Frame().AdapterKey().empty());
  EXPECT_FALSE(Frame().cmbMTU->Enabled());
  EXPECT_EQ(Frame().cmbMTU->Text(), "1500");
  User().ResizeByUser(*form_, 400, 420);
  EXPECT_FALSE(Frame().cmbMTU->Enabled()) << "after a layout pass";
  EXPECT_TRUE(Frame().cmbTTL->Enabled());

  User().Replace(*Frame().cmbTTL, "64");
  EXPECT_EQ(StoredString(kMstcp, "DefaultTTL"), "64");
  EXPECT_EQ(SubKeyNames(kNetTrans), (std::vector<std::string>{"0000"}));
  EXPECT_EQ(ValueNames(kNetTrans + "\\0000"), (std::vector<std::string>{"DriverDesc"}));
}

TEST_F(InternetFrameTest, PathMtuBoxesReadAndWriteTheirRules) {
  struct Case {
    const char* value;
    std::optional<std::string> stored;
    bool checked;
  };
  // Discovery is on unless stored otherwise; black hole detection only when "1".
  const std::vector<Case> discovery = {
      {"PMTUDiscovery", std::nullopt, true},
      {"PMTUDiscovery", "1", true},
      {"PMTUDiscovery", "0", false},
      {"PMTUDiscovery", "yes", false},
      {"PMTUBlackHoleDetect", std::nullopt, false},
      {"PMTUBlackHoleDetect", "1", true},
      {"PMTUBlackHoleDetect", "0", false},
  };
  Adapter("0000", "TCP/IP");
  for (const Case& test : discovery) {
    SCOPED_TRACE(std::string(test.value) + " = " + test.stored.value_or("(absent)"));
    RemoveKey(kMstcp);
    if (test.stored) StoreString(kMstcp, test.value, *test.stored);
    Open();
    const bool isDiscovery = std::string(test.value) == "PMTUDiscovery";
    ui::TCheckBox& box = isDiscovery ? *Frame().cbPathMTU : *Frame().cbPathMTUB;
    EXPECT_EQ(box.Checked(), test.checked);

    // Each click stores the new state: the one side as a string, the other as no value.
    const std::optional<std::string> onState = isDiscovery ? std::nullopt : std::optional("1");
    const std::optional<std::string> offState = isDiscovery ? std::optional("0") : std::nullopt;
    User().Click(box);
    EXPECT_EQ(StoredString(kMstcp, test.value), box.Checked() ? onState : offState);
    User().Click(box);
    EXPECT_EQ(StoredString(kMstcp, test.value), box.Checked() ? onState : offState);
    EXPECT_EQ(box.Checked(), test.checked);
    form_->Free();
  }
}

TEST_F(InternetFrameTest, AnMtuThatIsNoNumberStopsOnlyItsOwnWrite) {
  const std::string adapter = Adapter("0000", "TCP/IP");
  Open();

  User().AnswerNextMessageBox(ui::idOk);
  User().Replace(*Frame().cmbMTU, "");
  EXPECT_EQ(LastMessage(), "Значение MTU \"\" не является целым числом");
  EXPECT_EQ(StoredString(adapter, "MaxMTU"), std::nullopt);
  EXPECT_EQ(Frame().lbMSS->Caption(), "");

  // Another control still stores what it shows.
  User().Click(*Frame().cbPathMTU);
  EXPECT_EQ(StoredString(kMstcp, "PMTUDiscovery"), "0");
  EXPECT_EQ(StoredString(adapter, "MaxMTU"), std::nullopt);

  User().Type(*Frame().cmbMTU, "1");
  EXPECT_EQ(StoredString(adapter, "MaxMTU"), "1");
  EXPECT_EQ(Frame().lbMSS->Caption(), "-39");
  EXPECT_EQ(User().MessageBoxesSeen().size(), 1u);
}

TEST_F(InternetFrameTest, AStoredMtuThatIsNoNumberIsShownAsStoredAndWritesNothing) {
  const std::string adapter = Adapter("0000", "TCP/IP");
  StoreString(adapter, "MaxMTU", "abc");
  Open();

  EXPECT_EQ(Frame().cmbMTU->Text(), "abc");
  EXPECT_EQ(Frame().lbMSS->Caption(), "");
  EXPECT_EQ(Frame().edRWIN->Text(), "");
  EXPECT_EQ(ValueNames(kMstcp), std::vector<std::string>{});

  // The window cannot be computed from it: the field keeps its text.
  User().Replace(*Frame().edRWIN, "4096");
  User().AnswerNextMessageBox(ui::idOk);
  User().Click(*Frame().bbRWIN);
  EXPECT_EQ(LastMessage(), "Значение MTU \"abc\" не является целым числом");
  EXPECT_EQ(Frame().edRWIN->Text(), "4096");
  EXPECT_EQ(StoredString(kMstcp, "DefaultRcvWindow"), "4096");
  EXPECT_EQ(StoredString(adapter, "MaxMTU"), "abc");
}

TEST_F(InternetFrameTest, TheLinkOpensOurPageMaximized) {
  Adapter("0000", "TCP/IP");
  Open();
  platform::RecordingShell shell;
  platform::ScopedShell scoped(shell);

  User().Click(*Frame().lbInfo2);

  ASSERT_EQ(shell.Requests().size(), 1u);
  EXPECT_EQ(shell.Requests()[0].target, "http://www.example.org/lumbrel/tcpip/");
  EXPECT_EQ(shell.Requests()[0].mode, platform::ShowMode::Maximized);
  EXPECT_EQ(shell.Requests()[0].owner, form_->Peer()->NativeHandle());
}

TEST_F(InternetFrameTest, TheLayoutStacksTheRowsAndStretchesTheWideOnes) {
  Adapter("0000", "TCP/IP");
  Open();
  const auto bottom = [](const ui::TControl* control) {
    return control->Top() + control->Height();
  };
  User().ResizeByUser(*form_, 500, 420);
  const int width = Frame().MainPanel->Width();
  for (ui::TControl* wide :
       std::initializer_list<ui::TControl*>{Frame().cbPathMTU, Frame().cbPathMTUB, Frame().lbInfo1,
                                            Frame().lbInfo2, Frame().lbInfo3}) {
    EXPECT_EQ(wide->Left(), 2);
    EXPECT_EQ(wide->Width(), width - 4);
  }
  EXPECT_EQ(Frame().lbMTU->Left(), Frame().cmbMTU->Width() + 6);
  EXPECT_EQ(Frame().lbMSS->Left() + Frame().lbMSS->Width(), Frame().lbMTU->Left() - 4);
  EXPECT_EQ(Frame().bbRWIN->Width(), width - Frame().lbMTU->Left() - 4);
  EXPECT_EQ(Frame().cmbTTL->Top(), bottom(Frame().bbRWIN) + 8);
  EXPECT_EQ(Frame().cmbNDI->Top(), bottom(Frame().cbPathMTUB) + 4);
  EXPECT_EQ(Frame().lbInfo3->Top(), bottom(Frame().lbInfo2) + 4);
}

TEST_F(InternetFrameTest, ValuesThatAreNoTextAreToldTheRestLoadsAndTheyStayUntilTyped) {
  const std::string adapter = Adapter("0000", "TCP/IP");
  StoreString(adapter, "MaxMTU", "576");
  StoreString(kMstcp, "DefaultTTL", "64");
  StoreString(kMstcp, "PMTUDiscovery", "0");
  StoreString(kMstcp, "PMTUBlackHoleDetect", "1");
  const std::uint8_t bytes[] = {0x08, 0x00};
  {
    platform::TRegistry registry = MachineRegistry();
    registry.OpenKeyForWriting(kMstcp);
    registry.WriteInteger("DefaultRcvWindow", 8760);
    registry.OpenKeyForWriting(kCacheSize);
    registry.WriteBinaryData("", bytes);
  }
  User().AnswerNextMessageBox(ui::idOk);
  Open();

  EXPECT_FALSE(Frame().Filling());
  ASSERT_EQ(User().MessageBoxesSeen().size(), 1u);
  for (const char* told : {"DefaultRcvWindow", "cachesize"}) {
    EXPECT_NE(LastMessage().find(told), std::string::npos) << LastMessage();
  }
  EXPECT_EQ(LastMessage().find("DefaultTTL"), std::string::npos) << LastMessage();
  // Everything stored as text is shown; what is not shows nothing made up.
  EXPECT_EQ(Frame().cmbMTU->Text(), "576");
  EXPECT_EQ(Frame().lbMSS->Caption(), "536");
  EXPECT_EQ(Frame().cmbTTL->Text(), "64");
  EXPECT_FALSE(Frame().cbPathMTU->Checked());
  EXPECT_TRUE(Frame().cbPathMTUB->Checked());
  EXPECT_EQ(Frame().edRWIN->Text(), "");
  EXPECT_EQ(Frame().cmbNDI->Text(), "");

  // Other changes leave both values as they are.
  User().Click(*Frame().cbPathMTUB);
  User().PickItem(*Frame().cmbMTU, Frame().cmbMTU->Items().IndexOf("1500"));
  EXPECT_EQ(StoredString(kMstcp, "PMTUBlackHoleDetect"), std::nullopt);
  EXPECT_EQ(StoredString(adapter, "MaxMTU"), "1500");
  {
    platform::TRegistry registry = MachineRegistry();
    ASSERT_TRUE(registry.OpenKeyReadOnly(kMstcp));
    EXPECT_EQ(registry.ReadInteger("DefaultRcvWindow"), 8760);
    ASSERT_TRUE(registry.OpenKeyReadOnly(kCacheSize));
    std::uint8_t stored[4] = {};
    EXPECT_EQ(registry.ReadBinaryData("", stored), 2);
    EXPECT_EQ(stored[0], 0x08);
  }
  EXPECT_EQ(User().MessageBoxesSeen().size(), 1u);

  // Typed into, the field writes its text.
  User().Type(*Frame().edRWIN, "4");
  EXPECT_EQ(StoredString(kMstcp, "DefaultRcvWindow"), "4");
  User().Type(*Frame().cmbNDI, "2");
  EXPECT_EQ(StoredString(kCacheSize, ""), "2");
}

TEST_F(InternetFrameTest, EachValueThatIsNoTextIsToldAndKeptWhileOthersChange) {
  struct Case {
    const char* name;
    bool adapterKey;
    std::vector<std::string> shown;  // MTU, TTL, both boxes ("1" checked)
  };
  const std::vector<Case> cases = {
      {"MaxMTU", true, {"", "32", "1", "0"}},
      {"DefaultTTL", false, {"1500", "", "1", "0"}},
      {"PMTUDiscovery", false, {"1500", "32", "1", "0"}},
      {"PMTUBlackHoleDetect", false, {"1500", "32", "1", "0"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    RemoveKey(kMstcp);
    RemoveKey(kNetTrans);
    const std::string adapter = Adapter("0000", "TCP/IP");
    const std::string key = test.adapterKey ? adapter : kMstcp;
    {
      platform::TRegistry registry = MachineRegistry();
      registry.OpenKeyForWriting(key);
      registry.WriteInteger(test.name, 1);
    }
    User().AnswerNextMessageBox(ui::idOk);
    Open();
    EXPECT_NE(LastMessage().find(key + " : " + test.name), std::string::npos) << LastMessage();
    const auto box = [](const ui::TCheckBox* b) { return std::string(b->Checked() ? "1" : "0"); };
    EXPECT_EQ((std::vector<std::string>{Frame().cmbMTU->Text(), Frame().cmbTTL->Text(),
                                        box(Frame().cbPathMTU), box(Frame().cbPathMTUB)}),
              test.shown);

    User().PickItem(*Frame().cmbNDI, 4);
    platform::TRegistry registry = MachineRegistry();
    ASSERT_TRUE(registry.OpenKeyReadOnly(key));
    EXPECT_EQ(registry.ReadInteger(test.name), 1);
    form_->Free();
  }
}

}  // namespace
}  // namespace uitest
