#include "frames/AboutFrame.h"

#include "platform/Shell.h"

namespace frames {
namespace {

constexpr const char* kMakerLine = "Разработка: Dravex";
constexpr const char* kYearsLine = "1999–2026";
constexpr const char* kAuthorLine = "Автор: команда Lumbrel";
constexpr const char* kAuthorMail = "[lumbrel@example.org]";
constexpr const char* kAuthorName = "Lumbrel";
constexpr const char* kSupportMail = "support@example.org";
constexpr const char* kWebCaption = "lumbrel.example.org";
// The address opened is fixed: the caption is only what the user reads.
constexpr const char* kWebAddress = "http://lumbrel.example.org/";
constexpr const char* kSecondWebAddress = "http://www.example.org/lumbrel/";
constexpr const char* kFreeWare = "FreeWare";

// 11 pixels at 96 DPI.
constexpr int kLinkFontPoints = 8;
// 19 pixels at 96 DPI.
constexpr int kTitleFontPoints = 14;

void SetLinkFont(ui::TLabel& label) {
  label.Font().SetName("MS Sans Serif");
  label.Font().SetSize(kLinkFontPoints);
  label.Font().SetBold(true);
  label.SetLinkLook();
}

}  // namespace

TAboutFrame::TAboutFrame(ui::TComponent* owner) : TBuiltInFrame(owner, {}) {
  SetName("AboutFrame");
  SetAutoScroll(false);
  SetBounds(0, 0, 294, 237);
  Build(LoadTime::AtOnce);
}

void TAboutFrame::BuildControls() {
  Label1 = AddLabel("Label1", 8, "Lumbrel");
  Label1->Font().SetName("Arial");
  Label1->Font().SetSize(kTitleFontPoints);
  Label1->Font().SetBold(true);

  Label2 = AddLabel("Label2", 40, kMakerLine);
  Label3 = AddLabel("Label3", 56, kYearsLine);
  Label4 = AddLabel("Label4", 80, kAuthorLine);
  Label4->SetHint(kAuthorMail);

  Label8 = AddLabel("Label8", 104, "E-mail:");
  Label5 = AddLabel("Label5", 120, kSupportMail);
  SetLinkFont(*Label5);
  Label5->OnClick = [this](ui::TObject* sender) { Label5Click(sender); };

  Label6 = AddLabel("Label6", 144, "Internet:");
  Label7 = AddLabel("Label7", 160, kWebCaption);
  SetLinkFont(*Label7);
  Label7->SetHint(kSecondWebAddress);
  Label7->OnClick = [this](ui::TObject* sender) { Label7Click(sender); };

  lbFreeWare = AddLabel("lbFreeWare", 192, kFreeWare);
  lbFreeWare->SetAutoSize(false);
  lbFreeWare->SetBounds(8, 192, 88, 41);
  lbFreeWare->Font().SetName("Courier New");
  lbFreeWare->Font().SetSize(kTitleFontPoints);
  lbFreeWare->Font().SetBold(true);
  lbFreeWare->Font().SetColor(ui::clGreen);
  lbFreeWare->SetHint("Всегда!");

  Timer1 = new ui::TTimer(this);
  Timer1->SetName("Timer1");
  Timer1->SetInterval(500);
  Timer1->OnTimer = [this](ui::TObject* sender) { Timer1Timer(sender); };
}

ui::TLabel* TAboutFrame::AddLabel(const char* name, int top, const std::string& caption) {
  auto* label = new ui::TLabel(this);
  label->SetName(name);
  label->SetParent(this);
  label->SetLeft(8);
  label->SetTop(top);
  label->SetCaption(caption);
  return label;
}

void TAboutFrame::Timer1Timer(ui::TObject*) {
  lbFreeWare->SetCaption(lbFreeWare->Caption().empty() ? kFreeWare : "");
}

void TAboutFrame::Label5Click(ui::TObject*) {
  const std::string address = std::string("mailto:") + kAuthorName + " <" + kSupportMail +
                              ">?Subject=" + ui::Application->Title();
  platform::CurrentShell().Open(address, platform::ShowMode::Normal, ParentFormHandle());
}

void TAboutFrame::Label7Click(ui::TObject*) {
  platform::CurrentShell().Open(kWebAddress, platform::ShowMode::Maximized, ParentFormHandle());
}

}  // namespace frames
