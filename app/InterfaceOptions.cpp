#include "app/InterfaceOptions.h"

#include <vector>

#include "core/RegistryKeys.h"
#include "forms/WindowState.h"
#include "platform/Registry.h"

namespace app {
namespace {

constexpr int kDesignClientWidth = 327;
constexpr int kDesignClientHeight = 132;
constexpr int kFirstTop = 8;
constexpr int kGap = 4;
// The button stands apart from the boxes above it.
constexpr int kButtonGap = 10;

}  // namespace

TInterfaceOptions::TInterfaceOptions(ui::TComponent* owner) : TForm(owner) {
  SetName("InterfaceOptions");
  SetBorderIcons(ui::biSystemMenu);
  SetPosition(ui::poDesktopCenter);
  SetClientWidth(kDesignClientWidth);
  SetClientHeight(kDesignClientHeight);
  SetCaption(ui::Application->Title() + " : настройки интерфейса");

  cbSavePos = AddCheckBox("cbSavePos", "Запоминать положение окна", 0);
  cbSaveSelFrame = AddCheckBox("cbSaveSelFrame", "Запоминать выделенную закладку", 1);
  cbFullExpand = AddCheckBox("cbFullExpand", "Раскрывать список при старте", 2);
  bbOk = new ui::TBitBtn(this);
  bbOk->SetName("bbOk");
  bbOk->SetParent(this);
  bbOk->SetKind(ui::bkOK);
  bbOk->SetTag(3);
  bbOk->SetBounds((kDesignClientWidth - 75) / 2, 0, 75, 25);

  ActionList1 = new ui::TActionList(this);
  ActionList1->SetName("ActionList1");
  CancelAction = ActionList1->Add("CancelAction");
  CancelAction->SetCaption("Cancel");
  CancelAction->SetShortCut(ui::ShortCut(ui::vkEscape, {}));
  CancelAction->OnExecute = [this](ui::TObject* sender) { CancelActionExecute(sender); };

  StackByTag();

  platform::TRegistry registry;
  (void)registry.OpenKeyReadOnly(core::kProgramKey);
  // A value of another type shows unchecked; closing writes it anew.
  const auto load = [&registry](ui::TCheckBox* box, const char* name) {
    box->SetChecked(forms::ReadStateOption(registry, name));
  };
  load(cbSavePos, "SaveWindowPosition");
  load(cbSaveSelFrame, "SaveSelectedFrame");
  load(cbFullExpand, "FullExpand");

  OnResize = [this](ui::TObject* sender) { FormResize(sender); };
  OnDestroy = [this](ui::TObject* sender) { FormDestroy(sender); };
  FormResize(this);
}

ui::TCheckBox* TInterfaceOptions::AddCheckBox(const char* name, const char* caption, int tag) {
  auto* box = new ui::TCheckBox(this);
  box->SetName(name);
  box->SetParent(this);
  box->SetCaption(caption);
  box->SetTag(tag);
  return box;
}

// Each control stands below every control of a smaller Tag, so the order of
// the boxes is their Tags' order; the client height follows the button.
void TInterfaceOptions::StackByTag() {
  std::vector<ui::TControl*> controls;
  for (int i = 0; i < ControlCount(); ++i) controls.push_back(Controls(i));
  for (ui::TControl* control : controls) {
    const int gap = control == bbOk ? kButtonGap : kGap;
    int top = kFirstTop;
    for (ui::TControl* above : controls) {
      if (above->Tag() < control->Tag()) top += above->Height() + gap;
    }
    control->SetTop(top);
    SetClientHeight(bbOk->Top() + bbOk->Height() + kGap);
  }
}

void TInterfaceOptions::FormResize(ui::TObject*) {
  for (int i = 0; i < ControlCount(); ++i) {
    ui::TControl* control = Controls(i);
    if (control == bbOk) continue;
    control->SetLeft(2);
    control->SetWidth(ClientWidth() - 4);
  }
}

void TInterfaceOptions::FormDestroy(ui::TObject*) {
  platform::TRegistry registry;
  // A key that cannot be made is reported by the first write.
  (void)registry.OpenKey(core::kProgramKey, true);
  registry.WriteBool("SaveWindowPosition", cbSavePos->Checked());
  registry.WriteBool("SaveSelectedFrame", cbSaveSelFrame->Checked());
  registry.WriteBool("FullExpand", cbFullExpand->Checked());
}

// Esc closes like the system menu: the boxes are written all the same.
void TInterfaceOptions::CancelActionExecute(ui::TObject*) { Close(); }

}  // namespace app
