// The modem frame on the registry of the machine: the modems it lists, the
// initialisation strings it shows, and how every change rewrites them.
#include <cstdint>
#include <string>
#include <vector>

#include "MachineKeys.h"
#include "SavedKeyTree.h"
#include "UiDriver.h"
#include "frames/FrameCatalogue.h"
#include "frames/ModemsFrame.h"

namespace uitest {
namespace {

const std::string kModems = "System\\CurrentControlSet\\Services\\Class\\Modem";

struct Value {
  std::string name;
  std::string text;
};

class ModemsFrameTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RemoveKey(kModems);
  }
  // A modem's key with its model (none when empty) and its Init values.
  static std::string Modem(const std::string& name, const std::string& model,
                           const std::vector<Value>& init = {}) {
    const std::string path = kModems + "\\" + name;
    platform::TRegistry registry = MachineRegistry();
    registry.OpenKeyForWriting(path);
    if (!model.empty()) registry.WriteString("Model", model);
    if (!init.empty()) registry.OpenKeyForWriting(path + "\\Init");
    for (const Value& value : init) registry.WriteString(value.name, value.text);
    return path;
  }
  void Open() {
    ui::TForm* form = NewForm(360, 300);
    frame_ = new frames::TModemsFrame(form);
    frame_->SetParent(form);
    frame_->SetAlign(ui::alClient);
    form->Show();
    User().Wait(100);
  }
  frames::TModemsFrame& Frame() { return *frame_; }
  // The Init key's values, in the registry's order.
  static std::vector<Value> InitValues(const std::string& modem) {
    std::vector<Value> values;
    for (const std::string& name : ValueNames(modem + "\\Init")) {
      values.push_back({name, StoredString(modem + "\\Init", name).value_or("(absent)")});
    }
    return values;
  }
  static std::vector<std::string> Texts(const std::vector<Value>& values) {
    std::vector<std::string> texts;
    for (const Value& value : values) texts.push_back(value.text);
    return texts;
  }
  // Exactly "1" to "n", line by line.
  static void ExpectNumbered(const std::string& modem, const std::vector<std::string>& lines) {
    const std::vector<Value> values = InitValues(modem);
    ASSERT_EQ(values.size(), lines.size());
    for (size_t n = 0; n < lines.size(); ++n) {
      EXPECT_EQ(StoredString(modem + "\\Init", std::to_string(n + 1)), lines[n]) << n + 1;
    }
  }

  testsupport::SavedKeyTree modems_{platform::RegistryRoot::LocalMachine, kModems};
  frames::TModemsFrame* frame_ = nullptr;
};

TEST_F(ModemsFrameTest, TheCatalogueBuildsItByItsName) {
  const frames::CatalogueFrame* entry = frames::FindBuiltInFrame("modemsframe");
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->create, nullptr);
  ui::TFrame* frame = entry->create(NewForm());
  EXPECT_NE(dynamic_cast<frames::TModemsFrame*>(frame), nullptr);
}

TEST_F(ModemsFrameTest, TwoModemsInTheRegistrysOrderTheFirstSelectedWithItsStrings) {
  const std::string first = Modem("0000", "Alpha 56K", {{"1", "ATZ"}, {"2", "AT&F&C1"}});
  const std::string second = Modem("0001", "Beta ISDN", {{"1", "AT&F"}});
  Open();

  const std::vector<std::string> names = SubKeyNames(kModems);
  ASSERT_EQ(names.size(), 2u);
  const std::vector<std::string> expected =
      names[0] == "0000" ? std::vector<std::string>{"Alpha 56K", "Beta ISDN"}
                         : std::vector<std::string>{"Beta ISDN", "Alpha 56K"};
  EXPECT_EQ(Frame().lstModems->Items().Vector(), expected);
  EXPECT_EQ(Frame().ModemKeys(),
            (std::vector<std::string>{kModems + "\\" + names[0], kModems + "\\" + names[1]}));
  EXPECT_EQ(Frame().lstModems->ItemIndex(), 0);
  EXPECT_EQ(Frame().edModemInit->Lines().Vector(), Texts(InitValues(kModems + "\\" + names[0])));
  EXPECT_TRUE(Frame().lstModems->Enabled());
  EXPECT_TRUE(Frame().edModemInit->Enabled());
  EXPECT_FALSE(Frame().Filling());

  User().ClickItem(*Frame().lstModems, 1);
  EXPECT_EQ(Frame().edModemInit->Lines().Vector(), Texts(InitValues(kModems + "\\" + names[1])));
  // Showing them wrote nothing.
  EXPECT_EQ(InitValues(first).size(), 2u);
  EXPECT_EQ(InitValues(second).size(), 1u);
}

TEST_F(ModemsFrameTest, AKeystrokeRewritesValuesOfAnyNamesAsOneToN) {
  const std::string modem =
      Modem("0000", "Alpha 56K", {{"1", "ATZ"}, {"Extra", "ATL0"}, {"2", "AT&F"}});
  StoreString(modem + "\\Init\\Leftover", "1", "ATM0");
  Open();
  const std::vector<std::string> lines = Texts(InitValues(modem));
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(Frame().edModemInit->Lines().Vector(), lines);

  User().Type(*Frame().edModemInit, "X");
  const std::vector<std::string> typed = Frame().edModemInit->Lines().Vector();
  // The strings shown end with a line break: the keystroke starts a line.
  EXPECT_EQ(typed, (std::vector<std::string>{lines[0], lines[1], lines[2], "X"}));
  ExpectNumbered(modem, typed);
  EXPECT_EQ(SubKeyNames(modem + "\\Init"), std::vector<std::string>{});

  // Every keystroke leaves the same shape.
  User().Type(*Frame().edModemInit, "ATH");
  ExpectNumbered(modem, {lines[0], lines[1], lines[2], "XATH"});
}

