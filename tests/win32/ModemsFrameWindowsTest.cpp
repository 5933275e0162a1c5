// What only the registry's security can show of the modem frame: a refused
// write of a modem's strings that loses none of them.
#include <windows.h>

#include <string>

#include "FrameOnFormTest.h"
#include "MachineKeys.h"
#include "ReadOnlyKey.h"
#include "SavedKeyTree.h"
#include "frames/ModemsFrame.h"
#include "platform/Text.h"

namespace uitest {
namespace {

const std::string kModems = "System\\CurrentControlSet\\Services\\Class\\Modem";

class ModemsFrameWindows : public FrameOnFormTest {
 protected:
  testsupport::SavedKeyTree modems_{platform::RegistryRoot::LocalMachine, kModems};
};

TEST_F(ModemsFrameWindows, ARefusedWriteOfModemStringsLosesNone) {
  RemoveKey(kModems);
  const std::string init = kModems + "\\0000\\Init";
  StoreString(kModems + "\\0000", "Model", "Alpha 56K");
  StoreString(init, "1", "ATZ");
  StoreString(init, "Extra", "AT&F");
  const auto before = testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, init);
  auto& frame = Open<frames::TModemsFrame>();
  ASSERT_EQ(frame.edModemInit->Lines().Count(), 2);
  testsupport::ReadOnlyKey readOnly(HKEY_LOCAL_MACHINE, text::Widen(init));
  ASSERT_TRUE(readOnly.Applied());

  User().AnswerNextMessageBox(ui::idOk);
  User().Type(*frame.edModemInit, "X");

  const auto seen = User().MessageBoxesSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find("Не удалось записать в реестр"), std::string::npos) << seen[0].text;
  EXPECT_EQ(testsupport::SnapshotKeyTree(platform::RegistryRoot::LocalMachine, init), before);
  EXPECT_FALSE(frame.Filling());
}

}  // namespace
}  // namespace uitest
