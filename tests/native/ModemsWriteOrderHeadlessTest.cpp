// The order in which the modem frame rewrites a modem's strings, on a store
// that refuses new keys below a modem's key while its Init key may still be
// changed and deleted: the strings are rewritten in place, so a refusal on
// the way can never leave the modem with none.
#include "MachineKeys.h"
#include "UiDriver.h"
#include "frames/ModemsFrame.h"
#include "platform/MemoryRegistry.h"

namespace uitest {
namespace {

const std::string kModem = "System\\CurrentControlSet\\Services\\Class\\Modem\\0000";

TEST(ModemsWriteOrder, AModemKeyThatTakesNoNewKeysStillGetsItsStringsRewritten) {
  platform::MemoryRegistryStore store;
  platform::ScopedRegistryStore scoped(store);
  StoreString(kModem, "Model", "Alpha 56K");
  StoreString(kModem + "\\Init", "1", "ATZ");
  StoreString(kModem + "\\Init", "Extra", "AT&F");
  ASSERT_TRUE(store.SetKeyReadOnly(platform::RegistryRoot::LocalMachine, kModem, true));

  ui::ApplicationScope application(MakeBackend());
  std::unique_ptr<UiDriver> user = MakeDriver();
  auto* form = new ui::TForm(ui::Application);
  auto* frame = new frames::TModemsFrame(form);
  frame->SetParent(form);
  frame->SetAlign(ui::alClient);
  form->Show();
  user->Wait(100);
  ASSERT_EQ(frame->edModemInit->Lines().Count(), 2);

  user->Type(*frame->edModemInit, "X");

  EXPECT_TRUE(user->MessageBoxesSeen().empty());
  EXPECT_EQ(ValueNames(kModem + "\\Init").size(), 3u);
  EXPECT_EQ(StoredString(kModem + "\\Init", "1"), "ATZ");
  EXPECT_EQ(StoredString(kModem + "\\Init", "2"), "AT&F");
  EXPECT_EQ(StoredString(kModem + "\\Init", "3"), "X");
  user->CheckAllAnswersUsed();
}

}  // namespace
}  // namespace uitest
