#pragma once
// TCP/IP tuning: MTU (with the MSS beside it), RWIN, TTL, Path MTU discovery
// and black hole detection, and the NDI cache size, each written to the
// registry as a string at every change. The MTU's key is the TCP/IP
// adapter's sub-key of NetTrans, found when the frame loads.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frames/BuiltInFrame.h"
#include "ui/ComboBox.h"
#include "ui/ExtCtrls.h"
#include "ui/SpeedButton.h"
#include "ui/StdCtrls.h"

namespace frames {

// The TCP/IP stack's parameters, as a setting's place.
inline constexpr const char* kMstcpParameters = "System\\CurrentControlSet\\Services\\VxD\\MSTCP";
constexpr SettingPlace InMstcp(std::string_view value) {
  return {SettingPlace::Kind::Registry, platform::RegistryRoot::LocalMachine, kMstcpParameters,
          value};
}

class TInternetFrame : public TBuiltInFrame {
 public:
  explicit TInternetFrame(ui::TComponent* owner);

  static constexpr const char* kNetTransKey =
      "System\\CurrentControlSet\\Services\\Class\\NetTrans";
  static constexpr const char* kMstcpKey = kMstcpParameters;
  static constexpr const char* kCacheSizeKey =
      "System\\CurrentControlSet\\Services\\VxD\\NWLink\\Ndi\\params\\cachesize";
  static constexpr FrameSetting kSettings[] = {
      {"cmbMTU",
       "MTU (Maximum Transmission Unit)",
       "Для России видимо оптимальным является значение 576",
       {SettingPlace::Kind::Registry, platform::RegistryRoot::LocalMachine, kNetTransKey,
        "MaxMTU"}},
      {"edRWIN", "RWIN (TCP Receive Window)", "обычно равно MSS*n,\nгде n обычно равно 4",
       InMstcp("DefaultRcvWindow")},
      {"bbRWIN", "RWIN (TCP Receive Window)", "RWIN = 4 × MSS", InMstcp("DefaultRcvWindow")},
      {"cmbTTL", "TTL (Time To Live)",
       "Обычно равно 32, однако\nрекомендуется поставить 64\n(www.example.org)",
       InMstcp("DefaultTTL")},
      {"cbPathMTU", "Path MTU",
       "В виндовс по умолчанию включена.\nВыключение может как ускорить,\nтак и замедлить "
       "нет, так что надо\nэксперементировать.",
       InMstcp("PMTUDiscovery")},
      {"cbPathMTUB", "Path MTU Black Hole Detect", "Какие-то черные дыры :)",
       InMstcp("PMTUBlackHoleDetect")},
      // The key's default value.
      {"cmbNDI",
       "NDI Cache",
       "Размер кеша NDI транспорта NWLink",
       {SettingPlace::Kind::Registry, platform::RegistryRoot::LocalMachine, kCacheSizeKey, ""}},
  };

  ui::TPanel* MainPanel = nullptr;
  ui::TComboBox* cmbMTU = nullptr;
  ui::TLabel* lbMTU = nullptr;
  ui::TLabel* lbMSS = nullptr;
  ui::TLabel* lbMSSInfo = nullptr;
  ui::TEdit* edRWIN = nullptr;
  ui::TLabel* lbRWIN = nullptr;
  ui::TSpeedButton* bbRWIN = nullptr;
  ui::TComboBox* cmbTTL = nullptr;
  ui::TLabel* lbTTL = nullptr;
  ui::TCheckBox* cbPathMTU = nullptr;
  ui::TCheckBox* cbPathMTUB = nullptr;
  ui::TComboBox* cmbNDI = nullptr;
  ui::TLabel* lbNDI = nullptr;
  ui::TLabel* lbInfo1 = nullptr;
  ui::TLabel* lbInfo2 = nullptr;
  ui::TLabel* lbInfo3 = nullptr;

  // Relative path of the TCP/IP adapter's key; empty while not found.
  const std::string& AdapterKey() const { return adapterKey_; }

  void MainPanelResize(ui::TObject* sender);
  void InternetPropertyChange(ui::TObject* sender);
  void bbRWINClick(ui::TObject* sender);
  void lbInfo2Click(ui::TObject* sender);

 protected:
  void BuildControls() override;
  void Load() override;

 private:
  template <class Control>
  Control* Add(const char* name, int tag = 0);
  ui::TLabel* AddLabel(const char* name, const std::string& caption, int tag = 0);
  void FindAdapterKey();
  // Tells which values are of a type that no field shows.
  static void ShowUnreadable(const std::vector<std::string>& places);
  // The MTU typed or stored, when it is a decimal integer.
  std::optional<int> Mtu() const;
  // The MTU, or the error the user is told of for a text that is none.
  int MtuOrThrow() const;
  void ShowMss();
  void WriteValue(ui::TObject* sender);

  std::string adapterKey_;
  // Set once the loading found no adapter key: MTU stays disabled.
  bool mtuUnavailable_ = false;
  // What the first loading could not show is told once, not at every reload.
  bool loaded_ = false;
};

}  // namespace frames
