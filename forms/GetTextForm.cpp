#include "forms/GetTextForm.h"

#include <algorithm>

#include "forms/StorableTextCheck.h"

namespace forms {

TGetTextForm::TGetTextForm(ui::TComponent* owner, const std::string& prompt) : TForm(owner) {
  SetName("GetTextForm");
  SetBorderStyle(ui::bsDialog);
  SetBorderIcons(ui::biSystemMenu);
  SetPosition(ui::poDesktopCenter);
  SetBounds(0, 0, 369, 120);

  Panel1 = new ui::TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetAlign(ui::alClient);

  pMain = new ui::TPanel(this);
  pMain->SetName("pMain");
  pMain->SetParent(Panel1);
  pMain->SetAlign(ui::alTop);
  pMain->SetHeight(57);

  lbTitle = new ui::TLabel(this);
  lbTitle->SetName("lbTitle");
  lbTitle->SetParent(pMain);
  lbTitle->SetTop(8);

  edText = new ui::TEdit(this);
  edText->SetName("edText");
  edText->SetParent(pMain);
  edText->SetTop(8 + ui::metrics::kLabelHeight + 4);

  // OK, then Cancel, at the bottom right of the window.
  bbCancel = new ui::TBitBtn(this);
  bbCancel->SetName("bbCancel");
  bbCancel->SetParent(Panel1);
  bbCancel->SetKind(ui::bkCancel);
  bbCancel->SetCaption("Отмена");
  bbOk = new ui::TBitBtn(this);
  bbOk->SetName("bbOk");
  bbOk->SetParent(Panel1);
  bbOk->SetKind(ui::bkOK);
  bbOk->OnClick = [this](ui::TObject* sender) { bbOkClick(sender); };
  const int buttonTop = ClientHeight() - ui::metrics::kButtonHeight - 6;
  bbCancel->SetBounds(ClientWidth() - 75 - 6, buttonTop, 75, ui::metrics::kButtonHeight);
  bbOk->SetBounds(ClientWidth() - 2 * 75 - 12, buttonTop, 75, ui::metrics::kButtonHeight);
  for (ui::TControl* button :
       {static_cast<ui::TControl*>(bbOk), static_cast<ui::TControl*>(bbCancel)}) {
    button->SetAnchors(ui::akRight | ui::akBottom);
  }

  ActionList1 = new ui::TActionList(this);
  ActionList1->SetName("ActionList1");
  CancelAction = ActionList1->Add("CancelAction");
  CancelAction->SetShortCut(ui::ShortCut(ui::vkEscape, {}));
  CancelAction->OnExecute = [this](ui::TObject* sender) { CancelActionExecute(sender); };

  ApplicationEvents1 = new ui::TApplicationEvents(this);
  ApplicationEvents1->OnIdle = [this](ui::TObject* sender, bool& done) {
    ApplicationEvents1Idle(sender, done);
  };
  pMain->OnResize = [this](ui::TObject* sender) { pMainResize(sender); };

  pMainResize(pMain);
  SetCaption(ui::Application->Title());
  lbTitle->SetCaption(prompt);
  FitPrompt();
  SetActiveControl(edText);
}

void TGetTextForm::FitPrompt() {
  // The label took its caption's width; the window grows to show all of it,
  // as far as the screen allows, and a prompt wider still ends in "…".
  const int needed = lbTitle->Width() + 8 + (Width() - pMain->Width());
  if (needed <= Width()) return;
  const int widest = ui::Screen ? ui::Screen->Width() : needed;
  if (needed > widest) lbTitle->SetEndEllipsis(true);
  SetWidth(std::min(needed, widest));
}

void TGetTextForm::SetInitialText(const std::string& text) { edText->SetText(text); }

std::string TGetTextForm::GetEnteredText() const { return edText->Text(); }

void TGetTextForm::ApplicationEvents1Idle(ui::TObject*, bool&) {
  bbOk->SetEnabled(!edText->Text().empty());
}

void TGetTextForm::bbOkClick(ui::TObject*) {
  if (storableOnly_ && !AcceptStorableText({edText->Text()})) SetModalResult(ui::mrNone);
}

void TGetTextForm::CancelActionExecute(ui::TObject*) { Close(); }

void TGetTextForm::pMainResize(ui::TObject*) {
  for (int i = 0; i < pMain->ControlCount(); ++i) {
    ui::TControl* control = pMain->Controls(i);
    control->SetLeft(4);
    control->SetWidth(pMain->Width() - 8);
  }
}

}  // namespace forms
