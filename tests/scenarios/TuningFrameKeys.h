#pragma once
// The machine's keys that the TCP/IP, logon and modem frames read and make,
// put back after a test that shows those frames, and a TCP/IP stack for the
// TCP/IP frame to find, as an installed system has one.
#include <string>

#include "MachineKeys.h"
#include "SavedKeyTree.h"

namespace uitest {

class TuningFrameKeys {
 public:
  TuningFrameKeys() {
    for (const std::string& name : SubKeyNames(kNetTrans)) {
      if (StoredString(kNetTrans + "\\" + name, "DriverDesc") == "TCP/IP") return;
    }
    StoreString(kNetTrans + "\\LumbrelTests", "DriverDesc", "TCP/IP");
  }

 private:
  static inline const std::string kNetTrans =
      "System\\CurrentControlSet\\Services\\Class\\NetTrans";
  static constexpr platform::RegistryRoot kMachine = platform::RegistryRoot::LocalMachine;
  testsupport::SavedKeyTree netTrans_{kMachine, kNetTrans};
  testsupport::SavedKeyTree mstcp_{kMachine, "System\\CurrentControlSet\\Services\\VxD\\MSTCP"};
  testsupport::SavedKeyTree nwLink_{kMachine, "System\\CurrentControlSet\\Services\\VxD\\NWLink"};
  testsupport::SavedKeyTree modems_{kMachine, "System\\CurrentControlSet\\Services\\Class\\Modem"};
  testsupport::SavedKeyTree notice_{kMachine,
                                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Winlogon"};
};

}  // namespace uitest