TEST_F(ModemsFrameTest, ClearingTheStringsLeavesAnEmptyInitKey) {
  const std::string modem = Modem("0000", "Alpha 56K", {{"1", "ATZ"}, {"2", "AT&F"}});
  Open();

  User().Replace(*Frame().edModemInit, "");
  EXPECT_TRUE(KeyExists(modem + "\\Init"));
  EXPECT_EQ(InitValues(modem).size(), 0u);
}

TEST_F(ModemsFrameTest, AModemWithoutAModelIsAnEmptyRowThatCanBeEdited) {
  Modem("0000", "");
  Open();

  EXPECT_EQ(Frame().lstModems->Items().Vector(), std::vector<std::string>{""});
  EXPECT_EQ(Frame().edModemInit->Text(), "");
  EXPECT_TRUE(Frame().edModemInit->Enabled());

  // The first change makes the key.
  User().Type(*Frame().edModemInit, "ATZ");
  ExpectNumbered(kModems + "\\0000", {"ATZ"});
}

TEST_F(ModemsFrameTest, StringsBesideAValueThatIsNoTextAreShownReadOnlyAndNeverWritten) {
  const std::string modem = Modem("0000", "", {{"1", "ATZ"}});
  const std::string other = Modem("0001", "Beta ISDN", {{"1", "AT&F"}});
  {
    platform::TRegistry registry = MachineRegistry();
    registry.OpenKeyForWriting(modem);
    registry.WriteInteger("Model", 56);
    registry.OpenKeyForWriting(modem + "\\Init");
    registry.WriteBinaryData("2", std::vector<std::uint8_t>{0x41, 0x54, 0x5A});
    registry.WriteInteger("3", 7);
  }
  const auto before = testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, kModems);
  const auto modemBefore =
      testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, modem);
  Open();
  ASSERT_EQ(Frame().ModemKeys()[0], modem);

  // A model that is no text is an empty row.
  EXPECT_EQ(Frame().lstModems->Items()[0], "");
  std::vector<std::string> expected;
  for (const std::string& name : ValueNames(modem + "\\Init")) {
    if (name == "1") expected.push_back("ATZ");
    if (name == "2") expected.push_back("[не текст: 41 54 5A]");
    if (name == "3") expected.push_back("[не текст: 07 00 00 00]");
  }
  EXPECT_EQ(Frame().edModemInit->Lines().Vector(), expected);
  EXPECT_TRUE(Frame().edModemInit->ReadOnly());
  EXPECT_TRUE(Frame().lbNote->Visible());
  EXPECT_NE(Frame().lbNote->Caption().find("только для просмотра"), std::string::npos);

  // Neither a keystroke nor a change of the text from elsewhere writes.
  User().Type(*Frame().edModemInit, "X");
  Frame().edModemInit->SetText("ATZ");
  EXPECT_EQ(testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, kModems), before);
  EXPECT_TRUE(User().MessageBoxesSeen().empty());

  // Another modem is edited as usual.
  User().ClickItem(*Frame().lstModems, 1);
  EXPECT_FALSE(Frame().edModemInit->ReadOnly());
  EXPECT_FALSE(Frame().lbNote->Visible());
  User().Type(*Frame().edModemInit, "X");
  ExpectNumbered(other, {"AT&F", "X"});
  User().ClickItem(*Frame().lstModems, 0);
  EXPECT_TRUE(Frame().edModemInit->ReadOnly());
  EXPECT_EQ(testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, modem), modemBefore);
}

TEST_F(ModemsFrameTest, NoModemDisablesTheFrameAndSaysSo) {
  struct Case {
    const char* what;
    bool modemKey;
  };
  for (const Case& test : {Case{"no modem key", false}, Case{"an empty modem key", true}}) {
    SCOPED_TRACE(test.what);
    RemoveKey(kModems);
    if (test.modemKey) MachineRegistry().OpenKeyForWriting(kModems);
    Open();

    EXPECT_EQ(Frame().lstModems->Items().Count(), 0);
    EXPECT_FALSE(Frame().lstModems->Enabled());
    EXPECT_FALSE(Frame().edModemInit->Enabled());
    EXPECT_EQ(Frame().edModemInit->Text(), "Модемы не обнаружены");
    EXPECT_EQ(KeyExists(kModems), test.modemKey) << "the frame creates nothing";
  }
}

TEST_F(ModemsFrameTest, TheListTakesAThirdOfTheHeight) {
  Modem("0000", "Alpha 56K");
  Open();
  for (const int height : {300, 451}) {
    User().ResizeByUser(*Frame().ParentForm(), 360, height);
    EXPECT_EQ(Frame().lstModems->Height(), Frame().MainPanel->Height() / 3) << height;
  }
}

}  // namespace
}  // namespace uitest
