#include "app/LoginForm.h"

#include "app/PasswordVerifier.h"
#include "core/RegistryKeys.h"
#include "platform/Registry.h"
#include "platform/SystemPlaces.h"

namespace app {
namespace {

constexpr int kDesignClientWidth = 335;
constexpr int kDesignClientHeight = 61;
constexpr int kMargin = 4;

}  // namespace

bool PasswordValueStored() {
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  return registry.OpenKeyReadOnly(core::kProgramKey) && registry.ValueExists(kPasswordValue);
}

TLoginForm::TLoginForm(ui::TComponent* owner) : TForm(owner) {
  // Read first: a prompt without a password is not built further.
  platform::TRegistry registry = platform::RegistryAt(platform::RegistryRoot::LocalMachine);
  if (!registry.OpenKeyReadOnly(core::kProgramKey)) throw ui::Exception("key was not opened");
  if (!registry.ValueExists(kPasswordValue)) throw ui::Exception("password key was not found");
  FPasswordString = registry.ReadString(kPasswordValue);

  SetName("LoginForm");
  SetBorderStyle(ui::bsDialog);
  // No system menu and no buttons: the prompt is answered, not dismissed.
  SetBorderIcons(0);
  SetPosition(ui::poDesktopCenter);
  SetClientWidth(kDesignClientWidth);
  SetClientHeight(kDesignClientHeight);
  SetCaption(ui::Application->Title() + " : login");

  edPassword = new ui::TEdit(this);
  edPassword->SetName("edPassword");
  edPassword->SetParent(this);
  edPassword->SetBounds(kMargin, kMargin, 326, ui::metrics::kEditHeight);
  edPassword->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
  edPassword->SetPasswordChar('*');

  bbOk = new ui::TBitBtn(this);
  bbOk->SetName("bbOk");
  bbOk->SetParent(this);
  bbOk->SetKind(ui::bkOK);
  bbOk->SetBounds(kDesignClientWidth - kMargin - 75, kDesignClientHeight - kMargin - 25, 75, 25);
  bbOk->SetAnchors(ui::akRight | ui::akBottom);
  bbOk->OnClick = [this](ui::TObject* sender) { bbOkClick(sender); };

  // Esc closes the prompt as Alt+F4 does: the typed text is checked all the same.
  ActionList1 = new ui::TActionList(this);
  ActionList1->SetName("ActionList1");
  CloseAction = ActionList1->Add("CloseAction");
  CloseAction->SetShortCut(ui::ShortCut(ui::vkEscape, {}));
  CloseAction->OnExecute = [this](ui::TObject* sender) { CloseActionExecute(sender); };

  OnClose = [this](ui::TObject* sender, ui::TCloseAction& action) { FormClose(sender, action); };
  SetActiveControl(edPassword);
}

// The check is made as the dialog closes: OK, Enter, Esc and Alt+F4 all come
// to it, and the costly verifier runs once.
void TLoginForm::bbOkClick(ui::TObject*) { Close(); }

void TLoginForm::FormClose(ui::TObject*, ui::TCloseAction&) {
  SetModalResult(PasswordMatches(edPassword->Text(), FPasswordString) ? ui::mrOk : ui::mrAbort);
}

void TLoginForm::CloseActionExecute(ui::TObject*) { Close(); }

}  // namespace app
