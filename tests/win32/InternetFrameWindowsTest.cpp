// What only the registry's security can show of the TCP/IP frame: an adapter
// key that refuses changes.
#include <windows.h>

#include <optional>
#include <string>

#include "FrameOnFormTest.h"
#include "MachineKeys.h"
#include "ReadOnlyKey.h"
#include "SavedKeyTree.h"
#include "frames/InternetFrame.h"
#include "platform/Text.h"

namespace uitest {
namespace {

const std::string kNetTrans = "System\\CurrentControlSet\\Services\\Class\\NetTrans";
const std::string kMstcp = "System\\CurrentControlSet\\Services\\VxD\\MSTCP";
const std::string kNwLink = "System\\CurrentControlSet\\Services\\VxD\\NWLink";

class InternetFrameWindows : public FrameOnFormTest {};

TEST_F(InternetFrameWindows, AnAdapterKeyThatRefusesChangesStopsOnlyTheMtu) {
  const testsupport::SavedKeyTree netTrans(platform::RegistryRoot::LocalMachine, kNetTrans);
  const testsupport::SavedKeyTree mstcp(platform::RegistryRoot::LocalMachine, kMstcp);
  const testsupport::SavedKeyTree nwLink(platform::RegistryRoot::LocalMachine, kNwLink);
  RemoveKey(kNetTrans);
  StoreString(kNetTrans + "\\0000", "DriverDesc", "TCP/IP");
  auto& frame = Open<frames::TInternetFrame>();
  User().Wait(200);
  ASSERT_EQ(frame.AdapterKey(), kNetTrans + "\\0000");
  {
    testsupport::ReadOnlyKey readOnly(HKEY_LOCAL_MACHINE, text::Widen(frame.AdapterKey()));
    ASSERT_TRUE(readOnly.Applied());
    User().Replace(*frame.cmbTTL, "64");
    EXPECT_EQ(StoredString(kMstcp, "DefaultTTL"), "64");
    EXPECT_TRUE(User().MessageBoxesSeen().empty());

    User().AnswerNextMessageBox(ui::idOk);
    User().Type(*frame.cmbMTU, "0");
    const auto seen = User().MessageBoxesSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find("Не удалось записать в реестр"), std::string::npos) << seen[0].text;
  }
  EXPECT_EQ(StoredString(frame.AdapterKey(), "MaxMTU"), std::nullopt);
  form_->Free();
}

}  // namespace
}  // namespace uitest
