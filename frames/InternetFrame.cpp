#include "frames/InternetFrame.h"

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/SystemPlaces.h"
#include "platform/Text.h"
#include "ui/ImgList.h"

namespace frames {
namespace {

constexpr const char* kNetTransKey = TInternetFrame::kNetTransKey;
constexpr const char* kMstcpKey = TInternetFrame::kMstcpKey;
constexpr const char* kCacheSizeKey = TInternetFrame::kCacheSizeKey;
constexpr const char* kAdapterDescription = "TCP/IP";
constexpr const char* kDefaultMtu = "1500";
constexpr const char* kDefaultTtl = "32";
constexpr const char* kInfoAddress = "http://www.example.org/lumbrel/tcpip/";
constexpr const char* kNoAdapterMessage =
    "Lumbrel-у не удалось корректно найти ключ реестра для параметра MTU, возможно у Вас "
    "неправильно установлен драйвер TCP/IP, а возможно масдаи опять что-то поменяли в форматах "
    "записи конфигурации реестра\nБольшая просьба, если не удастся избавиться от данного "
    "сообщения сообщите мне по адресу на вкладке \"О программе\"\n\n\nИзвините, но управление "
    "параметром MTU будет отключено";
// Full-width rows of the layout.
constexpr int kWideRow = 1;
constexpr int kHeaderSize = 40;
constexpr int kSegmentsPerWindow = 4;

// A calculator: the glyph of "Вычислить".
void AddCalculatorGlyph(ui::TImageList& images) {
  images.AddPixelArt(
      {
          "...kkkkkkkkkk...",
          "...kwwwwwwwwk...",
          "...kwggggggwk...",
          "...kwggggggwk...",
          "...kwwwwwwwwk...",
          "...kwbbwbbwwk...",
          "...kwbbwbbwwk...",
          "...kwwwwwwwwk...",
          "...kwbbwbbwwk...",
          "...kwbbwbbwwk...",
          "...kwwwwwwwwk...",
          "...kwbbwbbwwk...",
          "...kwbbwbbwwk...",
          "...kwwwwwwwwk...",
          "...kkkkkkkkkk...",
          "................",
      },
      {{'k', 0xFF404040}, {'w', 0xFFF0F0F0}, {'g', 0xFF40A040}, {'b', 0xFF3050C0}});
}

// A receive window is a 32-bit unsigned number: its range as a signed 64-bit one.
constexpr std::int64_t kLargestWindow = 0xFFFFFFFF;

// Four segments of the MTU, in 64 bits: 32 overflow from an MTU near a billion.
std::int64_t WindowFor(int mtu) { return kSegmentsPerWindow * (std::int64_t{mtu} - kHeaderSize); }

bool IsStorableWindow(std::int64_t window) { return window >= 0 && window <= kLargestWindow; }

// A value of the open key as the frame shows it: absent, a text, or of
// another type, which no field can show as it is.
struct StoredText {
  enum Kind { absent, string, unreadable } kind = absent;
  std::string text;
};

StoredText ReadText(const platform::TRegistry& registry, const std::string& name) {
  if (!registry.ValueExists(name)) return {};
  if (auto value = registry.ReadStringValue(name))
    return {StoredText::string, std::move(value->text)};
  return {StoredText::unreadable, {}};
}

// The value's full place, as the user looks it up.
std::string ValuePlace(const platform::TRegistry& registry, const std::string& name) {
  return platform::RootKeyName(registry.RootKey()) + "\\" + registry.CurrentPath() + " : " +
         (name.empty() ? "(по умолчанию)" : name);
}

}  // namespace

TInternetFrame::TInternetFrame(ui::TComponent* owner) : TBuiltInFrame(owner, kSettings) {
  SetName("InternetFrame");
  SetBounds(0, 0, 320, 365);
  // Reads the adapters' keys: the frame is painted first.
  Build(LoadTime::AfterShow);
}

void TInternetFrame::BuildControls() {
  MainPanel = new ui::TPanel(this);
  MainPanel->SetName("MainPanel");
  MainPanel->SetParent(this);
  MainPanel->SetAlign(ui::alClient);

  cmbMTU = Add<ui::TComboBox>("cmbMTU");
  cmbMTU->SetWidth(81);
  lbMTU = AddLabel("lbMTU", "-MTU (Maximum Transmission Unit)");

  lbMSS = AddLabel("lbMSS", "MSS");
  lbMSS->SetAutoSize(false);
  lbMSS->SetWidth(41);
  lbMSS->SetAlignment(ui::taRightJustify);
  lbMSS->Font().SetBold(true);
  lbMSS->SetHint("Равно MTU-40");
  lbMSSInfo = AddLabel("lbMSSInfo", "-MSS (Maximum Segment Size)");

  edRWIN = Add<ui::TEdit>("edRWIN");
  edRWIN->SetWidth(81);
  lbRWIN = AddLabel("lbRWIN", "RWIN (TCP Receive Window)");

  auto* glyphs = new ui::TImageList(this);
  AddCalculatorGlyph(*glyphs);
  bbRWIN = Add<ui::TSpeedButton>("bbRWIN");
  bbRWIN->SetCaption("Вычислить");
  bbRWIN->SetFlat(true);
  bbRWIN->SetImages(glyphs);
  bbRWIN->SetImageIndex(0);
  bbRWIN->SetHeight(25);

  cmbTTL = Add<ui::TComboBox>("cmbTTL");
  cmbTTL->SetWidth(81);
  lbTTL = AddLabel("lbTTL", "-TTL (Time To Live)");

  cbPathMTU = Add<ui::TCheckBox>("cbPathMTU", kWideRow);
  cbPathMTU->SetCaption("Path MTU");
  cbPathMTUB = Add<ui::TCheckBox>("cbPathMTUB", kWideRow);
  cbPathMTUB->SetCaption("Path MTU Black Hole Detect");

  cmbNDI = Add<ui::TComboBox>("cmbNDI");
  cmbNDI->SetWidth(81);
  lbNDI = AddLabel("lbNDI", "-NDI Cache");

  lbInfo1 = AddLabel("lbInfo1", "Достаточно подробное описание всех\nпараметров можно найти на",
                     kWideRow);
  lbInfo2 = AddLabel("lbInfo2", "www.example.org/lumbrel/tcpip", kWideRow);
  lbInfo2->Font().SetBold(true);
  lbInfo2->SetLinkLook();
  lbInfo2->SetHint(kInfoAddress);
  lbInfo3 = AddLabel("lbInfo3", "В разделе \"Маленькие хитрости\"", kWideRow);

  // Disabled until the layout pass enables them.
  const std::initializer_list<ui::TControl*> enabledByLayout = {
      cmbMTU, cmbTTL, cmbNDI, edRWIN, bbRWIN, lbMSS, cbPathMTU, cbPathMTUB};
  for (ui::TControl* control : enabledByLayout) control->SetEnabled(false);

  const auto change = [this](ui::TObject* sender) { InternetPropertyChange(sender); };
  cmbMTU->OnChange = change;
  edRWIN->OnChange = change;
  cmbTTL->OnChange = change;
  cmbNDI->OnChange = change;
  cbPathMTU->OnClick = change;
  cbPathMTUB->OnClick = change;
  bbRWIN->OnClick = [this](ui::TObject* sender) { bbRWINClick(sender); };
  lbInfo2->OnClick = [this](ui::TObject* sender) { lbInfo2Click(sender); };
  MainPanel->OnResize = [this](ui::TObject* sender) { MainPanelResize(sender); };
  MainPanelResize(MainPanel);
}

template <class Control>
Control* TInternetFrame::Add(const char* name, int tag) {
  auto* control = new Control(this);
  ApplySetting(*control, name);
  control->SetParent(MainPanel);
  control->SetTag(tag);
  return control;
}

ui::TLabel* TInternetFrame::AddLabel(const char* name, const std::string& caption, int tag) {
  auto* label = Add<ui::TLabel>(name, tag);
  label->SetCaption(caption);
  return label;
}

void TInternetFrame::MainPanelResize(ui::TObject*) {
  const int width = MainPanel->Width();
  const auto bottom = [](const ui::TControl* control) {
    return control->Top() + control->Height();
  };
  for (int i = 0; i < MainPanel->ControlCount(); ++i) {
    ui::TControl* control = MainPanel->Controls(i);
    control->SetEnabled(control != cmbMTU || !mtuUnavailable_);
    if (control->Tag() == kWideRow)
      control->SetBounds(2, control->Top(), width - 4, control->Height());
  }
  cmbMTU->SetBounds(2, 2, cmbMTU->Width(), cmbMTU->Height());
  const int labelLeft = cmbMTU->Width() + 6;
  const int labelWidth = width - labelLeft - 4;
  lbMTU->SetBounds(labelLeft, 6, labelWidth, lbMTU->Height());
  lbMSS->SetBounds(labelLeft - lbMSS->Width() - 4, bottom(cmbMTU) + 4, lbMSS->Width(),
                   lbMSS->Height());
  lbMSSInfo->SetBounds(labelLeft, lbMSS->Top(), labelWidth, lbMSSInfo->Height());
  edRWIN->SetBounds(cmbMTU->Left(), bottom(lbMSS) + 4, edRWIN->Width(), edRWIN->Height());
  lbRWIN->SetBounds(labelLeft, edRWIN->Top() + 4, lbRWIN->Width(), lbRWIN->Height());
  bbRWIN->SetBounds(labelLeft, bottom(edRWIN) + 4, labelWidth, bbRWIN->Height());
  cmbTTL->SetBounds(cmbMTU->Left(), bottom(bbRWIN) + 8, cmbTTL->Width(), cmbTTL->Height());
  lbTTL->SetBounds(labelLeft, cmbTTL->Top(), lbTTL->Width(), lbTTL->Height());
  cbPathMTU->SetTop(bottom(cmbTTL) + 4);
  cbPathMTUB->SetTop(bottom(cbPathMTU) + 4);
  cmbNDI->SetBounds(cmbMTU->Left(), bottom(cbPathMTUB) + 4, cmbNDI->Width(), cmbNDI->Height());
  lbNDI->SetBounds(labelLeft, cmbNDI->Top() + 4, lbNDI->Width(), lbNDI->Height());
  lbInfo1->SetTop(bottom(cmbNDI) + 10);
  lbInfo2->SetTop(bottom(lbInfo1) + 4);
  lbInfo3->SetTop(bottom(lbInfo2) + 4);
}

void TInternetFrame::Load() {
  for (int i = 0; i < MainPanel->ControlCount(); ++i) MainPanel->Controls(i)->SetEnabled(true);
  cmbMTU->Items().Assign({"512", "552", "556", "576", "1024", "1152", "1500", "1524"});
  cmbTTL->Items().Assign({"64", "32"});
  std::vector<std::string> cacheSizes;
  for (int size = 0; size <= 16; ++size) cacheSizes.push_back(std::to_string(size));
  cmbNDI->Items().Assign(cacheSizes);

  cmbMTU->SetText(kDefaultMtu);
  FindAdapterKey();
  // Read only: a frame that shows makes no key; the first change makes the
  // key it writes to.
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  std::vector<std::string> unreadable;
  const auto read = [&registry, &unreadable](const std::string& name) {
    const StoredText value = ReadText(registry, name);
    if (value.kind == StoredText::unreadable) unreadable.push_back(ValuePlace(registry, name));
    return value;
  };
  if (adapterKey_.empty()) {
    mtuUnavailable_ = true;
    cmbMTU->SetEnabled(false);
  } else {
    cmbMTU->SetEnabled(true);
    (void)registry.OpenKeyReadOnly(adapterKey_);
    const StoredText mtu = read("MaxMTU");
    if (mtu.kind != StoredText::absent) cmbMTU->SetText(mtu.text);
  }
  ShowMss();

  (void)registry.OpenKeyReadOnly(kMstcpKey);
  const StoredText window = read("DefaultRcvWindow");
  if (window.kind == StoredText::absent) {
    const std::optional<int> mtu = Mtu();
    const bool storable = mtu && IsStorableWindow(WindowFor(*mtu));
    edRWIN->SetText(storable ? std::to_string(WindowFor(*mtu)) : "");
  } else {
    edRWIN->SetText(window.text);
  }
  const StoredText ttl = read("DefaultTTL");
  cmbTTL->SetText(ttl.kind == StoredText::absent ? kDefaultTtl : ttl.text);
  // A box whose value is no text shows the state of an absent one.
  const StoredText discovery = read("PMTUDiscovery");
  cbPathMTU->SetChecked(discovery.kind != StoredText::string || discovery.text == "1");
  cbPathMTUB->SetChecked(read("PMTUBlackHoleDetect").text == "1");
  (void)registry.OpenKeyReadOnly(kCacheSizeKey);
  cmbNDI->SetText(read("").text);
  if (std::exchange(loaded_, true)) return;
  // Told once the fields are filled: the frame behind the box shows them.
  if (mtuUnavailable_ && !RunModal([] { ui::ShowMessage(kNoAdapterMessage); })) return;
  if (!unreadable.empty()) (void)RunModal([&unreadable] { ShowUnreadable(unreadable); });
}

void TInternetFrame::ShowUnreadable(const std::vector<std::string>& places) {
  std::string text = "Эти параметры TCP/IP записаны в реестре не строкой, и показать их нельзя:\n";
  for (const std::string& place : places) text += "\n" + place;
  text +=
      "\n\nОни оставлены как есть: их поля пусты (флажок показан как без параметра) и "
      "запишут новое значение, только когда Вы сами его введёте. Остальные параметры прочитаны.";
  ui::ShowMessage(text);
}

void TInternetFrame::FindAdapterKey() {
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  std::vector<std::string> names;
  if (registry.OpenKeyReadOnly(kNetTransKey)) registry.GetKeyNames(names);
  // Every match is taken: the last one listed wins.
  for (const std::string& name : names) {
    const std::string path = std::string(kNetTransKey) + "\\" + name;
    if (!registry.OpenKeyReadOnly(path)) continue;
    const auto type = registry.GetDataType("DriverDesc");
    const bool text = type == platform::RegistryDataType::String ||
                      type == platform::RegistryDataType::ExpandString;
    if (text && registry.ReadString("DriverDesc") == kAdapterDescription) adapterKey_ = path;
  }
}

std::optional<int> TInternetFrame::Mtu() const {
  const auto mtu = text::DecimalNumber(cmbMTU->Text(), INT_MIN, INT_MAX);
  if (!mtu) return std::nullopt;
  return static_cast<int>(*mtu);
}

int TInternetFrame::MtuOrThrow() const {
  const std::optional<int> mtu = Mtu();
  if (!mtu && text::IsDecimalText(cmbMTU->Text())) {
    throw ui::Exception("Значение MTU \"" + cmbMTU->Text() + "\" вне допустимого диапазона");
  }
  if (!mtu) {
    throw ui::Exception("Значение MTU \"" + cmbMTU->Text() + "\" не является целым числом");
  }
  return *mtu;
}

void TInternetFrame::ShowMss() {
  const std::optional<int> mtu = Mtu();
  lbMSS->SetCaption(mtu ? std::to_string(std::int64_t{*mtu} - kHeaderSize) : "");
}

void TInternetFrame::InternetPropertyChange(ui::TObject* sender) {
  ShowMss();
  if (Filling()) return;
  // A text that is no number stops the MTU's own write; every other control
  // still stores what it shows.
  if (sender == cmbMTU) (void)MtuOrThrow();
  WriteChange([this, sender] { WriteValue(sender); });
}

void TInternetFrame::WriteValue(ui::TObject* sender) {
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  // Only the key of the value written is opened, and made when missing: a
  // change of one value creates no other key.
  if (sender == cmbMTU) {
    if (adapterKey_.empty()) return;
    registry.OpenKeyForWriting(adapterKey_);
    registry.WriteString("MaxMTU", cmbMTU->Text());
  } else if (sender == edRWIN || sender == cmbTTL || sender == cbPathMTU || sender == cbPathMTUB) {
    registry.OpenKeyForWriting(kMstcpKey);
    if (sender == edRWIN) registry.WriteString("DefaultRcvWindow", edRWIN->Text());
    if (sender == cmbTTL) registry.WriteString("DefaultTTL", cmbTTL->Text());
    if (sender == cbPathMTU) {
      if (cbPathMTU->Checked()) {
        (void)registry.DeleteValue("PMTUDiscovery");
      } else {
        registry.WriteString("PMTUDiscovery", "0");
      }
    }
    if (sender == cbPathMTUB) {
      if (cbPathMTUB->Checked()) {
        registry.WriteString("PMTUBlackHoleDetect", "1");
      } else {
        (void)registry.DeleteValue("PMTUBlackHoleDetect");
      }
    }
  } else if (sender == cmbNDI) {
    registry.OpenKeyForWriting(kCacheSizeKey);
    registry.WriteString("", cmbNDI->Text());
  }
}

void TInternetFrame::bbRWINClick(ui::TObject*) {
  const std::int64_t window = WindowFor(MtuOrThrow());
  // The stack reads the window as an unsigned 32-bit number: any other would
  // be stored as a text it cannot use.
  if (!IsStorableWindow(window)) {
    throw ui::Exception("Значение RWIN вне допустимого диапазона: " + std::to_string(window));
  }
  edRWIN->SetText(std::to_string(window));
  InternetPropertyChange(edRWIN);
}

void TInternetFrame::lbInfo2Click(ui::TObject*) {
  platform::CurrentShell().Open(kInfoAddress, platform::ShowMode::Maximized, ParentFormHandle());
}

}  // namespace frames
