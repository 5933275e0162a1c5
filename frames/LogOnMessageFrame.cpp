#include "frames/LogOnMessageFrame.h"

#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/SystemPlaces.h"
#include "ui/Backend.h"

namespace frames {
namespace {

constexpr const char* kNoticeKey = TLogOnMessageFrame::kNoticeKey;
constexpr const char* kLogOnKey = TLogOnMessageFrame::kLogOnKey;
constexpr const char* kRunKey = platform::kRunKey;
constexpr const char* kNoticeText = "LegalNoticeText";
constexpr const char* kNoticeCaption = "LegalNoticeCaption";
constexpr const char* kAutoLogOn = "AutoAdminLogon";
constexpr const char* kCompanionRunValue = "EnableAutoLogOnNT";
constexpr const char* kCompanionFileName = "EnableAutoLogOnNT.exe";

// True when the file at `path` is `image`, byte for byte.
bool HoldsImage(const std::string& path, const std::string& image) {
  if (!platform::FileExists(path)) return false;
  try {
    return platform::ReadWholeFile(path) == image;
  } catch (const platform::FileOpenError&) {
    return false;
  }
}

// Puts our own image at `path` unless it stands there already; false when it
// could not. Another file there is replaced: logon runs whatever the path holds.
bool InstallCompanion(const std::string& path, const std::string& image) {
  if (HoldsImage(path, image)) return true;
  try {
    platform::WriteFileAtomically(path, image);
  } catch (const platform::FileCreateError&) {
    return false;
  }
  return true;
}

// A message box with a warning sign.
void AddPreviewGlyph(ui::TImageList& images) {
  images.AddPixelArt(
      {
          "................",
          "kkkkkkkkkkkkkkk.",
          "kbbbbbbbbbbbbbk.",
          "kkkkkkkkkkkkkkk.",
          "kwwwwwwwwwwwwwk.",
          "kwwwwwyywwwwwwk.",
          "kwwwwyykywwwwwk.",
          "kwwwwykkywwwwwk.",
          "kwwwyykkyywwwwk.",
          "kwwwyyyyyywwwwk.",
          "kwwyyykkyyywwwk.",
          "kwwyyyyyyyywwwk.",
          "kwwwwwwwwwwwwwk.",
          "kkkkkkkkkkkkkkk.",
          "................",
          "................",
      },
      {{'k', 0xFF404040}, {'b', 0xFF2050B0}, {'w', 0xFFF4F4F4}, {'y', 0xFFF0C020}});
}

// An eraser's red cross.
void AddClearGlyph(ui::TImageList& images) {
  images.AddPixelArt(
      {
          "................",
          ".rr.........rr..",
          ".rrr.......rrr..",
          "..rrr.....rrr...",
          "...rrr...rrr....",
          "....rrr.rrr.....",
          ".....rrrrr......",
          "......rrr.......",
          ".....rrrrr......",
          "....rrr.rrr.....",
          "...rrr...rrr....",
          "..rrr.....rrr...",
          ".rrr.......rrr..",
          ".rr.........rr..",
          "................",
          "................",
      },
      {{'r', 0xFFC02020}});
}

}  // namespace

std::string CompanionProgramPath() { return platform::WindowsFile(kCompanionFileName); }

std::string CompanionProgramImage() {
  return platform::ResourceBytes("COMPANION", "ENABLEAUTOLOGONNT");
}

TLogOnMessageFrame::TLogOnMessageFrame(ui::TComponent* owner) : TBuiltInFrame(owner, kSettings) {
  SetName("LogOnMessageFrame");
  SetBounds(0, 0, 320, 240);
  Build(LoadTime::AtOnce);
}

void TLogOnMessageFrame::BuildControls() {
  MainPanel = new ui::TPanel(this);
  MainPanel->SetName("MainPanel");
  MainPanel->SetParent(this);
  MainPanel->SetAlign(ui::alClient);

  Panel3 = new ui::TPanel(this);
  Panel3->SetName("Panel3");
  Panel3->SetParent(MainPanel);
  Panel3->SetAlign(ui::alBottom);
  Panel3->SetHeight(25);
  cbEnableAutoLogOnNT = new ui::TCheckBox(this);
  ApplySetting(*cbEnableAutoLogOnNT, "cbEnableAutoLogOnNT");
  cbEnableAutoLogOnNT->SetParent(Panel3);
  cbEnableAutoLogOnNT->SetAlign(ui::alClient);
  cbEnableAutoLogOnNT->SetCaption("Автоматический вход в NT (без пароля)");

  MainGroupBox = new ui::TGroupBox(this);
  MainGroupBox->SetName("MainGroupBox");
  MainGroupBox->SetParent(MainPanel);
  MainGroupBox->SetAlign(ui::alClient);
  MainGroupBox->SetCaption(" Текст перед вводом пароля ");

  Panel1 = new ui::TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(MainGroupBox);
  Panel1->SetAlign(ui::alTop);
  Panel1->SetHeight(42);
  Panel2 = new ui::TPanel(this);
  Panel2->SetName("Panel2");
  Panel2->SetParent(Panel1);
  Panel2->SetAlign(ui::alLeft);
  Panel2->SetWidth(72);

  Glyphs = new ui::TImageList(this);
  Glyphs->SetName("Glyphs");
  AddPreviewGlyph(*Glyphs);
  AddClearGlyph(*Glyphs);
  SpeedButton1 = new ui::TSpeedButton(this);
  SpeedButton1->SetName("SpeedButton1");
  SpeedButton1->SetParent(Panel2);
  SpeedButton1->SetBounds(8, 10, 23, 22);
  SpeedButton1->SetImages(Glyphs);
  SpeedButton1->SetImageIndex(0);
  SpeedButton1->SetHint("Посмотреть, как будет выглядеть сообщение");
  SpeedButton2 = new ui::TSpeedButton(this);
  ApplySetting(*SpeedButton2, "SpeedButton2");
  SpeedButton2->SetParent(Panel2);
  SpeedButton2->SetBounds(40, 10, 23, 22);
  SpeedButton2->SetImages(Glyphs);
  SpeedButton2->SetImageIndex(1);

  pTitle = new ui::TPanel(this);
  pTitle->SetName("pTitle");
  pTitle->SetParent(Panel1);
  pTitle->SetAlign(ui::alClient);
  edTitle = new ui::TEdit(this);
  ApplySetting(*edTitle, "edTitle");
  edTitle->SetParent(pTitle);
  edTitle->SetTop(10);

  edText = new ui::TMemo(this);
  ApplySetting(*edText, "edText");
  edText->SetParent(MainGroupBox);
  edText->SetAlign(ui::alClient);
  edText->SetScrollBars(ui::ssVertical);

  const auto changed = [this](ui::TObject* sender) { edTextChange(sender); };
  edTitle->OnChange = changed;
  edText->OnChange = changed;
  SpeedButton1->OnClick = [this](ui::TObject* sender) { SpeedButton1Click(sender); };
  SpeedButton2->OnClick = [this](ui::TObject* sender) { SpeedButton2Click(sender); };
  cbEnableAutoLogOnNT->OnClick = [this](ui::TObject* sender) { cbEnableAutoLogOnNTClick(sender); };
  pTitle->OnResize = [this](ui::TObject* sender) { pTitleResize(sender); };
  pTitleResize(pTitle);
}

void TLogOnMessageFrame::Load() {
  LoadNotice();
  LoadAutoLogOn();
}

void TLogOnMessageFrame::LoadNotice() {
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  // Read only: showing creates nothing, and a missing key is no notice.
  (void)registry.OpenKeyReadOnly(kNoticeKey);
  edText->SetText("");
  edTitle->SetText("");
  try {
    edText->SetText(ui::MemoText(registry.ReadString(kNoticeText)));
    edTitle->SetText(registry.ReadString(kNoticeCaption));
  } catch (const platform::RegistryError&) {
    // A notice part that is no text: neither part is shown.
    edText->SetText("");
    edTitle->SetText("");
  }
}

void TLogOnMessageFrame::LoadAutoLogOn() {
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  bool on = false;
  if (registry.OpenKeyReadOnly(kLogOnKey) && registry.ValueExists(kAutoLogOn)) {
    const auto type = registry.GetDataType(kAutoLogOn);
    // Windows reads only a string "1" as switched on.
    const bool text = type == platform::RegistryDataType::String ||
                      type == platform::RegistryDataType::ExpandString;
    on = text && registry.ReadString(kAutoLogOn) == "1";
  }
  cbEnableAutoLogOnNT->SetChecked(on);
}

void TLogOnMessageFrame::pTitleResize(ui::TObject*) {
  edTitle->SetBounds(2, edTitle->Top(), pTitle->Width() - 4, edTitle->Height());
}

void TLogOnMessageFrame::edTextChange(ui::TObject*) {
  if (Filling()) return;
  WriteChange([this] {
    platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
    registry.OpenKeyForWriting(kNoticeKey);
    registry.WriteString(kNoticeText, ui::CrLfText(edText->Text()));
    registry.WriteString(kNoticeCaption, edTitle->Text());
  });
}

void TLogOnMessageFrame::SpeedButton1Click(ui::TObject*) {
  // Owned by the main window, which stays disabled while it shows.
  (void)RunModal([this] {
    ui::Application->MessageBox(edText->Text(), edTitle->Text(),
                                ui::mb::kOk | ui::mb::kIconWarning);
  });
}

void TLogOnMessageFrame::SpeedButton2Click(ui::TObject*) {
  {
    const auto filling = FillingScope();
    edTitle->SetText("");
    edText->SetText("");
  }
  WriteChange([] {
    platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
    // Without the key there is no notice to remove, and none is made.
    if (!registry.OpenKeyReadOnly(kNoticeKey)) return;
    registry.OpenKeyForWriting(kNoticeKey);
    for (const char* name : {kNoticeText, kNoticeCaption}) {
      if (registry.ValueExists(name) && !registry.DeleteValue(name)) {
        throw platform::WriteRefused(platform::RegistryRoot::LocalMachine, kNoticeKey);
      }
    }
  });
}

void TLogOnMessageFrame::cbEnableAutoLogOnNTClick(ui::TObject*) {
  if (Filling()) return;
  const bool on = cbEnableAutoLogOnNT->Checked();
  WriteChange([this, on] { on ? EnableAutoLogOn() : DisableAutoLogOn(); });
}

// Both keys are opened for writing before either is written: a key that
// refuses leaves both values, and the Windows folder, as they were.
void TLogOnMessageFrame::EnableAutoLogOn() {
  platform::TRegistry logOn = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  logOn.OpenKeyForWriting(kLogOnKey);
  platform::TRegistry run = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  run.OpenKeyForWriting(kRunKey);
  const std::string path = CompanionProgramPath();
  const bool installed = InstallCompanion(path, CompanionProgramImage());
  if (!installed) (void)RunModal([&path] { ui::ShowMessage("Can not open file " + path); });
  logOn.WriteString(kAutoLogOn, "1");
  // Logon runs whatever stands at the path: only our own image is registered.
  if (!installed) return;
  run.WriteString(kCompanionRunValue, path);
}

void TLogOnMessageFrame::DisableAutoLogOn() {
  platform::TRegistry logOn = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  logOn.OpenKeyForWriting(kLogOnKey);
  // A Run key without the companion is neither needed nor made.
  platform::TRegistry run = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  const bool registered = run.OpenKeyReadOnly(kRunKey) && run.ValueExists(kCompanionRunValue);
  if (registered) run.OpenKeyForWriting(kRunKey);
  logOn.WriteString(kAutoLogOn, "0");
  // Left behind, the companion would switch automatic logon on again.
  if (registered && !run.DeleteValue(kCompanionRunValue)) {
    throw platform::WriteRefused(platform::RegistryRoot::LocalMachine, kRunKey);
  }
}

}  // namespace frames
